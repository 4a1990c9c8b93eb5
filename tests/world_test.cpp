// Pictures in the views that follow progress: pickup spots, world objects,
// return tray, set spots, coin sockets and the pedestal.
#include <gtest/gtest.h>

#include <functional>

#include "items_test_support.h"

namespace {

using fe::test::ItemsFixture;
using game::ItemManager;
using Given = std::function<void(ItemManager&)>;

// The tests write flags straight into the ItemManager, or press a button that does, and run a
// frame before they ask shown() what the view made of it.
class WorldTest : public ::testing::Test, public ItemsFixture {};

// The flag is a pointer to member, so one loop can set a different field for each row.
// shownWhileHeld turns both checks round: false means visible until taken, true means hidden until
// the flag is 1.
struct SpotCase {
  const char* object;
  int32_t ItemManager::*flag;
  bool shownWhileHeld;
};

// Several spots may hang on one flag: Item15_Ari, Item15_Ari2 and Item15_Ari3 each get a row, and
// all must appear with haveItem15.
TEST_F(WorldTest, PickupSpotsHideOnceTakenExceptItems14And15WhichAppear) {
  const SpotCase cases[] = {
      {"Item1_Ari", &ItemManager::haveItem1, false},     {"Item9_Ari", &ItemManager::haveItem9, false},
      {"Item14_Ari", &ItemManager::haveItem14, true},    {"Item15_Ari", &ItemManager::haveItem15, true},
      {"Item15_Ari2", &ItemManager::haveItem15, true},   {"Item15_Ari3", &ItemManager::haveItem15, true},
      {"Item18a_Ari", &ItemManager::haveItem18a, false}, {"Item18a_Ari2", &ItemManager::haveItem18a, false},
      {"Item18b_Ari", &ItemManager::haveItem18b, false}, {"Item23_Ari", &ItemManager::haveItem23, false},
      {"Item23_Ari2", &ItemManager::haveItem23, false},  {"Item23_Ari3", &ItemManager::haveItem23, false},
      {"Item30_Ari", &ItemManager::haveItem30, false},
  };
  for (const SpotCase& c : cases) {
    // Rows share flags, so each needs a fresh start: the haveItem15 left at 1 by Item15_Ari would
    // make the "before" check of Item15_Ari2 fail.
    restart();
    frames(1);
    EXPECT_EQ(shown(c.object), !c.shownWhileHeld) << c.object << " before";
    items().*c.flag = 1;
    frames(1);
    EXPECT_EQ(shown(c.object), c.shownWhileHeld) << c.object << " held";
  }
}

// The two halves have separate flags, so haveItem18b = 1 hides its own spot while haveItem18a is
// still 0 and its spot stays.
TEST_F(WorldTest, TakingTheOtherHalfLeavesASpotAlone) {
  items().haveItem18b = 1;
  frames(1);
  EXPECT_TRUE(shown("Item18a_Ari"));
  EXPECT_FALSE(shown("Item18b_Ari"));
}

// Objects in neither list are not checked, and an empty list claims nothing, so a row names just
// the objects its rule is about.
struct WorldCase {
  const char* name;
  Given setup;
  std::vector<const char*> shownObjects;
  std::vector<const char*> hiddenObjects;
};

TEST_F(WorldTest, WorldObjectsFollowTheirFlags) {
  const std::vector<WorldCase> cases = {
      {"nothing done",
       [](ItemManager&) {},
       {},
       {"Rakugaki_Go", "Fire_Go", "FireHiki_Go3", "Panel1_Go1", "Panel1Hiki_Go3", "DaizaOkeHiki_Go",
        "Hutazure", "Gatya_Out_Go1", "Set_Go_1"}},
      {"first orb only",
       [](ItemManager& i) {
         i.Panel1_In = {1, 0, 0};
       },
       {"Panel1_Go1", "Panel1Hiki_Go1"},
       {"Panel1_Go2", "Panel1Hiki_Go2", "Panel1_Go3", "Panel1Hiki_Go3"}},
      {"both orbs show the third pair",
       [](ItemManager& i) {
         // The third element stays 0 here and the third pair still shows: it follows from the
         // first two elements both being 1.
         i.Panel1_In = {1, 1, 0};
       },
       {"Panel1_Go1", "Panel1Hiki_Go1", "Panel1_Go2", "Panel1Hiki_Go2", "Panel1_Go3", "Panel1Hiki_Go3"},
       {}},
      {"third orb flag is not read",
       [](ItemManager& i) {
         // The counterpart of the row above: a 1 in the third element alone brings up none of the
         // three.
         i.Panel1_In = {0, 0, 1};
       },
       {},
       {"Panel1_Go1", "Panel1_Go2", "Panel1_Go3"}},
      {"second panel row elementwise",
       [](ItemManager& i) {
         // Unlike the first panel row, each element drives its own pair. Under the first row's
         // rule the third pair would be hidden here, because the first element is 0.
         i.Panel2_In = {0, 1, 1};
       },
       {"Panel2_Go2", "Panel2Hiki_Go2", "Panel2_Go3", "Panel2Hiki_Go3"},
       {"Panel2_Go1", "Panel2Hiki_Go1"}},
      {"fire with its three companions",
       [](ItemManager& i) { i.fire_In = 1; },
       {"Fire_Go", "FireHiki_Go", "FireHiki_Go2", "FireHiki_Go3"},
       {"Fire2_Go"}},
      {"knob and all its companions",
       [](ItemManager& i) { i.tama5_In = 1; },
       {"Tama5_Go", "Tama5Hiki_Go", "Tama5Hiki2_Go1", "Tama5Hiki2_Go3", "Tama5Hiki2_Go5"},
       {}},
      {"only 1 counts as done",
       [](ItemManager& i) { i.rakugaki_In = 2, i.tama8_In = -1; },
       {},
       {"Rakugaki_Go", "Tama8_Go", "Tama8Hiki2_Go"}},
      {"empty bucket on the pedestal",
       [](ItemManager& i) { i.daizaokekara_In = 1; },
       {"DaizaOkekara_Go", "DaizaOkeHiki_Go"},
       {"DaizaOke_Go", "DaizaNeko_Go"}},
      {"full bucket keeps the companion",
       [](ItemManager& i) { i.daizaoke_In = 1; },
       {"DaizaOke_Go", "DaizaOkeHiki_Go"},
       {"DaizaOkekara_Go"}},
      {"cat on the pedestal",
       [](ItemManager& i) { i.daizaneko_In = 1; },
       {"DaizaNeko_Go", "DaizaNekoHiki_Go"},
       {"DaizaOkeHiki_Go"}},
      {"lid opened", [](ItemManager& i) { i.tama9_In = 1; }, {"Hutazure", "Item9_Ari"}, {}},
      {"lid opened, item 9 taken", [](ItemManager& i) { i.tama9_In = 1, i.haveItem9 = 1; }, {}, {"Hutazure"}},
      {"100 coin handed back",
       [](ItemManager& i) { i.coin100_In = 2, i.coin10_In = 1; },
       {"Gatya_Out_Go1"},
       {"Gatya_Out_Go2"}},
      {"10 coin handed back", [](ItemManager& i) { i.coin10_In = 2; }, {"Gatya_Out_Go2"}, {"Gatya_Out_Go1"}},
      {"set spots filled",
       [](ItemManager& i) { i.Set_In = {0, 3, 0, 0, 0, 1}; },
       {"Set_Go_2", "Set_Go_6"},
       {"Set_Go_1", "Set_Go_3", "Set_Go_4", "Set_Go_5"}},
  };
  for (const WorldCase& c : cases) {
    restart();
    // The setup must come after restart(), which would otherwise undo the flags it sets.
    c.setup(items());
    frames(1);
    for (const char* o : c.shownObjects) EXPECT_TRUE(shown(o)) << c.name << ": " << o;
    for (const char* o : c.hiddenObjects) EXPECT_FALSE(shown(o)) << c.name << ": " << o;
  }
}

TEST_F(WorldTest, PedestalMissHidesTheBucketAgain) {
  items().daizaokekara_In = 1;
  frames(1);
  // An ASSERT, because the hidden checks below prove nothing unless the companion was up first.
  ASSERT_TRUE(shown("DaizaOkeHiki_Go"));
  items().daizaokekara_In = 0;
  frames(1);
  EXPECT_FALSE(shown("DaizaOkekara_Go"));
  EXPECT_FALSE(shown("DaizaOkeHiki_Go"));
}

TEST_F(WorldTest, EveryFrameSetsThePicturesAgain) {
  frames(1);
  // Both objects are put in the state their flags contradict, with no flag changed. One frame must
  // put them right, so a view that only reacted to flag changes would fail here.
  object("Tama_Go").setActive(true);
  object("Item1_Ari").setActive(false);
  frames(1);
  EXPECT_FALSE(shown("Tama_Go"));
  EXPECT_TRUE(shown("Item1_Ari"));
}

TEST_F(WorldTest, SocketPicturesShowTheirContentAndIgnoreOtherValues) {
  ItemManager& im = items();
  // Each socket has its own sprite list, and the content is the index into it: 2 in the second
  // socket means entry 2 of Coin_Sp2.
  im.Coin_In = {0, 2, 3};
  frames(1);
  EXPECT_EQ(entryOf(im.Coin_Go[0], im.Coin_Sp1), 0);
  EXPECT_EQ(entryOf(im.Coin_Go[1], im.Coin_Sp2), 2);
  EXPECT_EQ(entryOf(im.Coin_Go[2], im.Coin_Sp3), 3);
  // The first socket gets a valid 1 to show that the frame does update pictures. The others get 4
  // and -1 and must keep entries 2 and 3; as neither is 0, a fall back to the first entry would be
  // noticed.
  im.Coin_In = {1, 4, -1};
  frames(1);
  EXPECT_EQ(entryOf(im.Coin_Go[0], im.Coin_Sp1), 1);
  EXPECT_EQ(entryOf(im.Coin_Go[1], im.Coin_Sp2), 2) << "content 4 leaves the picture";
  EXPECT_EQ(entryOf(im.Coin_Go[2], im.Coin_Sp3), 3) << "content -1 leaves the picture";
}

TEST_F(WorldTest, PickupSpotButtonsTakeTheirItem) {
  frames(1);
  const struct {
    const char* button;
    int32_t ItemManager::*flag;
  } spots[] = {{"Item1_Ari", &ItemManager::haveItem1},
               {"Item18a_Ari", &ItemManager::haveItem18a},
               {"Hot_Push_Item15Get", &ItemManager::haveItem15}};
  for (const auto& s : spots) {
    console(std::string("press ") + s.button);
    // Checked before the test runs another frame: the press itself has to set the flag, and the
    // pictures are looked at after the frame below.
    EXPECT_EQ(items().*s.flag, 1) << s.button;
  }
  frames(1);
  EXPECT_FALSE(shown("Item1_Ari"));
  // Pressing Hot_Push_Item15Get set haveItem15, and that flag makes this spot appear where
  // Item1_Ari disappears.
  EXPECT_TRUE(shown("Item15_Ari2"));
}

}  // namespace
