// A slot shows only its latest stage, so each stage's item is found only after
// the stage before it has had its last use. The committed playthrough shows
// the order; the gates below keep it for any other order of play, and the
// two slots whose order the rules cannot force draw what they still act as.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/ItemManager.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
const fs::path kScripts = fs::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts";

// Each later stage and the progress that records the uses of the stage before.
struct StageOrder {
  int slot;
  const char* item;
  std::vector<const char*> waitsFor;
};
const std::vector<StageOrder> kOrder = {
    {1, "ItemManager.haveItem11", {"ItemManager.haveItem8"}},  // 100 yen spent on the red machine's tile
    {1, "ItemManager.haveItem21", {"ItemManager.tama4_In"}},   // gold token turned the back door's screw
    {2, "ItemManager.haveItem12", {"ItemManager.tama6_In", "ItemManager.tama9_In", "ItemManager.nezi_In"}},
    {2, "ItemManager.haveItem22", {"ItemManager.Panel1_In[0]"}},
    {3, "ItemManager.haveItem13", {"ItemManager.tama2_In", "ItemManager.tama3_In"}},
    {3, "ItemManager.haveItem23", {"ItemManager.key2_In"}},
    {4, "ItemManager.haveItem14", {"ItemManager.haveItem5"}},
    {5, "ItemManager.haveItem15", {"ItemManager.key_In"}},
    {5, "ItemManager.haveItem25", {"ItemManager.fire_In", "ItemManager.fire2_In"}},
    {6, "ItemManager.haveItem16", {"ItemManager.haveItem8"}},
    {7, "ItemManager.haveItem17", {"MoveManager.t8open"}},
    {7, "ItemManager.haveItem27", {"ItemManager.daizaneko_In", "ItemManager.tama8_In"}},
    {8, "ItemManager.haveItem18a", {"MoveManager.t8open"}},
    {8, "ItemManager.haveItem18b", {"MoveManager.t8open"}},
    {8, "ItemManager.haveItem28", {"ItemManager.haveItem23", "MoveManager.t9open"}},
    {9, "ItemManager.haveItem19", {"ItemManager.tama5_In"}},
    {9, "ItemManager.haveItem29", {"MoveManager.t8open"}},
    {10, "ItemManager.haveItem20", {"MoveManager.t6open"}},
    {10, "ItemManager.haveItem30", {"ItemManager.tama7_In"}},
};

TEST(StageOrder, ThePlaythroughFindsEachStageAfterTheLastUseOfTheStageBefore) {
  fe::test::GameFixture f;
  std::ostringstream out;
  fe::Console console(f.game, out);
  std::ifstream in(kScripts / "playthrough.console");
  ASSERT_TRUE(in);
  std::map<std::string, bool> taken;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    console.execute(line);
    if (f.engine().sceneName() != "GameScene") continue;
    for (const StageOrder& s : kOrder) {
      if (taken[s.item] || console.valueOf(s.item) != "1") continue;
      taken[s.item] = true;
      for (const char* use : s.waitsFor)
        EXPECT_EQ(console.valueOf(use), "1")
            << "line " << n << ": slot " << s.slot << "'s " << s.item << " is found before " << use;
    }
  }
  for (const StageOrder& s : kOrder) EXPECT_TRUE(taken[s.item]) << s.item << " is found in the playthrough";
}

// The blue float rises in the jar; the jar can be poured into only in the
// lamplight, and the lamp needs the knob from under the drawer lid, the bit's
// last use. So the float, which hides the bit in slot 2, comes after it.
TEST(StageOrder, TheJarTakesWaterOnlyInLamplightSoTheFloatComesAfterTheBitsLastUse) {
  fe::test::GameFixture f("GameScene");
  auto& im = f.component<game::ItemManager>("ItemManager");
  auto reachable = [&](const char* name) { return f.engine().find(name).get()->activeInHierarchy(); };
  im.haveItem25 = 1, im.water_In = 1;  // a full bucket at hand
  f.frames(1);
  EXPECT_FALSE(reachable("Hot_ATubo_ari")) << "the jar is dark before the lamp";
  EXPECT_FALSE(reachable("Item12_Ari"));
  im.tama9_In = 1, im.haveItem9 = 1, im.tama5_In = 1;  // lid slid, knob taken and used on the lamp
  f.frames(1);
  ASSERT_TRUE(reachable("Hot_ATubo_ari"));
  im.item_Flame_Set = 5;
  f.engine().press(*f.engine().find("Hot_ATubo_ari").get());
  f.frames(1);
  EXPECT_TRUE(reachable("Item12_Ari")) << "the float rises in the lamplit jar";
}

// The lighter's two uses and the bow set's two uses come in either order, and
// no picture follows the lit wick or the targets: the later stage's picture
// shows what the slot still acts as.
TEST(StageOrder, SlotsWithoutAForcedOrderDrawWhatTheyStillActAs) {
  fe::test::GameFixture f("GameScene");
  auto& im = f.component<game::ItemManager>("ItemManager");
  struct Case {
    const std::vector<const fe::Sprite*>& pictures;
    std::size_t entry;
    const char* names;
  };
  for (const Case& c : {Case{im.item5, 3, "lighter"}, Case{im.item8, 5, "bow"}}) {
    ASSERT_GT(c.pictures.size(), c.entry);
    std::string text;
    for (const fe::Shape& s : c.pictures[c.entry]->shapes) text += s.text + " ";
    EXPECT_NE(text.find(c.names), std::string::npos) << c.pictures[c.entry]->name << ": " << text;
  }
}

}  // namespace
