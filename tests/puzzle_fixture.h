// A game scene with its three controllers at hand, for the code-panel and
// unlock-check tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "test_support.h"

namespace fe::test {

class PuzzleFixture : public ::testing::Test {
 protected:
  GameFixture g{"GameScene"};
  game::MoveManager& mm = g.component<game::MoveManager>("MoveManager");
  game::ItemManager& im = g.component<game::ItemManager>("ItemManager");
  game::ButtonPassManager& bp = g.component<game::ButtonPassManager>("ButtonPassManager");

  // Calls a public handler of the code-panel controller through its table.
  void call(const std::string& handler) {
    const HandlerInfo* h = bp.componentType().handler(handler);
    ASSERT_NE(h, nullptr) << handler;
    h->call(bp);
  }
  // Presses the scene button of that name, as a tap on it would.
  void press(const std::string& object) {
    GameObject* o = g.engine().find(object).get();
    ASSERT_NE(o, nullptr) << object;
    ASSERT_NE(o->button(), nullptr) << object;
    g.engine().press(*o);
  }
  // Runs only the first binding of the named button: a panel key's own
  // handler, without the lock's check bound after it.
  void pressKey(const std::string& object) {
    GameObject* o = g.engine().find(object).get();
    ASSERT_NE(o, nullptr) << object;
    ASSERT_NE(o->button(), nullptr) << object;
    ASSERT_FALSE(o->button()->bindings.empty()) << object;
    const Binding& b = o->button()->bindings.front();
    GameObject* target = b.target.get();
    ASSERT_NE(target, nullptr) << object;
    ASSERT_NE(b.handler, nullptr) << object;
    b.handler->call(*target->components().at(static_cast<std::size_t>(b.componentIndex)));
  }
  // Calls a public handler of the view controller through its table.
  void callMove(const std::string& handler) {
    const HandlerInfo* h = mm.componentType().handler(handler);
    ASSERT_NE(h, nullptr) << handler;
    h->call(mm);
  }
  ObjectRef object(const std::string& name) { return g.engine().find(name); }

  std::size_t soundMark() const { return g.game.audio.played.size(); }
  std::vector<std::string> soundsSince(std::size_t mark) const {
    const auto& played = g.game.audio.played;
    return {played.begin() + static_cast<std::ptrdiff_t>(mark), played.end()};
  }

  double now() { return g.engine().time(); }
  // Seconds from now until the first pending delayed call of that name; -1
  // when none is pending.
  double pendingIn(const std::string& name) {
    for (const Engine::PendingCall& c : g.engine().pendingCalls())
      if (name == c.name) return c.due - now();
    return -1;
  }
  int pendingCount(const std::string& name) {
    int n = 0;
    for (const Engine::PendingCall& c : g.engine().pendingCalls()) n += name == c.name ? 1 : 0;
    return n;
  }
};

}  // namespace fe::test
