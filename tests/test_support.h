// Shared test helpers: a headless game on an in-memory store, from the
// source tree's data folder.
#pragma once

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "headless/Console.h"
#include "headless/HeadlessGame.h"
#include "platform/MemoryStore.h"

namespace fe::test {

// The scene data is read once per test binary and shared by every fixture.
inline std::shared_ptr<const SceneLibrary> testScenes() {
  static const std::shared_ptr<const SceneLibrary> scenes = HeadlessGame::readScenes(FE_TEST_DATA_DIR);
  return scenes;
}

// Calls a public handler of the component through its type's table, as a
// button would; throws when the table has no handler of that name.
inline void callHandler(Component& c, const std::string& name) {
  const HandlerInfo* h = c.componentType().handler(name);
  if (!h) throw std::runtime_error(std::string("no handler ") + name + " on " + c.componentType().name);
  h->call(c);
}

struct GameFixture {
  explicit GameFixture(std::string scene = "") : game(std::make_unique<MemoryStore>(), testScenes()) {
    if (!scene.empty()) game.engine().loadSceneNow(scene);
  }
  Engine& engine() { return game.engine(); }
  MemoryStore& store() { return static_cast<MemoryStore&>(game.store()); }
  template <class C>
  C& component(const std::string& object) {
    C* c = engine().find(object).template getComponent<C>();
    if (!c) throw std::runtime_error("no component on " + object);
    return *c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine().runFrame();
  }
  void wait(double seconds) { frames(static_cast<int>(seconds / engine().step() + 0.5)); }
  // Runs console lines and returns what they printed.
  std::string console(const std::string& script) {
    std::ostringstream out, err;
    Console c(game, out);
    std::istringstream in(script);
    int rc = c.run(in, err);
    if (rc != 0) throw std::runtime_error(err.str());
    return out.str();
  }
  HeadlessGame game;
};

}  // namespace fe::test
