#include "headless/HeadlessGame.h"

#include "game/Registry.h"

namespace fe {

std::string defaultDataDir() { return FE_DEFAULT_DATA_DIR; }

const ComponentRegistry& gameComponents() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    game::registerComponents(r);
    return r;
  }();
  return registry;
}

std::shared_ptr<const SceneLibrary> HeadlessGame::readScenes(const std::string& dataDir) {
  auto library = std::make_shared<SceneLibrary>();
  library->loadDirectory(dataDir, gameComponents());
  return library;
}

HeadlessGame::HeadlessGame(std::unique_ptr<KeyValueStore> store, const std::string& dataDir, double step)
    : HeadlessGame(std::move(store), readScenes(dataDir), step) {}

HeadlessGame::HeadlessGame(std::unique_ptr<KeyValueStore> store, std::shared_ptr<const SceneLibrary> scenes,
                           double step)
    : scenes_(std::move(scenes)), store_(std::move(store)) {
  engine_ = std::make_unique<Engine>(*scenes_, EngineServices{store_.get(), &audio, &browser, &ads}, step);
}

}  // namespace fe
