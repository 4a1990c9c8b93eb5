// The game scene with its MoveManager at hand, for the sequence, ending and
// menu tests. The scene load ran the controllers' start routines: their links
// and sound players are in place.
#pragma once

#include <string>
#include <vector>

#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "test_support.h"

namespace fe::test {

struct MoveFixture : GameFixture {
  MoveFixture() : GameFixture("GameScene") {}
  game::MoveManager& mm() { return component<game::MoveManager>("MoveManager"); }
  game::ItemManager& im() { return component<game::ItemManager>("ItemManager"); }
  ObjectRef obj(const std::string& name) { return engine().find(name); }
  void press(const std::string& name) { engine().press(*obj(name).get()); }
  std::vector<std::string>& sounds() { return game.audio.played; }
  // Due times, relative to `from`, of the pending delayed calls named `name`.
  std::vector<double> pendingDue(const std::string& name, double from) {
    std::vector<double> due;
    for (const auto& c : engine().pendingCalls())
      if (name == c.name) due.push_back(c.due - from);
    return due;
  }
};

}  // namespace fe::test
