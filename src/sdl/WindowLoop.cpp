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
  audio_.prepare(scenes_, scenes_.names());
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

bool WindowLoop::frame() {
  bool running = true;
  const double frameStart = now();
  WindowInput::Sizes sizes{};
  SDL_GetWindowSize(surface_.window, &sizes.windowW, &sizes.windowH);
  SDL_GetRendererOutputSize(surface_.renderer, &sizes.outputW, &sizes.outputH);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) refreshInterval();
    switch (input_.handle(ev, frameStart, sizes)) {
      case WindowInput::Action::Quit:
        running = false;
        break;
      case WindowInput::Action::ToggleMute:
        audio_.setMuted(!audio_.muted());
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
  audio_.setMusic(musicToPlay(engine_, scenes_, audio_.muted()));

  const bool reveal = input_.revealing(frameStart);
  if (!(SDL_GetWindowFlags(surface_.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
    view_.draw(engine_, reveal);
    banner_.draw(view_, frameStart);
    SDL_RenderPresent(surface_.renderer);
  }
  return running;
}

}  // namespace fe::sdl
