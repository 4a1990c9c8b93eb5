/*
 * Sets up and runs the program in its two forms, both turning start-up failures into a message and
 * an exit status. The windowed form opens the store, loads the scenes and opens any recording
 * before it starts SDL, then drives a WindowLoop frame by frame. The headless form starts SDL on
 * dummy drivers and feeds a script to a Console around a HeadlessGame. In both, objects that are
 * lent out by pointer are declared before their borrower, so that they are destroyed after it.
 */
#include "sdl/App.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "headless/Console.h"
#include "platform/MemoryStore.h"
#include "platform/Notices.h"
#include "registry/Registry.h"
#include "sdl/GameSession.h"
#include "sdl/Offscreen.h"
#include "sdl/SceneQueries.h"
#include "sdl/SceneRenderer.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlServices.h"
#include "sdl/StorePath.h"
#include "sdl/WindowLoop.h"
#include "store/SqliteStore.h"

namespace fe::sdl {
namespace {

// Ties SDL's lifetime to a scope: what is declared after it in a function is destroyed before
// SDL_Quit runs. SDL_SetMainReady comes first because SDL_Init may refuse to start when the
// program does not enter through SDL's own main. The destructor also runs when ok is false.
struct SdlSession {
  bool ok = false;
  explicit SdlSession(Uint32 flags) {
    SDL_SetMainReady();
    ok = SDL_Init(flags) == 0;
  }
  ~SdlSession() { SDL_Quit(); }
};

// Returns the exit status 1, so that a caller can report and leave in one statement.
int fail(const std::string& what) {
  std::cerr << "festival-escape: " << what << "\n";
  return 1;
}

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// gives false.
bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Turns a constructor's exception into a null result with the reason in error, which is left
// untouched on success.
std::unique_ptr<KeyValueStore> openStore(const std::string& path, std::string& error) {
  try {
    return std::make_unique<SqliteStore>(path, std::cerr);
  } catch (const std::exception& e) {
    error = e.what();  // names the file already
    return nullptr;
  }
}

// Window size that fits the reference screen's shape on the first display.
void initialSize(int& w, int& h) {
  // These values stand when the display cannot be queried or reports an empty area.
  w = 405, h = 720;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  h = static_cast<int>(usable.h * 0.9);
  w = static_cast<int>(h * kScreenWidth / kScreenHeight);
  // Height was chosen first, at nine tenths of the usable area. On a narrow display the width
  // would then overflow, so the width is capped instead and the height derived from it, which
  // keeps the shape.
  if (w > usable.w * 0.9) {
    w = static_cast<int>(usable.w * 0.9);
    h = static_cast<int>(w * kScreenHeight / kScreenWidth);
  }
}

// Sleeps up to the given seconds, waking early for an event (which stays
// queued). SDL polls an open controller every millisecond while it waits, so
// with one plugged in a plain sleep costs less.
void waitForInput(double seconds) {
  // Truncates to whole milliseconds: 0.0138 s waits 13 ms, and less than 1 ms does not wait at
  // all.
  const int ms = static_cast<int>(seconds * 1000);
  if (ms <= 0) return;
  if (SDL_NumJoysticks() > 0)
    SDL_Delay(static_cast<Uint32>(ms));
  else
    SDL_WaitEventTimeout(nullptr, ms);
}

}  // namespace

// A folder given in the options is returned unchecked, so a wrong one only shows when the scenes
// are loaded from it.
std::string dataFolder(const Options& options) {
  if (!options.data.empty()) return options.data;
  // SDL's base path ends in a separator, which is why "data" is appended directly, and the string
  // belongs to the caller, who must free it.
  if (char* base = SDL_GetBasePath()) {
    const std::string nextToProgram = std::string(base) + "data";
    SDL_free(base);
    // Requires the scenes subfolder, so an unrelated folder called data beside the program is
    // passed over.
    if (isFolder(nextToProgram + "/scenes")) return nextToProgram;
  }
  return defaultDataDir();
}

int runWindow(const Options& options) {
  std::string storePath = options.store;
  // Only the default location has its folder prepared; a path from the options is opened as given.
  if (storePath.empty()) {
    const StoreLocation at = defaultStoreLocation(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!at.error.empty()) return fail(at.error);
    if (std::string error = prepareStoreFolder(at.folder); !error.empty()) return fail(error);
    storePath = at.file;
  }
  std::string error;
  std::unique_ptr<KeyValueStore> store = openStore(storePath, error);
  // SDL has not been initialised here, but its simple message box may be shown before SDL_Init.
  if (!store) {
    // A window player may never see standard error.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Festival Escape", error.c_str(), nullptr);
    return fail(error);
  }

  ComponentRegistry registry;
  registry::registerComponents(registry);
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
    // Opening this way empties a file that already exists.
    recordFile.open(options.record);
    if (!recordFile) return fail("cannot write " + options.record);
    recorder = std::make_unique<SessionRecorder>(recordFile, start);
  }

  SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!sdl.ok) return fail(std::string("cannot start SDL: ") + SDL_GetError());
  // A failure here does not end the start-up. The reason is kept and, if the loop turns out
  // silent, printed in preference to the loop's own.
  const std::string noSound = SdlAudio::start();
  // Controllers plugged in now or later arrive as device events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    SDL_LogInfo(SDL_LOG_CATEGORY_INPUT, "no game controllers: %s", SDL_GetError());

  // The setup carries bare pointers to locals of this function, all declared before loop. The
  // recorder pointer is null when nothing is recorded.
  WindowSetup setup;
  setup.scenes = &scenes;
  setup.startScene = start;
  setup.store = store.get();
  SdlBrowser browser;
  setup.browser = &browser;
  setup.recorder = recorder.get();
  initialSize(setup.width, setup.height);
  std::unique_ptr<WindowLoop> loop;
  try {
    loop = std::make_unique<WindowLoop>(setup);
  } catch (const std::runtime_error& e) {
    return fail(e.what());
  }
  if (!loop->whySilent().empty())
    std::cerr << "festival-escape: sound is off: " << (noSound.empty() ? loop->whySilent() : noSound) << "\n";
  for (bool running = true; running;) {
    const double frameStart = loop->now();
    running = loop->frame();
    // A quitAfter of zero or less sets no limit.
    if (options.quitAfter > 0 && loop->now() >= options.quitAfter) running = false;

    // A present with vsync paced the loop already. Without one (a still
    // picture, no vsync, minimized) wait for the next frame or the next input.
    const double spent = loop->now() - frameStart;
    // Waits only if more than 2 ms of the interval remain. With an interval of 0.0167 s, a frame
    // that took 0.003 s waits 13 ms, while one that took 0.015 s goes straight on.
    if (spent < loop->interval() - 0.002) waitForInput(loop->interval() - spent);
  }
  // The loop was built on pointers to the recorder and the store, so it is taken down before the
  // recording is finished and the store asked about unsaved progress.
  loop.reset();
  if (recorder) recorder->finish();
  if (reportUnsaved(*store, std::cerr)) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Festival Escape",
                             "The latest progress could not be saved and is lost.", nullptr);
    // Distinct from 1, which means that the game never started.
    return 3;
  }
  return 0;
}

int runHeadless(const Options& options) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C stops a script at once
  // Drivers are picked during SDL_Init, so the hints have to precede it. Override priority makes
  // them win over driver choices in the environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  if (!sdl.ok) return fail(std::string("cannot start SDL: ") + SDL_GetError());

  std::unique_ptr<KeyValueStore> store;
  // Without a store option the script runs on memory alone and does not open the default store
  // that runWindow uses.
  if (options.store.empty()) {
    store = std::make_unique<MemoryStore>();
  } else {
    std::string error;
    store = openStore(options.store, error);
    if (!store) return fail(error);
  }
  // The game receives the addresses of these two, so they must outlive it.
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
  // The renderer is created by the first screenshot and reused by later ones. The argument list
  // includes the command word itself, hence a size of 2 with the file name at a[1].
  console.addCommand("screenshot", [&](const Console::Args& a) {
    if (a.size() != 2) throw ConsoleError("usage: screenshot FILE.png");
    if (!camera) camera = std::make_unique<OffscreenRenderer>();
    const std::vector<uint8_t>& pixels = camera->render(game->engine());
    if (std::string error = writePng(a[1], camera->width(), camera->height(), pixels); !error.empty())
      throw ConsoleError(error);
  });
  int status = 2;
  // No script, or "-", reads commands from standard input.
  if (options.script.empty() || options.script == "-") {
    status = console.run(std::cin, std::cerr);
  } else if (std::ifstream in(options.script); in) {
    status = console.run(in, std::cerr);
  } else {
    std::cerr << "error: cannot read " << options.script << "\n";
    return 2;
  }
  // Unsaved progress takes precedence: a script that ended with status 2 still yields 3.
  return reportUnsaved(game->store(), std::cerr) ? 3 : status;
}

}  // namespace fe::sdl
