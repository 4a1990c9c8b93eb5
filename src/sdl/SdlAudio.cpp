#include "sdl/SdlAudio.h"

#include "audio/Synth.h"

namespace fe::sdl {

SdlAudio::SdlAudio() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) return;
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    SDL_LogInfo(SDL_LOG_CATEGORY_AUDIO, "no sound: %s", SDL_GetError());
    return;
  }
  channels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  const std::size_t frames =
      static_cast<std::size_t>(length) / sizeof(float) / static_cast<std::size_t>(audio->channels_);
  audio->mixer_.mix(reinterpret_cast<float*>(stream), frames, audio->channels_);
}

const std::vector<float>& SdlAudio::samplesOf(const SoundClip& clip) {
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
  if (muted) music_ = nullptr;
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.setMuted(muted);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace fe::sdl
