// The game scene with ItemManager linked to its partners, for the inventory,
// world-object and close-up tests.
#pragma once

#include <string>
#include <vector>

#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "test_support.h"

namespace fe::test {

struct ItemsFixture : GameFixture {
  // The scene load runs the controllers' start routines, which link them.
  ItemsFixture() : GameFixture("GameScene") {}
  // A new game: empty store, the scene loaded again, no sounds recorded.
  void restart() {
    store().deleteAll();
    engine().loadSceneNow("GameScene");
    game.audio.played.clear();
  }
  game::ItemManager& items() { return component<game::ItemManager>("ItemManager"); }
  game::MoveManager& moves() { return component<game::MoveManager>("MoveManager"); }
  ObjectRef object(const std::string& name) {
    ObjectRef r = engine().find(name);
    if (!r) throw std::runtime_error("no object " + name);
    return r;
  }
  bool shown(const std::string& name) { return object(name).activeSelf(); }
  // Index of the object's sprite in `pictures`, or -1.
  static int entryOf(ObjectRef o, const std::vector<const Sprite*>& pictures) {
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i] == o.sprite()) return static_cast<int>(i);
    return -1;
  }
  int closeUpEntry() { return entryOf(items().About_Item, items().about_Item); }
  std::vector<std::string> takeSounds() {
    std::vector<std::string> s = game.audio.played;
    game.audio.played.clear();
    return s;
  }
};

}  // namespace fe::test
