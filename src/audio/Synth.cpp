/*
 * Renders each tone from a phase counted in cycles, shaped by an envelope and scaled by volume.
 * toneSampleCount() both sizes the clip's buffer and spaces the tones in it, so renderTone() must
 * write exactly that many samples. Out-of-range or non-finite tone values are replaced before the
 * sample loop.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fe::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double clampedLength(float seconds) {
  // A NaN or infinite length counts as silence, so llround() gets a finite number.
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return std::min<double>(seconds, kMaxToneSeconds);
}

// xorshift32: a fixed, cheap sequence, the same on every platform.
float nextNoise(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

}  // namespace

std::size_t toneSampleCount(const Tone& tone, int sampleRate) {
  if (sampleRate <= 0) return 0;
  return static_cast<std::size_t>(std::llround(clampedLength(tone.length) * sampleRate));
}

std::size_t clipSampleCount(const SoundClip& clip, int sampleRate) {
  std::size_t n = 0;
  for (const Tone& t : clip.tones) n += toneSampleCount(t, sampleRate);
  return n;
}

void renderTone(const Tone& tone, int sampleRate, float* out) {
  const std::size_t n = toneSampleCount(tone, sampleRate);
  if (n == 0) return;
  const float volume = std::isfinite(tone.volume) ? std::clamp(tone.volume, 0.0f, 1.0f) : 0.0f;
  auto seconds = [](float s) { return std::isfinite(s) && s > 0 ? static_cast<double>(s) : 0.0; };
  double attack = seconds(tone.attack) * sampleRate, release = seconds(tone.release) * sampleRate;
  // With n = 100, attack 150 and release 50, k is 0.5 and they become 75 and 25.
  if (attack + release > static_cast<double>(n)) {
    const double k = static_cast<double>(n) / (attack + release);
    attack *= k;
    release *= k;
  }
  const double f0 = std::isfinite(tone.freq) ? std::max(0.0f, tone.freq) : 0.0;
  const double f1 = tone.freqEnd > 0 && std::isfinite(tone.freqEnd) ? tone.freqEnd : f0;
  // The seed must not be zero, since xorshift would then stay at zero. Restarting it for each tone
  // makes equal tones render equally.
  uint32_t noise = 0x9e3779b9u;
  float held = nextNoise(noise);
  double phase = 0;
  // Measured to the final sample, so release ends on exactly 0 and the sweep on f1.
  const double last = static_cast<double>(n - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const double at = static_cast<double>(i);
    double v = 0;
    switch (tone.wave) {
      case Tone::Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Tone::Wave::Square:
        v = phase < 0.5 ? 1.0 : -1.0;
        break;
      case Tone::Wave::Triangle:
        v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        break;
      case Tone::Wave::Saw:
        v = 2 * phase - 1;
        break;
      case Tone::Wave::Noise:
        v = held;
        break;
    }
    double envelope = 1;
    if (attack > 0) envelope = std::min(envelope, at / attack);
    if (release > 0) envelope = std::min(envelope, (last - at) / release);
    out[i] = static_cast<float>(v * std::clamp(envelope, 0.0, 1.0) * volume);

    const double freq = f0 + (f1 - f0) * (n > 1 ? at / last : 0.0);
    const double before = phase;
    phase += freq / sampleRate;
    // Wrapping into 0..1 keeps the waveform formulas valid, even when one step spans several
    // cycles.
    phase -= std::floor(phase);
    // A new level is drawn when the phase changes half or wraps. The last test catches a wrap
    // landing in the same half: 0.4 plus 0.9 becomes 0.3.
    if (tone.wave == Tone::Wave::Noise && ((before < 0.5) != (phase < 0.5) || phase < before))
      held = nextNoise(noise);
  }
}

std::vector<float> renderClip(const SoundClip& clip, int sampleRate) {
  std::vector<float> out(clipSampleCount(clip, sampleRate), 0.0f);
  std::size_t at = 0;
  for (const Tone& t : clip.tones) {
    renderTone(t, sampleRate, out.data() + at);
    at += toneSampleCount(t, sampleRate);
  }
  return out;
}

}  // namespace fe::audio
