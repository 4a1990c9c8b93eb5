// Mixes one-shot clips and one looping music track into interleaved float
// frames. Buffers are mono samples owned by the caller, who keeps them alive
// and unchanged while they play. Not thread-safe: a caller feeding an audio
// thread serializes every call with mix() (an audio device lock).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace fe::audio {

class Mixer {
 public:
  static constexpr std::size_t kVoices = 16;

  // Starts a one-shot. With every voice busy it replaces the one that has
  // played longest. Ignored while muted or for an empty buffer.
  void play(const std::vector<float>& samples);
  // Loops the buffer as music; nullptr stops it. Passing the buffer already
  // playing keeps its position. Ignored (music stays off) while muted.
  void setMusic(const std::vector<float>* samples);
  const std::vector<float>* music() const { return music_.samples; }
  // Muting stops every sound at once and refuses new ones until unmuted.
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  // Writes frames * channels samples: the sum of all voices, clamped to -1..1,
  // the same value on every channel.
  void mix(float* out, std::size_t frames, int channels);
  std::size_t activeVoices() const;

 private:
  struct Voice {
    const std::vector<float>* samples = nullptr;
    std::size_t position = 0;
  };
  std::array<Voice, kVoices> voices_{};
  Voice music_;
  bool muted_ = false;
};

}  // namespace fe::audio
