// Inventory: spent marks, stage icons, pickups and the selection frame.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "items_test_support.h"

namespace {

using fe::test::ItemsFixture;
using game::ItemManager;
using game::MoveManager;
using Given = std::function<void(ItemManager&, MoveManager&)>;

// GoogleTest builds a new object of this class for each TEST_F. Tests that run through a table of
// cases within one object call restart() themselves to begin each case from a new game.
class InventoryTest : public ::testing::Test, public ItemsFixture {
 protected:
  fe::ObjectRef icon(int slot) { return object("Item" + std::to_string(slot) + "_Icon"); }
  // Slots are numbered from 1 to 10 and the table from 0, hence the slot - 1. The slot is not
  // checked, so a number outside that range would read past the table.
  const std::vector<const fe::Sprite*>& pictures(int slot) {
    ItemManager& im = items();
    const std::vector<const fe::Sprite*>* all[] = {&im.item1, &im.item2, &im.item3, &im.item4, &im.item5,
                                                   &im.item6, &im.item7, &im.item8, &im.item9, &im.item10};
    return *all[slot - 1];
  }
  // Gives the position of the shown picture in the slot's own list. Entry 0 is the empty slot and
  // higher entries are its items: in slot 8, 1 is item 8, 2 and 3 are the halves 18a and 18b, 4 is
  // both halves, and 5 is item 28.
  int iconEntry(int slot) { return entryOf(icon(slot), pictures(slot)); }
  // Returns slot numbers as a set, so that one comparison catches a mark too many as well as a
  // missing one.
  std::set<int> marksShown() {
    std::set<int> s;
    for (int k = 1; k <= 10; ++k)
      if (items().Item_Kesi[static_cast<std::size_t>(k - 1)].activeSelf()) s.insert(k);
    return s;
  }
  fe::Vec3 frame() { return items().Item_Flame.localPosition(); }
};

TEST_F(InventoryTest, NewGameShowsEmptySlotsNoMarksAndTheParkedFrame) {
  // Icons and marks are redrawn by the frame update, so one frame has to pass before they can be
  // read.
  frames(1);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(iconEntry(k), 0) << "slot " << k;
  EXPECT_TRUE(marksShown().empty());
  // This is where the frame stands while item_Flame_Set is 0.
  EXPECT_EQ(frame(), (fe::Vec3{300, -252, 0}));
}

// One state of the game and all the marks it must show.
struct MarkCase {
  const char* name;
  Given setup;
  // The full set over the ten slots, not just the slot the case is about, so a side effect on
  // another slot fails too.
  std::set<int> shown;
};

// Several slots hold one item after another, and the later item's flag decides which clause
// counts. In slot 1, coin100_In or haveItem8 marks it until haveItem11 is set, after which
// coin100b_In does, and with haveItem21 held t11open marks it. The cases therefore often set a
// flag of an earlier stage along with a later item and expect no mark, to prove that the old
// clause no longer counts.
TEST_F(InventoryTest, SpentMarksFollowTheirClauses) {
  const std::vector<MarkCase> cases = {
      // Slot 1: the 100 coin while inserted or in the tray, or once the first machine paid out.
      {"100 coin inserted", [](ItemManager& i, MoveManager&) { i.coin100_In = 1; }, {1}},
      {"100 coin in the tray", [](ItemManager& i, MoveManager&) { i.coin100_In = 2; }, {1}},
      {"first prize taken marks both coins", [](ItemManager& i, MoveManager&) { i.haveItem8 = 1; }, {1, 6}},
      {"item 11 held: the machine's prize no longer marks slot 1",
       [](ItemManager& i, MoveManager&) { i.haveItem11 = 1, i.haveItem8 = 1; },
       {6}},
      {"item 11 in the second machine",
       [](ItemManager& i, MoveManager&) { i.haveItem11 = 1, i.coin100b_In = 1; },
       {1}},
      {"item 21 before item 11 uses the stage-1 clause",
       [](ItemManager& i, MoveManager&) { i.haveItem21 = 1, i.coin100_In = 1; },
       {1}},
      {"item 21 held, lock 11 shut",
       [](ItemManager& i, MoveManager&) { i.haveItem21 = 1, i.coin100b_In = 1; },
       {}},
      {"item 21 used by lock 11",
       [](ItemManager& i, MoveManager& m) { i.haveItem21 = 1, m.t11open = 1; },
       {1}},
      // Slot 2 follows tama_In until item 12 is held.
      {"item 2 placed", [](ItemManager& i, MoveManager&) { i.tama_In = 1; }, {2}},
      {"item 12 held, first orb not placed",
       [](ItemManager& i, MoveManager&) { i.haveItem12 = 1, i.tama_In = 1; },
       {}},
      {"first orb placed", [](ItemManager& i, MoveManager&) { i.haveItem12 = 1, i.Panel1_In[0] = 1; }, {2}},
      {"item 22 never marked",
       [](ItemManager& i, MoveManager&) { i.haveItem22 = 1, i.Panel1_In[0] = 1; },
       {}},
      // Slot 3.
      {"tatami opened", [](ItemManager& i, MoveManager&) { i.tama3_In = 1; }, {3}},
      {"key 13 used", [](ItemManager& i, MoveManager&) { i.haveItem13 = 1, i.key2_In = 1; }, {3}},
      {"item 23 held, second orb not placed",
       [](ItemManager& i, MoveManager&) { i.haveItem13 = 1, i.haveItem23 = 1, i.key2_In = 1; },
       {}},
      {"second orb placed", [](ItemManager& i, MoveManager&) { i.haveItem23 = 1, i.Panel1_In[1] = 1; }, {3}},
      // Slot 4: the box is spent once item 5 came out of it.
      {"item 5 taken", [](ItemManager& i, MoveManager&) { i.haveItem5 = 1; }, {4}},
      {"item 14 held after item 5",
       [](ItemManager& i, MoveManager&) { i.haveItem5 = 1, i.haveItem14 = 1; },
       {}},
      {"item 14 screwed in", [](ItemManager& i, MoveManager&) { i.haveItem14 = 1, i.nezi_In = 1; }, {4}},
      // Slot 5.
      {"key 5 used", [](ItemManager& i, MoveManager&) { i.key_In = 1; }, {5}},
      {"fire used on the second lantern",
       [](ItemManager& i, MoveManager&) { i.haveItem15 = 1, i.fire2_In = 1; },
       {5}},
      {"fire used on the first lantern only",
       [](ItemManager& i, MoveManager&) { i.haveItem15 = 1, i.fire_In = 1; },
       {}},
      {"empty bucket on the pedestal",
       [](ItemManager& i, MoveManager&) { i.haveItem25 = 1, i.daizaokekara_In = 1; },
       {5}},
      {"full bucket on the pedestal",
       [](ItemManager& i, MoveManager&) { i.haveItem25 = 1, i.daizaoke_In = 1; },
       {5}},
      {"bucket held, pedestal empty", [](ItemManager& i, MoveManager&) { i.haveItem25 = 1; }, {}},
      // Slot 6.
      {"10 coin in the tray", [](ItemManager& i, MoveManager&) { i.coin10_In = 2; }, {6}},
      {"item 16 held", [](ItemManager& i, MoveManager&) { i.haveItem16 = 1, i.coin10_In = 1; }, {}},
      // Slots 7, 8, 9: tokens in the sockets, or the socket lock open.
      {"token 1 in socket 3",
       [](ItemManager& i, MoveManager&) {
         // The index is the socket and the value the token in it, so this is token 1 in the third
         // socket. Slot 7 is marked by the token's number, wherever it sits.
         i.Coin_In = {0, 0, 1};
       },
       {7}},
      {"tokens 2 and 3",
       [](ItemManager& i, MoveManager&) {
         // Token 3 is in a socket, yet slot 9 is not marked, because haveItem19 is still 0. The
         // next case differs in that flag alone and gets both 8 and 9.
         i.Coin_In = {2, 3, 0};
       },
       {8}},
      {"token 3 counts once item 19 is held",
       [](ItemManager& i, MoveManager&) {
         // The commas chain two assignments into one statement; the second one fills the whole
         // array.
         i.haveItem19 = 1, i.Coin_In = {2, 3, 0};
       },
       {8, 9}},
      {"socket lock open", [](ItemManager&, MoveManager& m) { m.t8open = 1; }, {7, 8}},
      {"socket lock open with item 19",
       [](ItemManager& i, MoveManager& m) { i.haveItem19 = 1, m.t8open = 1; },
       {7, 8, 9}},
      {"cat on the pedestal",
       [](ItemManager& i, MoveManager&) { i.haveItem17 = 1, i.daizaneko_In = 1; },
       {7}},
      {"cat fed", [](ItemManager& i, MoveManager&) { i.haveItem17 = 1, i.tama8_In = 1; }, {7}},
      {"item 27 never marked",
       [](ItemManager& i, MoveManager&) { i.haveItem17 = 1, i.haveItem27 = 1, i.daizaneko_In = 1; },
       {}},
      {"18b alone is not in a socket",
       [](ItemManager& i, MoveManager&) {
         // Token 2 in a socket marks slot 8 in the cases above. Holding 18b moves the slot on to a
         // later stage, so the same token no longer counts.
         i.haveItem18b = 1, i.Coin_In = {2, 0, 0};
       },
       {}},
      {"bow shot with 18a",
       [](ItemManager& i, MoveManager& m) { i.haveItem18a = 1, i.haveItem23 = 1, m.t9open = 1; },
       {8}},
      {"bow shot counts through 18a only",
       [](ItemManager& i, MoveManager& m) { i.haveItem18b = 1, i.haveItem23 = 1, m.t9open = 1; },
       {}},
      {"item 28 used twice",
       [](ItemManager& i, MoveManager&) { i.haveItem28 = 1, i.tama10_In = 1, i.nezi2_In = 1; },
       {8}},
      {"item 28 used once", [](ItemManager& i, MoveManager&) { i.haveItem28 = 1, i.tama10_In = 1; }, {}},
      {"knob turned", [](ItemManager& i, MoveManager&) { i.tama5_In = 1; }, {9}},
      {"key 29 used", [](ItemManager& i, MoveManager&) { i.haveItem29 = 1, i.key3_In = 1; }, {9}},
      // Slot 10.
      {"lock 6 open", [](ItemManager&, MoveManager& m) { m.t6open = 1; }, {10}},
      {"item 20 held after lock 6",
       [](ItemManager& i, MoveManager& m) { i.haveItem20 = 1, m.t6open = 1; },
       {}},
      {"handle used", [](ItemManager& i, MoveManager&) { i.haveItem20 = 1, i.tama7_In = 1; }, {10}},
  };
  for (const MarkCase& c : cases) {
    // Flags stay set until a new game, so without this each case would also carry the clauses of
    // all cases before it.
    restart();
    c.setup(items(), moves());
    // The setup just writes flags; the marks follow on the next frame.
    frames(1);
    EXPECT_EQ(marksShown(), c.shown) << c.name;
  }
}

// Unlike the table above, the steps share one game. The mark must therefore be worked out from the
// current flags on each frame and not stay on once it has been shown.
TEST_F(InventoryTest, FirstMachineCoinMarkComesAndGoesWithTheCoin) {
  // The order matters: the third step takes the coin away after two steps with the mark showing,
  // so it must disappear, and the fourth brings it back through haveItem8 with coin100_In still 0.
  const struct {
    int32_t coin100;
    int32_t item8;
    bool shown;
  } steps[] = {{1, 0, true}, {2, 0, true}, {0, 0, false}, {0, 1, true}};
  for (const auto& s : steps) {
    items().coin100_In = s.coin100;
    items().haveItem8 = s.item8;
    frames(1);
    EXPECT_EQ(items().Item_Kesi[0].activeSelf(), s.shown)
        << "coin100_In " << s.coin100 << " item 8 " << s.item8;
  }
}

// One set of held items and the picture a slot must show for it.
struct IconCase {
  const char* name;
  Given setup;
  int slot;
  // A position in the slot's picture list, as iconEntry returns it.
  int entry;
};

// The highest stage held wins even when the stages below it were skipped: haveItem21 without
// haveItem11 still gives entry 3 in slot 1. Slot 4 also looks at tama_In, but just while
// haveItem14 is set: then 0 gives entry 2 and 1 gives entry 3, the picture that item 24 has as
// well. In slot 8 the two halves have a picture each, and a fourth entry stands for both together.
TEST_F(InventoryTest, IconsShowTheLatestStageHeld) {
  const std::vector<IconCase> cases = {
      {"item 1", [](ItemManager& i, MoveManager&) { i.haveItem1 = 1; }, 1, 1},
      {"items 1 and 11", [](ItemManager& i, MoveManager&) { i.haveItem1 = 1, i.haveItem11 = 1; }, 1, 2},
      {"item 11 alone", [](ItemManager& i, MoveManager&) { i.haveItem11 = 1; }, 1, 2},
      {"item 21 before item 11", [](ItemManager& i, MoveManager&) { i.haveItem21 = 1; }, 1, 3},
      {"items 1 and 21, not 11", [](ItemManager& i, MoveManager&) { i.haveItem1 = 1, i.haveItem21 = 1; }, 1,
       3},
      {"item 14", [](ItemManager& i, MoveManager&) { i.haveItem4 = 1, i.haveItem14 = 1; }, 4, 2},
      {"item 14 joined to item 2", [](ItemManager& i, MoveManager&) { i.haveItem14 = 1, i.tama_In = 1; }, 4,
       3},
      {"item 24", [](ItemManager& i, MoveManager&) { i.haveItem14 = 1, i.haveItem24 = 1; }, 4, 3},
      {"item 2 placed alone does not change slot 4",
       [](ItemManager& i, MoveManager&) { i.haveItem4 = 1, i.tama_In = 1; }, 4, 1},
      {"item 8", [](ItemManager& i, MoveManager&) { i.haveItem8 = 1; }, 8, 1},
      {"18a alone", [](ItemManager& i, MoveManager&) { i.haveItem18a = 1; }, 8, 2},
      {"18b alone", [](ItemManager& i, MoveManager&) { i.haveItem18b = 1; }, 8, 3},
      {"both halves",
       [](ItemManager& i, MoveManager&) { i.haveItem8 = 1, i.haveItem18a = 1, i.haveItem18b = 1; }, 8, 4},
      {"item 28 over 18b", [](ItemManager& i, MoveManager&) { i.haveItem18b = 1, i.haveItem28 = 1; }, 8, 5},
      {"item 30", [](ItemManager& i, MoveManager&) { i.haveItem10 = 1, i.haveItem20 = 1, i.haveItem30 = 1; },
       10, 3},
  };
  for (const IconCase& c : cases) {
    // Each case needs a new game, since a later stage left over from the case before would hide
    // the one under test.
    restart();
    c.setup(items(), moves());
    frames(1);
    EXPECT_EQ(iconEntry(c.slot), c.entry) << c.name;
  }
}

// When no rule picks a picture, the slot must keep the one it has. It must not fall back to
// another stage or go blank.
TEST_F(InventoryTest, SlotWithoutAFiringRuleKeepsItsPicture) {
  items().haveItem1 = 1;
  frames(1);
  ASSERT_EQ(iconEntry(4), 0);
  // Slot 1 has changed on the same frame, which proves that the icons were redrawn and that slot 4
  // stayed at 0 for lack of a rule.
  ASSERT_EQ(iconEntry(1), 1);
  // tama_In outside 0/1: slot 4's stage-2 rule picks no picture, the earlier steps do not fire.
  items().haveItem14 = 1;
  // The stage-2 rule knows the values 0 and 1, so 2 leaves it without a picture. haveItem4 and
  // haveItem24 are not set, so the other stages have nothing to show either.
  items().tama_In = 2;
  frames(1);
  EXPECT_EQ(iconEntry(4), 0);
}

// The first half changes just the icon. Whichever half comes second completes the pair, and that
// pickup opens the close-up by itself, without a tap on the slot.
TEST_F(InventoryTest, BowHalvesInEitherOrderOpenTheCloseUpOnTheSecond) {
  const struct {
    const char* first;
    const char* second;
    // The icon after one half depends on which half it is: 3 for 18b and 2 for 18a. After the
    // second half both orders end at 4.
    int firstEntry;
  } orders[] = {{"Push_Item18bGet", "Push_Item18aGet", 3}, {"Push_Item18aGet", "Push_Item18bGet", 2}};
  for (const auto& o : orders) {
    restart();
    frames(1);
    console(std::string("call ItemManager.") + o.first + "\nframes 1\n");
    EXPECT_EQ(entryOf(items().Item8_Icon, items().item8), o.firstEntry) << o.first;
    // The panel is still in its place off to the side, so the close-up has not opened.
    EXPECT_EQ(items().Item_Panel.localPosition(), (fe::Vec3{-500, 0, 0})) << o.first;
    console(std::string("call ItemManager.") + o.second + "\nframes 1\n");
    EXPECT_EQ(entryOf(items().Item8_Icon, items().item8), 4) << o.second;
    // The panel has moved to its open place, and the checks below make sure that the way back is
    // active and the close-up shows its own picture.
    EXPECT_EQ(items().Item_Panel.localPosition(), (fe::Vec3{0, 40, 0})) << o.second;
    EXPECT_TRUE(items().About_Item_Modori.activeSelf());
    EXPECT_EQ(closeUpEntry(), 18);
    // One sound for each half; opening the close-up adds none.
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"ItemGet", "ItemGet"}));
  }
}

// All pickups run in one game without a restart, so each is also tried with every earlier item of
// the table already held.
TEST_F(InventoryTest, EveryPickupTakesItsItemOnceAndOnlyItsItem) {
  const struct {
    const char* handler;
    // A pointer to member ties each handler name to the flag it must set, so one loop can read any
    // of them with items().*p.flag.
    int32_t ItemManager::*flag;
  } pickups[] = {
      {"Push_Item1Get", &ItemManager::haveItem1},     {"Push_Item2Get", &ItemManager::haveItem2},
      {"Push_Item3Get", &ItemManager::haveItem3},     {"Push_Item4Get", &ItemManager::haveItem4},
      {"Push_Item5Get", &ItemManager::haveItem5},     {"Push_Item6Get", &ItemManager::haveItem6},
      {"Push_Item7Get", &ItemManager::haveItem7},     {"Push_Item8Get", &ItemManager::haveItem8},
      {"Push_Item9Get", &ItemManager::haveItem9},     {"Push_Item10Get", &ItemManager::haveItem10},
      {"Push_Item11Get", &ItemManager::haveItem11},   {"Push_Item12Get", &ItemManager::haveItem12},
      {"Push_Item13Get", &ItemManager::haveItem13},   {"Push_Item14Get", &ItemManager::haveItem14},
      {"Push_Item15Get", &ItemManager::haveItem15},   {"Push_Item16Get", &ItemManager::haveItem16},
      {"Push_Item17Get", &ItemManager::haveItem17},   {"Push_Item18aGet", &ItemManager::haveItem18a},
      {"Push_Item18bGet", &ItemManager::haveItem18b}, {"Push_Item19Get", &ItemManager::haveItem19},
      {"Push_Item20Get", &ItemManager::haveItem20},   {"Push_Item21Get", &ItemManager::haveItem21},
      {"Push_Item22Get", &ItemManager::haveItem22},   {"Push_Item23Get", &ItemManager::haveItem23},
      {"Push_Item24Get", &ItemManager::haveItem24},   {"Push_Item25Get", &ItemManager::haveItem25},
      {"Push_Item26Get", &ItemManager::haveItem26},   {"Push_Item27Get", &ItemManager::haveItem27},
      {"Push_Item28Get", &ItemManager::haveItem28},   {"Push_Item29Get", &ItemManager::haveItem29},
      {"Push_Item30Get", &ItemManager::haveItem30},
  };
  // Counts the pickups made so far, which is also the sum all flags must have.
  int32_t held = 0;
  for (const auto& p : pickups) {
    console(std::string("call ItemManager.") + p.handler);
    EXPECT_EQ(items().*p.flag, 1) << p.handler;
    // Summing every flag finds a stray one without naming it: after the third pickup the total
    // must be 3, and a handler that set a second flag would bring it to 4.
    int32_t total = 0;
    for (const auto& q : pickups) total += items().*q.flag;
    // held is raised inside the check, which evaluates its arguments once, so this line must run
    // exactly once per pickup.
    EXPECT_EQ(total, ++held) << p.handler << " changed another flag";
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"ItemGet"}) << p.handler;
    // The second call must leave the flag at 1, not count up, and stay silent.
    console(std::string("call ItemManager.") + p.handler);
    EXPECT_EQ(items().*p.flag, 1) << p.handler;
    EXPECT_TRUE(takeSounds().empty()) << p.handler << " taken twice";
  }
}

// A tap on one slot, with the selection before and after it.
struct SelectCase {
  const char* name;
  Given held;
  // Written straight to item_Flame_Set, so a case can begin with a selection without tapping for
  // it first.
  int32_t selectedBefore;
  int tap;
  int32_t selectedAfter;
};

TEST_F(InventoryTest, TappingASlotSelectsItOnlyWhenItShowsAnItem) {
  // Slot 3 is filled through haveItem13 alone, so the test also covers a slot whose first item was
  // never taken.
  const Given slots2and3 = [](ItemManager& i, MoveManager&) { i.haveItem2 = 1, i.haveItem13 = 1; };
  const std::vector<SelectCase> cases = {
      {"filled slot", slots2and3, 0, 2, 2},
      {"empty slot with nothing selected", slots2and3, 0, 5, 0},
      {"empty slot keeps the selection", slots2and3, 2, 5, 2},
      {"same slot again keeps it", slots2and3, 2, 2, 2},
      {"another filled slot moves it", slots2and3, 2, 3, 3},
      {"stage 3 only", [](ItemManager& i, MoveManager&) { i.haveItem30 = 1; }, 0, 10, 10},
  };
  // Indexed by item_Flame_Set: 0 is the parked place, 1 to 5 the upper row at y -264, and 6 to 10
  // the lower row at y -339. Slot 8, for instance, is the middle of the lower row, (0, -339).
  const fe::Vec3 framePosition[] = {{300, -252, 0}, {-143, -264, 0}, {-72, -264, 0},  {0, -264, 0},
                                    {72, -264, 0},  {143, -264, 0},  {-143, -339, 0}, {-72, -339, 0},
                                    {0, -339, 0},   {72, -339, 0},   {143, -339, 0}};
  for (const SelectCase& c : cases) {
    restart();
    c.held(items(), moves());
    // The tap asks what the icon shows, so the held items must be drawn before the press.
    frames(1);
    // Set after the frame has run, so the selection frame itself has not followed yet. Even a tap
    // on an empty slot must then move it to the selection that was kept.
    items().item_Flame_Set = c.selectedBefore;
    console("press Item" + std::to_string(c.tap) + "_Icon");
    EXPECT_EQ(items().item_Flame_Set, c.selectedAfter) << c.name;
    // The frame moves with the tap, before the next frame.
    EXPECT_EQ(items().Item_Flame.localPosition(), framePosition[c.selectedAfter]) << c.name;
  }
}

// A flag set since the last redraw does not make the slot selectable, so the two can disagree for
// up to one frame.
TEST_F(InventoryTest, SelectionTestsThePictureNotTheFlag) {
  frames(1);
  items().haveItem6 = 1;  // icon not redrawn yet
  // Called directly, with no frame in between, so slot 6 still shows its empty picture and the
  // selection stays 0.
  fe::test::callHandler(items(), "PushItem6sentaku");
  EXPECT_EQ(items().item_Flame_Set, 0);
  // The redraw puts item 6 into the icon, and the same call now succeeds.
  frames(1);
  fe::test::callHandler(items(), "PushItem6sentaku");
  EXPECT_EQ(items().item_Flame_Set, 6);
}

// Values outside 0 to 10 have no place of their own. The frame must then stay where it last stood,
// which here is slot 7, and not go back to the parked place.
TEST_F(InventoryTest, FrameStaysPutForASelectionOutOfRange) {
  items().haveItem7 = 1;
  frames(1);
  // Gives the frame a place other than the parked one, so staying put can be told from parking.
  fe::test::callHandler(items(), "PushItem7sentaku");
  items().item_Flame_Set = 11;
  frames(1);
  EXPECT_EQ(frame(), (fe::Vec3{-72, -339, 0}));
  // The lower side of the range, tried without a valid selection in between, so the place of slot
  // 7 has to survive both values.
  items().item_Flame_Set = -1;
  frames(1);
  EXPECT_EQ(frame(), (fe::Vec3{-72, -339, 0}));
}

// Plays one slot through two stages by script alone: take item 1, take item 11, select the slot,
// then try item 1 again.
TEST_F(InventoryTest, ConsoleReachesPickupsIconsAndSelection) {
  frames(1);
  // The second `sprite` line names the list as item1 without ItemManager in front, and both
  // spellings have to reach the same list.
  const std::string out = console(
      "call ItemManager.Push_Item1Get\n"
      "sounds\n"
      "frames 1\n"
      "sprite ItemManager.Item1_Icon ItemManager.item1\n"
      "call ItemManager.Push_Item11Get\n"
      "sounds\n"
      "frames 1\n"
      "sprite ItemManager.Item1_Icon item1\n"
      "press Item1_Icon\n"
      "get ItemManager.item_Flame_Set\n"
      "obj ItemManager.Item_Flame\n"
      "call ItemManager.Push_Item1Get\n"
      "sounds\n");
  // Read in script order: a pickup sound and entry 1, a second pickup sound and entry 2, the
  // selection 1, the frame at slot 1's place, and "-" because taking item 1 again plays nothing.
  EXPECT_EQ(out, "ItemGet\n1\nItemGet\n2\n1\nactive=1 pos=-143,-264,0 alpha=1\n-\n");
  // The stored flags are reachable by name once their table lists them.
  if (ItemManager::type().field("haveItem1")) {
    // `get` ends its output with a line break, which is part of the comparison.
    EXPECT_EQ(console("get ItemManager.haveItem1"), "1\n");
  }
}

}  // namespace
