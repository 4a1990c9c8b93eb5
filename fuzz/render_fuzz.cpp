// libFuzzer target: any bytes as a scene file; a scene the loader accepts is
// loaded with the game's components, run for a few frames and drawn by the
// window's renderer offscreen, and none of it may crash.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "headless/HeadlessGame.h"
#include "loader/SceneLoader.h"
#include "platform/MemoryStore.h"
#include "registry/Registry.h"
#include "sdl/Offscreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fe::ComponentRegistry registry = [] {
    fe::ComponentRegistry r;
    registry::registerComponents(r);
    return r;
  }();
  static fe::sdl::OffscreenRenderer* camera = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    return new fe::sdl::OffscreenRenderer(360, 640);
  }();
  auto library = std::make_shared<fe::SceneLibrary>();
  try {
    library->add(fe::parseScene(
        "Fuzz", {{"fuzz.json", std::string(reinterpret_cast<const char*>(data), size)}}, registry));
  } catch (const fe::SceneError&) {
    return 0;
  }
  fe::HeadlessGame game(std::make_unique<fe::MemoryStore>(), library);
  fe::Engine& engine = game.engine();
  engine.loadSceneNow("Fuzz");
  for (int frame = 0; frame < 3; ++frame) {
    engine.runFrame();
    camera->render(engine, frame == 2);
  }
  return 0;
}
