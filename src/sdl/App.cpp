#include "sdl/App.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "game/Registry.h"
#include "headless/Console.h"
#include "platform/MemoryStore.h"
#include "sdl/GameSession.h"
#include "sdl/Offscreen.h"
#include "sdl/SceneQueries.h"
#include "sdl/SceneRenderer.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlServices.h"
#include "sdl/StorePath.h"
#include "sdl/WindowInput.h"
#include "store/SqliteStore.h"

namespace fe::sdl {
namespace {

struct SdlSession {
  bool ok = false;
  explicit SdlSession(Uint32 flags) {
    SDL_SetMainReady();
    ok = SDL_Init(flags) == 0;
  }
  ~SdlSession() { SDL_Quit(); }
};

int fail(const std::string& what) {
  std::cerr << "festival-escape: " << what << "\n";
  return 1;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::unique_ptr<KeyValueStore> openStore(const std::string& path, std::string& error) {
  try {
    return std::make_unique<SqliteStore>(path, std::cerr);
  } catch (const std::exception& e) {
    error = "cannot open the save file " + path + ": " + e.what();
    return nullptr;
  }
}

double refreshInterval(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

// Window size that fits the reference screen's shape on the first display.
void initialSize(int& w, int& h) {
  w = 405, h = 720;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  h = static_cast<int>(usable.h * 0.9);
  w = static_cast<int>(h * kScreenWidth / kScreenHeight);
  if (w > usable.w * 0.9) {
    w = static_cast<int>(usable.w * 0.9);
    h = static_cast<int>(w * kScreenHeight / kScreenWidth);
  }
}

}  // namespace

std::string dataFolder(const Options& options) {
  if (!options.data.empty()) return options.data;
  if (char* base = SDL_GetBasePath()) {
    const std::string nextToProgram = std::string(base) + "data";
    SDL_free(base);
    if (isFolder(nextToProgram + "/scenes")) return nextToProgram;
  }
  return defaultDataDir();
}

int runWindow(const Options& options) {
  std::string storePath = options.store;
  if (storePath.empty()) {
    const StoreLocation at = defaultStoreLocation(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!at.error.empty()) return fail(at.error);
    if (std::string error = prepareStoreFolder(at.folder); !error.empty()) return fail(error);
    storePath = at.file;
  }
  std::string error;
  std::unique_ptr<KeyValueStore> store = openStore(storePath, error);
  if (!store) return fail(error);

  ComponentRegistry registry;
  game::registerComponents(registry);
  SceneLibrary scenes;
  try {
    scenes.loadDirectory(dataFolder(options), registry);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const std::string start(startScene(scenes));
  if (start.empty())
    return fail("the data has neither " + std::string(kTitleScene) + " nor " + std::string(kGameScene));

  std::ofstream recordFile;
  std::unique_ptr<SessionRecorder> recorder;
  if (!options.record.empty()) {
    recordFile.open(options.record);
    if (!recordFile) return fail("cannot write " + options.record);
    recorder = std::make_unique<SessionRecorder>(recordFile, start);
  }

  SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!sdl.ok) return fail(std::string("cannot start SDL: ") + SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    SDL_LogInfo(SDL_LOG_CATEGORY_AUDIO, "no sound: %s", SDL_GetError());

  int w = 0, h = 0;
  initialSize(w, h);
  SDL_Window* window = SDL_CreateWindow("Festival Escape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                        h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  }

  {
    SceneRenderer view(renderer);
    SdlAudio audio;
    audio.prepare(scenes, scenes.names());
    SdlBrowser browser;
    SdlAds ads;
    Engine engine(scenes, EngineServices{store.get(), &audio, &browser, &ads});
    GameSession session(engine, recorder.get());
    engine.loadSceneNow(start);

    WindowInput input(session);

    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 startedAt = SDL_GetPerformanceCounter();
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - startedAt) / ticks; };
    double interval = refreshInterval(window);
    double previous = now();
    bool running = true;
    while (running) {
      const double frameStart = now();
      WindowInput::Sizes sizes{};
      SDL_GetWindowSize(window, &sizes.windowW, &sizes.windowH);
      SDL_GetRendererOutputSize(renderer, &sizes.outputW, &sizes.outputH);
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
          interval = refreshInterval(window);
        switch (input.handle(ev, frameStart, sizes)) {
          case WindowInput::Action::Quit:
            running = false;
            break;
          case WindowInput::Action::ToggleMute:
            audio.setMuted(!audio.muted());
            break;
          case WindowInput::Action::ToggleFullscreen: {
            const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
          }
          case WindowInput::Action::None:
            break;
        }
      }

      session.advance(frameStart - previous);
      previous = frameStart;
      audio.setMusic(musicToPlay(engine, scenes, audio.muted()));

      const bool reveal = input.revealing(frameStart);
      if (!(SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
        view.draw(engine, reveal);
        SDL_RenderPresent(renderer);
      }
      if (options.quitAfter > 0 && now() >= options.quitAfter) running = false;

      // Vsync paces the loop; without it (or while minimized) wait for the next frame.
      const double spent = now() - frameStart;
      if (spent < interval - 0.002) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
    }
    if (recorder) recorder->finish();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return 0;
}

int runHeadless(const Options& options) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C stops a script at once
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  if (!sdl.ok) return fail(std::string("cannot start SDL: ") + SDL_GetError());

  std::unique_ptr<KeyValueStore> store;
  if (options.store.empty()) {
    store = std::make_unique<MemoryStore>();
  } else {
    std::string error;
    store = openStore(options.store, error);
    if (!store) return fail(error);
  }
  SdlAudio audio;
  SdlAds ads;
  std::unique_ptr<HeadlessGame> game;
  try {
    // Recorded for the console's sounds, urls and ads; a script never opens a browser.
    game = std::make_unique<HeadlessGame>(std::move(store), dataFolder(options), kDefaultStep,
                                          EngineServices{nullptr, &audio, nullptr, &ads});
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  Console console(*game, std::cout);
  std::unique_ptr<OffscreenRenderer> camera;
  console.addCommand("screenshot", [&](const Console::Args& a) {
    if (a.size() != 2) throw ConsoleError("usage: screenshot FILE.png");
    if (!camera) camera = std::make_unique<OffscreenRenderer>();
    const std::vector<uint8_t>& pixels = camera->render(game->engine());
    if (std::string error = writePng(a[1], camera->width(), camera->height(), pixels); !error.empty())
      throw ConsoleError(error);
  });
  if (options.script.empty() || options.script == "-") return console.run(std::cin, std::cerr);
  std::ifstream in(options.script);
  if (!in) {
    std::cerr << "error: cannot read " << options.script << "\n";
    return 2;
  }
  return console.run(in, std::cerr);
}

}  // namespace fe::sdl
