// The item close-up: which picture opens for the selected slot, the taps on
// the picture (box, item 5, joining items 2 and 14) and closing.
#include <gtest/gtest.h>

#include <functional>

#include "items_test_support.h"

namespace {

using fe::test::ItemsFixture;
using game::ItemManager;
using Given = std::function<void(ItemManager&)>;
using Sounds = std::vector<std::string>;

// Checks the item close-up by setting an ItemManager's held flags and selected slot, pressing its
// buttons, and reading back the picture, the panel and the sounds. The panel counts as open at (0,
// 40, 0) and as closed at (-500, 0, 0). Opening picks the picture from item_Flame_Set and the held
// flags, while a tap acts on the picture already shown, so the two are tested by separate tables.
// Tests that need one particular picture set its sprite directly.
class CloseUpTest : public ::testing::Test, public ItemsFixture {
 protected:
  bool open() { return items().Item_Panel.localPosition() == fe::Vec3{0, 40, 0}; }
  // Sets the picture without opening the panel, so a tap can be tested whatever the slot and the
  // held flags would have opened.
  void show(std::size_t entry) { items().About_Item.setSprite(items().about_Item[entry]); }
};

struct OpenCase {
  const char* name;
  // Sets flags on the manager after the restart. It only turns flags on and relies on the restart
  // to clear those of the row before.
  Given held;
  int32_t slot;
  int entry;  // picture shown after opening
};

// Where several rules fit, one wins: with haveItem4, haveItem14 and tama6_In all set, slot 4 opens
// picture 14, not 4 or 39. In slot 8 both halves give 18, while one half gives 36 or 37.
TEST_F(CloseUpTest, OpensOnTheSelectedSlotsLatestRule) {
  constexpr int kShownBefore = 31;  // a picture no rule sets
  const std::vector<OpenCase> cases = {
      {"both bow halves", [](ItemManager& i) { i.haveItem18a = 1, i.haveItem18b = 1; }, 8, 18},
      {"18b alone", [](ItemManager& i) { i.haveItem18b = 1; }, 8, 36},
      {"18a alone with item 8", [](ItemManager& i) { i.haveItem8 = 1, i.haveItem18a = 1; }, 8, 37},
      {"item 28 over the halves", [](ItemManager& i) { i.haveItem18a = 1, i.haveItem28 = 1; }, 8, 28},
      {"bucket", [](ItemManager& i) { i.haveItem25 = 1; }, 5, 25},
      {"bucket filled", [](ItemManager& i) { i.haveItem25 = 1, i.water_In = 1; }, 5, 35},
      {"closed box", [](ItemManager& i) { i.haveItem4 = 1; }, 4, 4},
      {"box opened", [](ItemManager& i) { i.haveItem4 = 1, i.tama6_In = 1; }, 4, 39},
      {"item 14", [](ItemManager& i) { i.haveItem4 = 1, i.haveItem14 = 1, i.tama6_In = 1; }, 4, 14},
      {"item 14 joined to item 2", [](ItemManager& i) { i.haveItem14 = 1, i.tama_In = 1; }, 4, 24},
      {"item 21 before item 11", [](ItemManager& i) { i.haveItem1 = 1, i.haveItem21 = 1; }, 1, 21},
      {"items 1 and 11", [](ItemManager& i) { i.haveItem1 = 1, i.haveItem11 = 1; }, 1, 11},
      {"item 30", [](ItemManager& i) { i.haveItem20 = 1, i.haveItem30 = 1; }, 10, 30},
      {"held item in another slot", [](ItemManager& i) { i.haveItem1 = 1; }, 2, kShownBefore},
      {"nothing selected", [](ItemManager& i) { i.haveItem1 = 1; }, 0, kShownBefore},
  };
  for (const OpenCase& c : cases) {
    // Without a fresh game, haveItem18a from the first row would still be set in "18b alone",
    // which expects 36 and not 18.
    restart();
    c.held(items());
    // The last two rows expect this picture to be still there, which shows that opening leaves the
    // sprite alone when no rule fits the slot.
    items().About_Item.setSprite(items().about_Item[kShownBefore]);
    items().item_Flame_Set = c.slot;
    console("press About_Item_Look");
    EXPECT_EQ(closeUpEntry(), c.entry) << c.name;
    EXPECT_EQ(items().Item_Panel.localPosition(), (fe::Vec3{0, 40, 0})) << c.name;
    // The return button must appear even when no rule picked a picture; otherwise the panel would
    // be open with no way back.
    EXPECT_TRUE(items().About_Item_Modori.activeSelf()) << c.name;
  }
}

TEST_F(CloseUpTest, ReopeningWithNothingSelectedShowsTheLastPicture) {
  items().haveItem12 = 1;
  items().item_Flame_Set = 2;
  items().Push_About_Item();
  items().Push_About_Item_End();
  // Without this check the later open() could pass on a panel that had never closed.
  ASSERT_FALSE(open());
  items().item_Flame_Set = 0;
  items().Push_About_Item();
  EXPECT_TRUE(open());
  EXPECT_EQ(closeUpEntry(), 12);
}

struct TapCase {
  const char* name;
  std::size_t shown;
  int32_t slot;
  Given held;
  int after;
  int32_t tama;
  // haveItem5 after the tap, so it is also 1 in the row where the item was held beforehand.
  int32_t item5;
  Sounds sounds;
};

// The shown picture decides first, then the slot. Picture 2 joins in slot 4 only with haveItem14
// set, while picture 14 joins in slot 2 with no held flag set at all. Picture 38 leads to 5 either
// way, but plays ItemGet only when item 5 is new.
TEST_F(CloseUpTest, TapOnThePictureTakesTheFirstCaseThatApplies) {
  const Given none = [](ItemManager&) {};
  const Given item14 = [](ItemManager& i) { i.haveItem14 = 1; };
  const std::vector<TapCase> cases = {
      {"box opened: second picture", 39, 4, none, 38, 0, 0, {"Ki_Oto"}},
      {"box second picture: item 5", 38, 4, none, 5, 0, 1, {"ItemGet"}},
      {"item 5 already held", 38, 0, [](ItemManager& i) { i.haveItem5 = 1; }, 5, 0, 1, {}},
      {"item 2 shown, slot 4 with item 14", 2, 4, item14, 24, 1, 0, {"ItemGet"}},
      {"item 2 shown, slot 4 without item 14", 2, 4, none, 2, 0, 0, {}},
      {"item 14 shown, slot 2", 14, 2, none, 24, 1, 0, {"ItemGet"}},
      {"item 14 shown, slot 3", 14, 3, item14, 14, 0, 0, {}},
      {"joined picture", 24, 4, item14, 24, 0, 0, {}},
  };
  for (const TapCase& c : cases) {
    restart();
    c.held(items());
    items().About_Item.setSprite(items().about_Item[c.shown]);
    items().item_Flame_Set = c.slot;
    console("press About_Item");
    EXPECT_EQ(closeUpEntry(), c.after) << c.name;
    EXPECT_EQ(items().tama_In, c.tama) << c.name;
    EXPECT_EQ(items().haveItem5, c.item5) << c.name;
    EXPECT_EQ(items().item_Flame_Set, c.slot) << c.name << ": the selection stays";
    EXPECT_EQ(takeSounds(), c.sounds) << c.name;
  }
}

TEST_F(CloseUpTest, JoiningShowsOnTheSlotsFromTheNextFrame) {
  items().haveItem2 = 1;
  items().haveItem14 = 1;
  // This frame comes before the join, so the slots have already been updated once with items 2 and
  // 14 still separate.
  frames(1);
  show(2);
  items().item_Flame_Set = 4;
  items().Push_About_Item_Change();
  frames(1);
  EXPECT_EQ(entryOf(items().Item4_Icon, items().item4), 3);
  EXPECT_TRUE(items().Item_Kesi[1].activeSelf());
}

// With tama6_In set and item 14 not held, slot 4 opens on picture 39 in both rounds, even though
// the first round ended on picture 5.
TEST_F(CloseUpTest, BoxTappedThroughTwiceGivesItem5Once) {
  items().haveItem4 = 1;
  items().tama6_In = 1;
  items().item_Flame_Set = 4;
  frames(1);
  for (int round = 0; round < 2; ++round) {
    console("press About_Item_Look");
    EXPECT_EQ(closeUpEntry(), 39) << "round " << round;
    console("press About_Item\npress About_Item");
    EXPECT_EQ(closeUpEntry(), 5) << "round " << round;
    console("press About_Item_Modori\nframes 1");
    EXPECT_FALSE(open());
  }
  EXPECT_EQ(items().haveItem5, 1);
  // Four taps make three sounds: each round plays Ki_Oto going from 39 to 38, but the step from 38
  // to 5 plays ItemGet only in the first round.
  EXPECT_EQ(takeSounds(), (Sounds{"Ki_Oto", "ItemGet", "Ki_Oto"}));
}

// Only 0 lets the panel close. The -1 row makes sure that a negative value holds it open as well,
// so a test for greater than zero would fail here.
TEST_F(CloseUpTest, ReturnButtonClosesUnlessHeld) {
  const struct {
    int32_t noBack;
    bool staysOpen;
  } cases[] = {{0, false}, {1, true}, {-1, true}};
  for (const auto& c : cases) {
    restart();
    items().haveItem3 = 1;
    items().item_Flame_Set = 3;
    items().Push_About_Item();
    // Set after opening, so that only the return press meets the flag.
    items().NoBack_In = c.noBack;
    console("press About_Item_Modori");
    EXPECT_EQ(items().Item_Panel.localPosition(), c.staysOpen ? (fe::Vec3{0, 40, 0}) : (fe::Vec3{-500, 0, 0}))
        << "NoBack_In " << c.noBack;
    EXPECT_EQ(items().About_Item_Modori.activeSelf(), c.staysOpen) << "NoBack_In " << c.noBack;
    EXPECT_EQ(closeUpEntry(), 3) << "closing keeps the picture";
  }
}

TEST_F(CloseUpTest, ClosedPanelLiesOutsideItsClipAndOpenPanelOverTheView) {
  frames(1);
  EXPECT_FALSE(engine().onScreen(*object("Item_Panel").get()));
  // No slot is selected and no item is held, so this checks only where the panel lies.
  items().openCloseUp(7);
  EXPECT_TRUE(engine().onScreen(*object("Item_Panel").get()));
  EXPECT_EQ(object("About_Item").get()->worldPosition().y, 260.f);
}

}  // namespace
