// The game in one window, one frame at a time: the SDL window and renderer,
// sound, the engine with its services, the session and the input. The desktop
// loop calls frame() and paces it; the browser calls it once per animation
// frame. A frame draws and presents only when the picture changed, so a still
// screen costs next to nothing.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "loader/SceneLoader.h"
#include "platform/Engine.h"
#include "sdl/Font.h"
#include "sdl/GameSession.h"
#include "sdl/NoticeBanner.h"
#include "sdl/SceneRenderer.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlServices.h"
#include "sdl/WindowInput.h"

namespace fe::sdl {

struct WindowSetup {
  const SceneLibrary* scenes = nullptr;  // must outlive the loop
  std::string startScene;
  KeyValueStore* store = nullptr;       // must outlive the loop
  Browser* browser = nullptr;           // must outlive the loop
  SessionRecorder* recorder = nullptr;  // optional
  std::string fontPath = kDefaultFontPath;
  int width = 405, height = 720;  // window size in screen points
};

class WindowLoop {
 public:
  // Needs SDL's video and events subsystems (sound is silent without the
  // audio one). Opens the window and loads the start scene. Throws
  // std::runtime_error when the window or its renderer cannot be made.
  explicit WindowLoop(const WindowSetup& setup);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Handles the pending events, runs the game frames that the real time since
  // the previous call covers, updates the sound and draws when the picture
  // changed. Returns false once the window asked to quit.
  bool frame();
  // Whether the last frame() drew and presented.
  bool presented() const { return presented_; }
  // All sound (music and effects) on or off: M and the game's own switch in
  // the menu show one state.
  bool soundOn() const { return soundOn_; }
  const SdlAudio& audio() const { return audio_; }

  // Real seconds since the start scene was loaded.
  double now() const;
  // The display's frame interval (1/60 s when it is unknown).
  double interval() const { return interval_; }
  // Why the game is silent ("" while it has sound).
  const std::string& whySilent() const { return audio_.whyNoDevice(); }
  Engine& engine() { return engine_; }
  const NoticeBanner& banner() const { return banner_; }
  GameSession& session() { return session_; }

 private:
  // The window and its renderer, made before and destroyed after everything
  // that draws with them.
  struct Surface {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Surface(int width, int height);
    ~Surface();
  };
  void refreshInterval();
  void followSoundSwitch();

  Surface surface_;
  SceneRenderer view_;
  SdlAudio audio_;
  SdlAds ads_;
  NoticeBanner banner_;
  KeyValueStore* store_;
  Engine engine_;
  GameSession session_;
  WindowInput input_;
  const SceneLibrary& scenes_;
  Uint64 startedAt_ = 0;
  double ticks_;
  double interval_ = 1.0 / 60;
  double previous_ = 0;
  static constexpr double kClipBudget = 0.004;  // seconds of sound rendering per frame
  bool presented_ = false;
  bool firstShown_ = false;
  bool bannerDrawn_ = false;  // the last picture presented holds a notice
  bool clipsQueued_ = true;
  bool soundOn_ = true;
  std::optional<bool> switchSeen_;  // the game's switch as last seen (off?)
  ObjectRef switchOwner_;           // and the object that held it
};

}  // namespace fe::sdl
