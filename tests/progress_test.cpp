// Stored progress: what the game scene reads at start and writes every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "test_support.h"

namespace {

using fe::test::GameFixture;
using game::ItemManager;
using game::MoveManager;

// Keys of every entry the game scene wrote, learnt from a first visit with an
// empty store.
std::vector<std::string> progressKeys() {
  GameFixture f("GameScene");
  // Loading the scene stores nothing by itself; the entries appear only with the first frame, so
  // without this line the list would come back empty.
  f.frames(1);
  std::vector<std::string> keys;
  for (const auto& [key, value] : f.store().values()) keys.push_back(key);
  return keys;
}

// Each name is rebuilt and compared whole, so "KEY_TANAOPEN", which also begins with KEY_T and
// ends in OPEN, is not taken for a move key. The tests treat every other progress key as the item
// controller's.
bool isMoveKey(const std::string& key) {
  for (int n = 1; n <= 25; ++n)
    if (key == "KEY_T" + std::to_string(n) + "OPEN") return true;
  return key == "KEY_KAKURE" || key == "KEY_HASIGO";
}

TEST(Progress, EmptyStoreStartsAtZeroAndWritesEveryEntryAfterOneFrame) {
  GameFixture f("GameScene");
  const MoveManager& mm = f.component<MoveManager>("MoveManager");
  EXPECT_EQ(mm.wallNo, "KEIDAI");
  EXPECT_EQ(mm.t1open + mm.t13open + mm.t25open + mm.hasigo_In, 0);
  // Reading a missing entry must give 0 without creating it.
  EXPECT_EQ(f.store().count(), 0u);

  f.frames(1);
  // The 96 are 27 move keys and 69 item keys.
  EXPECT_EQ(f.store().count(), 96u);
  for (const auto& [key, value] : f.store().values()) EXPECT_EQ(value, 0) << key;
  EXPECT_FALSE(f.store().contains("KEY_DATE2"));
  for (const char* key : {"KEY_T1OPEN", "KEY_T25OPEN", "KEY_KAKURE", "KEY_HASIGO", "KEY_HAVEITEM18A",
                          "KEY_HAVEITEM18B", "KEY_HAVEITEM30", "KEY_TAMA", "KEY_TAMA10", "KEY_CANDLE",
                          "KEY_PANEL1A", "KEY_PANEL2C", "KEY_DAIZAOKEKARA"})
    EXPECT_TRUE(f.store().contains(key)) << key;
  // The total alone would still hold if one controller wrote an entry too few and the other one
  // too many, so the move keys are counted apart: 25 + 2 = 27.
  std::size_t moveKeys = 0;
  for (const auto& [key, value] : f.store().values()) moveKeys += isMoveKey(key) ? 1 : 0;
  EXPECT_EQ(moveKeys, 27u);
}

// A single entry stored as 1 comes back under its own key and no other: every
// key has its own field, reserved ones included ("KEY_T20OPEN", "KEY_PANEL2C").
TEST(Progress, EachEntryLoadsIntoItsOwnFieldAndIsWrittenBackEveryFrame) {
  const std::vector<std::string> keys = progressKeys();
  // With an empty list the loop below would pass without checking anything.
  ASSERT_EQ(keys.size(), 96u);
  // No scene yet: the store has to be filled before the scene reads it.
  GameFixture f;
  for (const std::string& key : keys) {
    // Without this the key of the round before would still be stored as 1, and two entries would
    // load as done.
    f.store().deleteAll();
    f.store().setInt(key, 1);
    f.engine().loadSceneNow("GameScene");
    f.frames(3);
    // An entry loaded into another's field fails twice: its own key is written back as 0 and the
    // other key as 1.
    for (const auto& [other, value] : f.store().values())
      EXPECT_EQ(value, other == key ? 1 : 0) << key << " -> " << other;
  }
}

TEST(Progress, OnlyExactlyOneCountsAsDone) {
  struct Case {
    const char* key;
    int32_t stored;
    const char* field;
  };
  // 2, -1 and 3 are all non-zero, so a load that tested for "not zero" would fail here.
  const std::vector<Case> cases = {
      {"KEY_T5OPEN", 2, "MoveManager.t5open"},           {"KEY_HASIGO", -1, "MoveManager.hasigo_In"},
      {"KEY_HAVEITEM18B", 2, "ItemManager.haveItem18b"}, {"KEY_PANEL1B", 3, "ItemManager.Panel1_In[1]"},
      {"KEY_DAIZAOKE", 0, "ItemManager.daizaoke_In"},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.store().setInt(c.key, c.stored);
    f.engine().loadSceneNow("GameScene");
    // Asked before any frame runs, so the value was already turned into 0 while loading, not by
    // the write.
    EXPECT_EQ(f.console(std::string("get ") + c.field), "0\n") << c.key;
    f.frames(1);
    // The default -99 tells a missing entry from one written as 0.
    EXPECT_EQ(f.store().getInt(c.key, -99), 0) << c.key;
  }
}

TEST(Progress, Panel2ElementsRoundTripUnderTheirOwnKeys) {
  GameFixture f("GameScene");
  // The first element differs from the other two, so storing it under a neighbour's key shows.
  f.component<ItemManager>("ItemManager").Panel2_In = {0, 1, 1};
  f.frames(1);
  EXPECT_EQ(f.store().getInt("KEY_PANEL2A", -1), 0);
  EXPECT_EQ(f.store().getInt("KEY_PANEL2B", -1), 1);
  EXPECT_EQ(f.store().getInt("KEY_PANEL2C", -1), 1);
  EXPECT_EQ(f.store().getInt("KEY_PANEL1B", -1), 0);

  f.engine().loadSceneNow("GameScene");
  const ItemManager& im = f.component<ItemManager>("ItemManager");
  EXPECT_EQ(im.Panel2_In, (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(im.Panel1_In, (std::vector<int32_t>{0, 0, 0}));
}

// Each controller's clear touches its own entries only, and neither the view,
// the selection, the back blocker nor the title's entry.
TEST(Progress, AllClearsOnlyItsOwnersEntries) {
  const std::vector<std::string> keys = progressKeys();
  struct Case {
    const char* handler;
    bool clearsMoveKeys;
  };
  for (const Case& c : {Case{"ItemManager.All", false}, Case{"MoveManager.All", true}}) {
    GameFixture f;
    // Everything starts as done, so an entry that reads 0 afterwards can only have been cleared.
    for (const std::string& key : keys) f.store().setInt(key, 1);
    f.store().setInt("KEY_DATE2", 1);
    f.engine().loadSceneNow("GameScene");
    MoveManager& mm = f.component<MoveManager>("MoveManager");
    ItemManager& im = f.component<ItemManager>("ItemManager");
    im.item_Flame_Set = 3;
    im.NoBack_In = 1;
    mm.wallNo = "DESK";
    mm.Display();

    f.console(std::string("call ") + c.handler);
    // The store is checked after a frame, when the controllers have written their fields back.
    f.frames(1);
    for (const std::string& key : keys) {
      // An entry is cleared when its kind matches the handler's. For MoveManager.All, KEY_HASIGO
      // gives true == true and becomes 0, while KEY_TAMA gives false == true and stays 1; for
      // ItemManager.All it is the other way round.
      const bool cleared = isMoveKey(key) == c.clearsMoveKeys;
      EXPECT_EQ(f.store().getInt(key, -1), cleared ? 0 : 1) << c.handler << " " << key;
    }
    EXPECT_EQ(f.store().getInt("KEY_DATE2", -1), 1);
    EXPECT_EQ(im.item_Flame_Set, 3);
    EXPECT_EQ(im.NoBack_In, 1);
    EXPECT_EQ(mm.wallNo, "DESK");
    EXPECT_EQ(f.engine().find("ViewCanvas").localPosition(), (fe::Vec3{-11200, 716, 0}));
  }
}

}  // namespace
