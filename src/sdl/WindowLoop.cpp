#include "sdl/WindowLoop.h"

#include <stdexcept>

#include "sdl/SceneQueries.h"

namespace fe::sdl {

WindowLoop::Surface::Surface(int width, int height) {
  window = SDL_CreateWindow("Festival Escape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    throw std::runtime_error("cannot draw in the window: " + why);
  }
}

WindowLoop::Surface::~Surface() {
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

WindowLoop::WindowLoop(const WindowSetup& setup)
    : surface_(setup.width, setup.height),
      view_(surface_.renderer, setup.fontPath),
      store_(setup.store),
      engine_(*setup.scenes, EngineServices{setup.store, &audio_, setup.browser, &ads_}),
      session_(engine_, setup.recorder),
      input_(session_),
      scenes_(*setup.scenes),
      ticks_(static_cast<double>(SDL_GetPerformanceFrequency())) {
  if (store_) store_->setNoticeSink(&banner_);
  // Rendered a little per frame once the first picture is up, so the window
  // (and the web page) shows the game sooner; a clip played before that is
  // rendered when it plays.
  audio_.queue(scenes_, scenes_.names());
  engine_.loadSceneNow(setup.startScene);
  refreshInterval();
  // Real time starts once the first scene is loaded.
  startedAt_ = SDL_GetPerformanceCounter();
  previous_ = now();
}

WindowLoop::~WindowLoop() {
  if (store_) store_->setNoticeSink(nullptr);
}

double WindowLoop::now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - startedAt_) / ticks_;
}

void WindowLoop::refreshInterval() {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(surface_.window);
  interval_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                  ? 1.0 / mode.refresh_rate
                  : 1.0 / 60;
}

// The player's choice wins: a press of the game's switch (seen as a change
// of it within one scene) sets the state, and a switch that disagrees with it
// (after M, or a game scene that starts with it on) is flipped to agree. The
// game's switch is its music flag; the window applies it to every sound.
void WindowLoop::followSoundSwitch() {
  std::optional<bool> off = musicSwitchOff(engine_);
  const ObjectRef owner = musicSwitchOwner(engine_);
  if (!(owner == switchOwner_)) switchSeen_.reset();
  switchOwner_ = owner;
  if (off && switchSeen_ && *off != *switchSeen_) soundOn_ = !*off;
  if (off && *off == soundOn_) {
    flipMusicSwitch(engine_);
    off = musicSwitchOff(engine_);
  }
  switchSeen_ = off;
}

bool WindowLoop::frame() {
  bool running = true;
  const double frameStart = now();
  WindowInput::Sizes sizes{};
  SDL_GetWindowSize(surface_.window, &sizes.windowW, &sizes.windowH);
  SDL_GetRendererOutputSize(surface_.renderer, &sizes.outputW, &sizes.outputH);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_WINDOWEVENT) {
      if (ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) refreshInterval();
      // The window's contents may be lost: draw again even if nothing moved.
      if (ev.window.event != SDL_WINDOWEVENT_MOVED) view_.invalidate();
    }
    if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) view_.invalidate();
    switch (input_.handle(ev, frameStart, sizes)) {
      case WindowInput::Action::Quit:
        running = false;
        break;
      case WindowInput::Action::ToggleSound:
        soundOn_ = !soundOn_;
        followSoundSwitch();
        break;
      case WindowInput::Action::ToggleFullscreen: {
        const bool full = SDL_GetWindowFlags(surface_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(surface_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
      }
      case WindowInput::Action::None:
        break;
    }
  }

  session_.advance(frameStart - previous_);
  previous_ = frameStart;
  followSoundSwitch();
  if (audio_.muted() == soundOn_) audio_.setMuted(!soundOn_);
  audio_.setMusic(musicToPlay(engine_, scenes_, !soundOn_));
  input_.follow();

  presented_ = false;
  // A notice stays drawn over the game for its time, and is wiped once after.
  const bool banner = banner_.showing(frameStart);
  const bool changed = view_.prepare(engine_, input_.overlay(frameStart));
  if (!(SDL_GetWindowFlags(surface_.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) &&
      (changed || banner || bannerDrawn_)) {
    view_.draw();
    banner_.draw(view_, frameStart);
    SDL_RenderPresent(surface_.renderer);
    presented_ = true;
    firstShown_ = true;
    bannerDrawn_ = banner;
  }
  if (firstShown_ && clipsQueued_) clipsQueued_ = audio_.prepareSome(kClipBudget);
  return running;
}

}  // namespace fe::sdl
