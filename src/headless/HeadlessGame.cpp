#include "headless/HeadlessGame.h"

#include "game/Registry.h"

namespace fe {

std::string defaultDataDir() { return FE_DEFAULT_DATA_DIR; }

HeadlessGame::HeadlessGame(std::unique_ptr<KeyValueStore> store, const std::string& dataDir, double step)
    : store_(std::move(store)) {
  game::registerComponents(registry_);
  scenes_.loadDirectory(dataDir, registry_);
  engine_ = std::make_unique<Engine>(scenes_, EngineServices{store_.get(), &audio, &browser, &ads}, step);
}

}  // namespace fe
