// The real game scene for the item-use and machine tests: the item controller
// linked to the view controller, and the sounds played since a mark.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "test_support.h"

namespace fe::test {

// The scene load ran the controllers' start routines: their links and sound
// players are in place.
struct ItemScene {
  void press(const std::string& object) {
    fe::GameObject* o = g.engine().find(object).get();
    ASSERT_NE(o, nullptr) << object;
    ASSERT_NE(o->button(), nullptr) << object;
    g.engine().press(*o);
  }
  // Sounds played since the last call.
  std::vector<std::string> sounds() {
    const auto& played = g.game.audio.played;
    std::vector<std::string> out(played.begin() + static_cast<std::ptrdiff_t>(mark), played.end());
    mark = played.size();
    return out;
  }
  // Entry of about_Item that the close-up shows, -1 for another picture.
  int closeUpPicture() const {
    const fe::Sprite* s = im.About_Item.sprite();
    for (std::size_t i = 0; i < im.about_Item.size(); ++i)
      if (im.about_Item[i] == s) return static_cast<int>(i);
    return -1;
  }
  bool closeUpOpen() const {
    return im.Item_Panel.localPosition() == fe::Vec3{0, 40, 0} && im.About_Item_Modori.activeSelf();
  }
  // Whether the spent mark of slot k shows (the console's error, which fails
  // the test, when there is no such mark).
  bool spentMark(int k) {
    const std::string line = g.console("obj ItemManager.Item_Kesi[" + std::to_string(k - 1) + "]");
    return line.rfind("active=1", 0) == 0;
  }

  GameFixture g{"GameScene"};
  game::ItemManager& im = g.component<game::ItemManager>("ItemManager");
  game::MoveManager& mm = g.component<game::MoveManager>("MoveManager");
  std::size_t mark = 0;
};

}  // namespace fe::test
