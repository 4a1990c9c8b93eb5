/*
 * Renders sound clips to float samples once and hands the buffers to a mixer that SDL's audio
 * thread drains. SDL's audio subsystem has to be started before an SdlAudio is constructed, or the
 * object stays without a device and its playing and preparing calls return early. Playing, music
 * and preparing share one cache of rendered clips, filled on the calling thread outside the device
 * lock. The mixer is touched by both threads, so changes to it are made between
 * SDL_LockAudioDevice and SDL_UnlockAudioDevice.
 */
#include "sdl/SdlAudio.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>

#include "audio/Synth.h"

namespace fe::sdl {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Whether the kernel offers a sound card's playback device at all.
bool hasSoundCard() {
  DIR* dir = opendir("/dev/snd");
  if (!dir) return false;
  // The folder can exist with only entries such as "seq" and "timer", so a name like "pcmC0D0p" is
  // looked for.
  bool found = false;
  while (const dirent* entry = readdir(dir))
    if (std::strncmp(entry->d_name, "pcm", 3) == 0) found = true;
  closedir(dir);
  return found;
}
#endif

}  // namespace

std::string SdlAudio::start() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  if (!chosen || !*chosen)
    SDL_SetHint(SDL_HINT_AUDIODRIVER, hasSoundCard() ? "pipewire,pulseaudio,alsa" : "pipewire,pulseaudio");
#endif
  // The driver hint is read during this call, so it has to be set before it.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return "";
  return std::string("no sound device (") + SDL_GetError() + ")";
}

SdlAudio::SdlAudio() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    whyNot_ = "no sound device";
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  // Only the channel count may differ from the request; SDL converts the rate and sample format
  // itself, so have.channels is the one result to keep.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    whyNot_ = std::string("cannot open the sound device (") + SDL_GetError() + ")";
    return;
  }
  channels_ = have.channels;
  // A device opens paused. Unpausing last means the callback cannot run before channels_ is set.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing stops the callback before mixer_ and the sample buffers it reads are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  // SDL gives the length in bytes: 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
  const std::size_t frames =
      static_cast<std::size_t>(length) / sizeof(float) / static_cast<std::size_t>(audio->channels_);
  audio->mixer_.mix(reinterpret_cast<float*>(stream), frames, audio->channels_);
}

const std::vector<float>& SdlAudio::samplesOf(const SoundClip& clip) {
  // Clips are keyed by address, so a clip must outlive its entry; another one placed at the same
  // address would get the old samples.
  auto it = rendered_.find(&clip);
  if (it == rendered_.end()) it = rendered_.emplace(&clip, audio::renderClip(clip, kSampleRate)).first;
  return it->second;
}

void SdlAudio::prepare(const SceneSource& scenes, const std::vector<std::string>& sceneNames) {
  if (!device_) return;
  for (const std::string& name : sceneNames)
    if (const SceneData* data = scenes.scene(name))
      for (const auto& [clipName, clip] : data->clips) samplesOf(*clip);
}

void SdlAudio::queue(const SceneSource& scenes, const std::vector<std::string>& sceneNames) {
  if (!device_) return;
  for (const std::string& name : sceneNames)
    if (const SceneData* data = scenes.scene(name))
      for (const auto& [clipName, clip] : data->clips) queued_.push_back(clip.get());
}

bool SdlAudio::prepareSome(double seconds) {
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto until =
      start + static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
  while (!queued_.empty()) {
    // The clock is checked after a clip is rendered, so one long clip can overrun the budget. A
    // clip queued twice costs only a lookup the second time.
    samplesOf(*queued_.back());
    queued_.pop_back();
    if (SDL_GetPerformanceCounter() >= until) break;
  }
  return !queued_.empty();
}

void SdlAudio::playOneShot(const SoundClip& clip) {
  if (!device_ || muted_) return;
  const std::vector<float>& samples = samplesOf(clip);
  SDL_LockAudioDevice(device_);
  mixer_.play(samples);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::setMusic(const SoundClip* clip) {
  if (!device_ || clip == music_) return;
  music_ = clip;
  const std::vector<float>* samples = clip ? &samplesOf(*clip) : nullptr;
  SDL_LockAudioDevice(device_);
  mixer_.setMusic(samples);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::setMuted(bool muted) {
  muted_ = muted;
  // Forgetting the clip lets the next setMusic() with it get past the same-clip check and reach
  // the mixer again.
  if (muted) music_ = nullptr;
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.setMuted(muted);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace fe::sdl
