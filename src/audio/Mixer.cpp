/*
 * Keeps a play position per sounding buffer, which mix() advances by one sample a frame. A voice
 * with null samples is free: play() fills one, and mix() empties it after its last sample. Empty
 * buffers are turned away on entry because mix() reads a sample before it compares the position
 * with the size.
 */
#include "audio/Mixer.h"

#include <algorithm>

namespace fe::audio {

void Mixer::play(const std::vector<float>& samples) {
  if (muted_ || samples.empty()) return;
  Voice* slot = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.samples) {
      slot = &v;
      break;
    }
    // Reached only while no free voice has been found; positions 10, 500 and 40 select the 500.
    if (v.position > slot->position) slot = &v;
  }
  *slot = {&samples, 0};
}

void Mixer::setMusic(const std::vector<float>* samples) {
  if (muted_ || (samples && samples->empty())) samples = nullptr;
  if (samples == music_.samples) return;
  music_ = {samples, 0};
}

void Mixer::setMuted(bool muted) {
  muted_ = muted;
  if (!muted) return;
  for (Voice& v : voices_) v = {};
  // The track is forgotten, so after unmuting it stays silent until setMusic() is called again.
  music_ = {};
}

void Mixer::mix(float* out, std::size_t frames, int channels) {
  const std::size_t ch = channels > 0 ? static_cast<std::size_t>(channels) : 1;
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (Voice& v : voices_) {
      if (!v.samples) continue;
      sum += (*v.samples)[v.position];
      if (++v.position >= v.samples->size()) v = {};
    }
    if (music_.samples) {
      sum += (*music_.samples)[music_.position];
      if (++music_.position >= music_.samples->size()) music_.position = 0;
    }
    sum = std::clamp(sum, -1.0f, 1.0f);
    for (std::size_t c = 0; c < ch; ++c) out[f * ch + c] = sum;
  }
}

std::size_t Mixer::activeVoices() const {
  std::size_t n = 0;
  for (const Voice& v : voices_) n += v.samples ? 1 : 0;
  return n;
}

}  // namespace fe::audio
