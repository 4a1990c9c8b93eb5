// Sound through SDL: clips rendered by the tone generator, mixed on SDL's
// audio thread, and the music loop. Without a usable audio device (SDL's dummy
// driver, no sound card) everything is accepted and nothing is heard.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "audio/Mixer.h"
#include "platform/SceneData.h"
#include "platform/Services.h"

namespace fe::sdl {

class SdlAudio : public AudioOut {
 public:
  static constexpr int kSampleRate = 48000;

  // Starts SDL's audio subsystem without the sound libraries' complaints:
  // unless SDL_AUDIODRIVER says otherwise, ALSA is tried only on a machine
  // with a sound card. Returns "" or why there is no sound.
  static std::string start();

  // Opens the default output device; needs SDL's audio subsystem (it stays
  // silent without it).
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Renders every clip of the scenes now rather than on first use.
  void prepare(const SceneSource& scenes, const std::vector<std::string>& sceneNames);
  // The same a little at a time: queue() lists the clips, and each
  // prepareSome() renders them until about the given seconds have passed (at
  // least one clip). Returns whether some are left.
  void queue(const SceneSource& scenes, const std::vector<std::string>& sceneNames);
  bool prepareSome(double seconds);
  void playOneShot(const SoundClip& clip) override;
  // Loops the clip (nullptr: no music); the same clip again keeps playing on.
  void setMusic(const SoundClip* clip);
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  bool hasDevice() const { return device_ != 0; }
  // Why there is no device ("" while there is one).
  const std::string& whyNoDevice() const { return whyNot_; }

 private:
  static void callback(void* self, Uint8* stream, int length);
  const std::vector<float>& samplesOf(const SoundClip& clip);

  SDL_AudioDeviceID device_ = 0;
  int channels_ = 1;
  audio::Mixer mixer_;
  // Node-based, so a buffer never moves while the audio thread reads it.
  std::unordered_map<const SoundClip*, std::vector<float>> rendered_;
  std::vector<const SoundClip*> queued_;
  const SoundClip* music_ = nullptr;
  bool muted_ = false;
  std::string whyNot_;
};

}  // namespace fe::sdl
