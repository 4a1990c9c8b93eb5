// Everything a headless run needs: the component registry, the scenes read
// from the data folder, a store, recording services and the engine.
#pragma once

#include <memory>
#include <string>

#include "headless/Recorders.h"
#include "loader/SceneLoader.h"
#include "platform/Engine.h"

namespace fe {

// The data folder of the source tree this binary was built from.
std::string defaultDataDir();
// Every component type of the game, registered once.
const ComponentRegistry& gameComponents();

class HeadlessGame {
 public:
  // Throws SceneError when the data folder holds an invalid scene.
  HeadlessGame(std::unique_ptr<KeyValueStore> store, const std::string& dataDir = defaultDataDir(),
               double step = kDefaultStep);
  // Shares scenes already read (tests build many games from one read).
  HeadlessGame(std::unique_ptr<KeyValueStore> store, std::shared_ptr<const SceneLibrary> scenes,
               double step = kDefaultStep);
  // Reads and validates every scene of a data folder; throws SceneError.
  static std::shared_ptr<const SceneLibrary> readScenes(const std::string& dataDir);
  // The same, with every sound, browser and advert call passed on, once it is
  // recorded, to the matching service of alsoTo (a null one is skipped): a
  // front end's own services. They must outlive the game.
  HeadlessGame(std::unique_ptr<KeyValueStore> store, const std::string& dataDir, double step,
               const EngineServices& alsoTo);
  ~HeadlessGame();

  Engine& engine() { return *engine_; }
  KeyValueStore& store() { return *store_; }
  const SceneLibrary& scenes() const { return *scenes_; }
  RecordingAudio audio;
  RecordingBrowser browser;
  RecordingAds ads;

 private:
  std::shared_ptr<const SceneLibrary> scenes_;
  std::unique_ptr<KeyValueStore> store_;
  struct Forwarders;
  std::unique_ptr<Forwarders> forwarders_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fe
