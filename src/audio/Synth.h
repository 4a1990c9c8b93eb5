// Turns a sound clip's tones into float samples (-1..1), one channel.
//
// A clip plays its tones one after another. Each tone lasts round(length *
// rate) samples, sweeps its pitch linearly from freq to freqEnd (freqEnd 0
// keeps freq), and is shaped by a linear attack from 0 and a linear release
// to 0 (both shortened in proportion when together longer than the tone), so
// it starts and ends silent and never exceeds its volume. Noise holds a random
// level for half a period of freq, so freq sets how bright it sounds; its
// random sequence is fixed, so rendering is reproducible.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Types.h"

namespace fe::audio {

// Longest tone rendered; longer ones are cut (keeps a typo from filling memory).
inline constexpr float kMaxToneSeconds = 600;

std::size_t toneSampleCount(const Tone& tone, int sampleRate);
std::size_t clipSampleCount(const SoundClip& clip, int sampleRate);

// Writes toneSampleCount(tone, sampleRate) samples to out.
void renderTone(const Tone& tone, int sampleRate, float* out);

// The whole clip, clipSampleCount(clip, sampleRate) samples.
std::vector<float> renderClip(const SoundClip& clip, int sampleRate);

}  // namespace fe::audio
