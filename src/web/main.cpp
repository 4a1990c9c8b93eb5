// festival-escape in a browser: the window front end on the page's canvas,
// driven by the browser's animation frames, saving in localStorage.
#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include "loader/SceneLoader.h"
#include "registry/Registry.h"
#include "sdl/SceneQueries.h"
#include "sdl/WindowLoop.h"
#include "web/LocalStorageStore.h"
#include "web/WebServices.h"

namespace {

// Where the build packs the scene data and the font: the title, read before
// the first picture, and the other scenes, read right after it.
constexpr const char* kFirstData = "/data/first";
constexpr const char* kLaterData = "/data/later";
constexpr const char* kFontPath = "/fonts/DejaVuSans.ttf";

// Everything the page keeps for as long as it is open. The main loop never
// returns to main(), so it lives on the heap and is never destroyed.
struct WebGame {
  fe::web::BrowserStorage storage;
  fe::web::LocalStorageStore store{storage, std::cerr};
  fe::web::TabBrowser browser;
  fe::ComponentRegistry registry;
  fe::SceneLibrary scenes;
  std::unique_ptr<fe::sdl::WindowLoop> loop;
};

// A step of the loading timeline the page keeps for its measuring scripts.
void mark(const char* step) {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"  // EM_ASM's arguments are $0, $1...
  EM_ASM(
      {
        if (Module['feMark']) Module['feMark'](UTF8ToString($0));
      },
      step);
#pragma clang diagnostic pop
}

WebGame* page = nullptr;
int presented = 0;

// While the picture changes the loop runs on the browser's animation frames;
// after kRestAfter frames without a change it runs on a timer kRestInterval
// apart instead, which wakes the browser's drawing machinery no more (the
// game's fixed step keeps its pace either way; input waits at most that long).
constexpr int kRestAfter = 30;
constexpr int kRestInterval = 33;  // ms
int stillFrames = 0;

// Reads the game scene; a failure stops the page with its message.
void readLaterScenes() {
  try {
    page->scenes.loadDirectory(kLaterData, page->registry);
    mark("game scene read");
  } catch (const std::exception& e) {
    std::cerr << "festival-escape: " << e.what() << "\n";
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"  // EM_ASM's arguments are $0, $1...
    EM_ASM(
        {
          if (Module['onAbort']) Module['onAbort'](UTF8ToString($0));
        },
        e.what());
#pragma clang diagnostic pop
  }
}

// The game scene is read one animation frame after the first picture: the
// browser shows a frame only once its callback returns, so reading it in the
// same callback would hold the first picture back for the whole read.
bool laterScenesRead = false;

void runFrame(void*) {
  if (presented > 0 && !laterScenesRead) {
    laterScenesRead = true;
    readLaterScenes();
  }
  page->loop->frame();
  if (!page->loop->presented()) {
    if (++stillFrames == kRestAfter) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kRestInterval);
    return;
  }
  if (stillFrames >= kRestAfter) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  stillFrames = 0;
  if (presented++ > 0) return;
  // The page's loading notice goes with the first picture (and its tests time it).
  EM_ASM({
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  });
}

}  // namespace

// Read-only hooks for the page and its tests (see web/hooks.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* fe_scene() {
  return page && page->loop ? page->loop->engine().sceneName().c_str() : "";
}

// How many frames were drawn and presented (a still screen adds none).
EMSCRIPTEN_KEEPALIVE int fe_presented() { return presented; }

// Game seconds the running scene has run.
EMSCRIPTEN_KEEPALIVE double fe_time() { return page && page->loop ? page->loop->engine().time() : 0; }

EMSCRIPTEN_KEEPALIVE int fe_taps() {
  return page && page->loop ? static_cast<int>(page->loop->session().tapsTaken()) : 0;
}

// 1 and the value in *value when the store holds key, else 0.
EMSCRIPTEN_KEEPALIVE int fe_stored(const char* key, int* value) {
  if (!page || !page->store.contains(key)) return 0;
  *value = page->store.getInt(key, 0);
  return 1;
}

}  // extern "C"

int main() {
  mark("main");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "festival-escape: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    std::cerr << "festival-escape: sound is off: " << SDL_GetError() << "\n";
  // Gamepads (the browser's Gamepad API) arrive as controller events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::cerr << "festival-escape: no gamepads: " << SDL_GetError() << "\n";

  mark("SDL started");
  page = new WebGame;
  registry::registerComponents(page->registry);
  try {
    page->scenes.loadDirectory(kFirstData, page->registry);
    mark("title scene read");
    fe::sdl::WindowSetup setup;
    setup.scenes = &page->scenes;
    setup.startScene = std::string(fe::sdl::startScene(page->scenes));
    if (setup.startScene.empty()) throw std::runtime_error("the data has no scene to start with");
    setup.store = &page->store;
    setup.browser = &page->browser;
    setup.fontPath = kFontPath;
    page->loop = std::make_unique<fe::sdl::WindowLoop>(setup);
    mark("window made");
  } catch (const std::exception& e) {
    std::cerr << "festival-escape: " << e.what() << "\n";
    return 1;
  }
  mark("main loop");
  // 0: the browser's frame rate; 1: main() ends here for good.
  emscripten_set_main_loop_arg(runFrame, nullptr, 0, 1);
  return 0;
}
