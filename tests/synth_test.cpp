// The tone generator and the mixer, on rendered samples.
#include "audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/Mixer.h"

namespace {

using fe::SoundClip;
using fe::Tone;
using fe::audio::Mixer;

// These tests check the sound code by numbers alone, with no audio device. The Synth tests build
// tones, render them to mono float samples through renderClip and measure length, peak and zero
// crossings, the last standing in for pitch. The Mixer tests feed in short constant clips, so each
// output sample is a sum that can be worked out by hand. A mixer keeps its voices and music
// position between calls to mix, so the order of calls within a test matters.
constexpr int kRate = 48000;

// A freqEnd of 0 means no sweep: the pitch stays at freq.
Tone tone(Tone::Wave wave, float freq, float length, float volume, float freqEnd = 0) {
  Tone t;
  t.wave = wave;
  t.freq = freq;
  t.freqEnd = freqEnd;
  t.length = length;
  t.volume = volume;
  return t;
}

std::vector<float> render(const Tone& t) {
  SoundClip c;
  c.tones = {t};
  return fe::audio::renderClip(c, kRate);
}

// Counts sign changes between neighbours in the range from..to, with to excluded. Zero counts as
// positive, so 0.5, 0, -0.5 is one crossing and not two.
int zeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
  return n;
}

TEST(Synth, LengthInSamples) {
  // A length of zero, below zero or NaN gives no samples, and so does a rate of 0; a huge length
  // is cut to kMaxToneSeconds. 0.08f lies just under 0.08, so its exact product with 44100 falls
  // short of 3528 and must not be cut down to 3527.
  struct Row {
    float length;
    int rate;
    std::size_t samples;
  } rows[] = {{0.1f, 48000, 4800}, {0.08f, 44100, 3528},
              {1.0f, 8000, 8000},  {0, 48000, 0},
              {-1, 48000, 0},      {NAN, 48000, 0},
              {0.1f, 0, 0},        {1e9f, 100, static_cast<std::size_t>(fe::audio::kMaxToneSeconds * 100)}};
  for (const Row& r : rows) {
    Tone t = tone(Tone::Wave::Sine, 440, r.length, 0.5f);
    EXPECT_EQ(fe::audio::toneSampleCount(t, r.rate), r.samples)
        << "length " << r.length << " rate " << r.rate;
  }
  SoundClip clip;
  clip.tones = {tone(Tone::Wave::Square, 880, 0.05f, 0.4f), tone(Tone::Wave::Sine, 440, 0.1f, 0.4f)};
  EXPECT_EQ(fe::audio::renderClip(clip, kRate).size(), 2400u + 4800u);
}

TEST(Synth, EveryWaveStaysWithinItsVolumeAndStartsAndEndsSilent) {
  for (Tone::Wave wave :
       {Tone::Wave::Sine, Tone::Wave::Square, Tone::Wave::Triangle, Tone::Wave::Saw, Tone::Wave::Noise}) {
    for (float volume : {0.0f, 0.3f, 1.0f, 2.5f}) {
      const std::vector<float> s = render(tone(wave, 440, 0.2f, volume));
      float peak = 0;
      for (float v : s) peak = std::max(peak, std::fabs(v));
      // Volume is capped at full scale, so 2.5 may peak at 1 and no higher.
      const float allowed = std::min(volume, 1.0f);
      EXPECT_LE(peak, allowed + 1e-6f) << "wave " << static_cast<int>(wave) << " volume " << volume;
      // Volume 0 is left out, as its peak cannot exceed 0. For the others the lower bound catches
      // a wave that is far too quiet.
      if (allowed > 0) {
        EXPECT_GT(peak, allowed * 0.5f) << "wave " << static_cast<int>(wave);
      }
      // Exactly zero, even for a square wave that otherwise sits at full level: a jump at either
      // end would be heard as a click.
      EXPECT_EQ(s.front(), 0.0f);
      EXPECT_EQ(s.back(), 0.0f);
    }
  }
}

TEST(Synth, TonesFollowOneAnotherWithSilenceWhereATurnIsSilent) {
  SoundClip clip;
  clip.tones = {tone(Tone::Wave::Square, 440, 0.1f, 0.0f), tone(Tone::Wave::Square, 440, 0.1f, 0.5f),
                tone(Tone::Wave::Square, 440, 0.1f, 0.0f)};
  const std::vector<float> s = fe::audio::renderClip(clip, kRate);
  ASSERT_EQ(s.size(), 3u * 4800u);
  auto loudest = [&](std::size_t from, std::size_t to) {
    float m = 0;
    for (std::size_t i = from; i < to; ++i) m = std::max(m, std::fabs(s[i]));
    return m;
  };
  EXPECT_EQ(loudest(0, 4800), 0.0f);
  // The middle tone reaches its full volume, and its place shows that the silent tone before it
  // still took up its 4800 samples.
  EXPECT_FLOAT_EQ(loudest(4800, 9600), 0.5f);
  EXPECT_EQ(loudest(9600, 14400), 0.0f);
}

TEST(Synth, SinePitchFromZeroCrossings) {
  for (float freq : {110.0f, 440.0f, 1000.0f, 3520.0f}) {
    const std::vector<float> s = render(tone(Tone::Wave::Sine, freq, 0.5f, 0.8f));
    // A sine crosses zero twice a period, so 440 Hz over half a second gives 440 crossings. The
    // margin of 3 covers the ends.
    const int expected = static_cast<int>(2 * freq * 0.5f);
    EXPECT_NEAR(zeroCrossings(s, 0, s.size()), expected, 3) << freq << " Hz";
  }
}

TEST(Synth, SweepMovesThePitchFromStartToEnd) {
  struct Row {
    float from, to;
  } rows[] = {{880, 440}, {200, 1600}, {500, 0}};
  for (const Row& r : rows) {
    const std::vector<float> s = render(tone(Tone::Wave::Sine, r.from, 1.0f, 0.8f, r.to));
    // The row {500, 0} has no end pitch, so 500 Hz is expected throughout, with 100 crossings at
    // both ends.
    const double to = r.to > 0 ? r.to : r.from;
    // Over the first and the last tenth of a second the mean pitch is 5 % of
    // the sweep in from either end; a sine crosses zero twice a period.
    const double head = 2 * 0.1 * (r.from + (to - r.from) * 0.05),
                 tail = 2 * 0.1 * (to - (to - r.from) * 0.05);
    // For 880 to 440 the means are 858 Hz and 462 Hz, which give about 172 crossings at the head
    // and 92 at the tail.
    EXPECT_NEAR(zeroCrossings(s, 0, 4800), head, 3) << r.from << "->" << r.to;
    EXPECT_NEAR(zeroCrossings(s, s.size() - 4800, s.size()), tail, 3) << r.from << "->" << r.to;
  }
}

TEST(Synth, NoiseIsTheSameEveryTime) {
  const Tone t = tone(Tone::Wave::Noise, 4000, 0.1f, 0.5f);
  const std::vector<float> a = render(t), b = render(t);
  // Equal samples mean that each render starts the noise from the same state, with nothing carried
  // over from the one before.
  EXPECT_EQ(a, b);
  EXPECT_GT(zeroCrossings(a, 0, a.size()), 100);
}

TEST(Mixer, SumsVoicesAndClamps) {
  const std::vector<float> quarter(10, 0.25f), big(10, 0.9f);
  Mixer m;
  m.play(quarter);
  m.play(quarter);
  // Four stereo frames, filled with -7 so that a sample the mixer failed to write would show.
  std::vector<float> out(2 * 4, -7);
  m.mix(out.data(), 4, 2);
  for (float v : out) EXPECT_FLOAT_EQ(v, 0.5f);
  m.play(big);
  // Both quarter clips have played 4 of their 10 samples and still sound, so the sum is 0.25 +
  // 0.25 + 0.9 = 1.4, which is clamped to 1.
  m.mix(out.data(), 1, 2);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
}

TEST(Mixer, OneShotsEndAndAFullPoolReplacesTheOldest) {
  const std::vector<float> shortClip(3, 0.1f), longClip(1000, 0.01f);
  Mixer m;
  m.play(shortClip);
  std::vector<float> out(5);
  m.mix(out.data(), 5, 1);
  EXPECT_FLOAT_EQ(out[2], 0.1f);
  EXPECT_FLOAT_EQ(out[3], 0.0f);
  EXPECT_EQ(m.activeVoices(), 0u);

  for (std::size_t i = 0; i < Mixer::kVoices; ++i) {
    m.play(longClip);
    m.mix(out.data(), 1, 1);  // each voice a sample further than the next
  }
  EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
  m.play(shortClip);
  EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
  m.mix(out.data(), 1, 1);
  // One long voice made room: the new clip adds 0.1 and the remaining kVoices - 1 add 0.01 each.
  EXPECT_NEAR(out[0], 0.1f + 0.01f * (Mixer::kVoices - 1), 1e-5f);
}

TEST(Mixer, MusicLoopsUntilStoppedOrMuted) {
  const std::vector<float> music{0.1f, 0.2f, 0.3f}, shot(4, 0.5f);
  Mixer m;
  m.setMusic(&music);
  std::vector<float> out(7);
  // Seven samples of a three-sample track are two full passes and one more, which leaves the
  // position at the second sample.
  m.mix(out.data(), 7, 1);
  EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
  m.setMusic(&music);  // the same track goes on where it was
  m.mix(out.data(), 1, 1);
  EXPECT_FLOAT_EQ(out[0], 0.2f);

  m.play(shot);
  m.setMuted(true);
  m.mix(out.data(), 2, 1);
  EXPECT_EQ(out[0], 0.0f);
  // While muted, a request for music is dropped, not remembered, so music() stays null and the
  // track must be set again after unmuting.
  m.setMusic(&music);
  m.play(shot);
  m.mix(out.data(), 2, 1);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(m.music(), nullptr);
  m.setMuted(false);
  m.setMusic(&music);
  m.mix(out.data(), 1, 1);
  // The track starts from its beginning. The second shot had only 2 of its 4 samples mixed, so had
  // it been kept, it would still add 0.5 here.
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  m.setMusic(nullptr);
  m.mix(out.data(), 1, 1);
  EXPECT_EQ(out[0], 0.0f);
}

}  // namespace
