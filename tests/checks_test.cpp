// The unlock checks: each lock opened through the scene's buttons by the press
// that completes its panel's code (every key carries the lock's check after its
// own handler), checks whose conditions fail, the shared counter, and the two
// checks that open through a fade and a later step.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "puzzle_fixture.h"

namespace {

using fe::test::PuzzleFixture;
using game::ButtonPassManager;
using game::ItemManager;
using game::MoveManager;
using Setup = std::function<void(MoveManager&, ItemManager&, ButtonPassManager&)>;
using Strings = std::vector<std::string>;

// Opens the puzzle locks and watches the lock flags, the current view, the sounds and the steps
// still waiting to run. Panel keys leave a value in the one shared counter, bp.buttonNo, and a
// check that succeeds resets it to 0, sets its lock's flag and either changes the view or starts a
// timed sequence. One table of cases covers locks that open at once, and another covers checks
// that must change nothing. Separate tests cover a value passing between panels and the two locks
// that open over several seconds. Setup comes before the presses, because keys run their check as
// they are pressed.
Strings keys(const std::string& prefix, const std::vector<int>& numbers) {
  Strings out;
  for (int n : numbers) out.push_back(prefix + std::to_string(n));
  return out;
}

class CheckTest : public PuzzleFixture {
 protected:
  // Presses each button in turn, leaving time for pads to spring back.
  void pressAll(const Strings& objects) {
    for (const std::string& o : objects) {
      press(o);
      g.wait(0.25);
    }
  }
  // Builds the handler name from the number, so 4 calls AButton_Pass_Open4. This runs the check
  // without pressing a key, which leaves the counter exactly as the test set it.
  void check(int n) { callMove("AButton_Pass_Open" + std::to_string(n)); }
  void holdBowSet() {
    im.haveItem18a = 1;
    im.haveItem18b = 1;
    im.item_Flame_Set = 8;
  }
};

// An empty action rather than an empty std::function, because calling the latter would throw.
const Setup kNothing = [](MoveManager&, ItemManager&, ButtonPassManager&) {};

// ---- a panel's solution opens its lock ----

struct Solution {
  const char* name;
  // The number that completes the handler name in check.
  int check;
  Setup setup;  // the check's other conditions
  Strings presses;        // through the scene's buttons; none: the check is called
  int32_t counterBefore;  // the value the code leaves for the check
  // A pointer to member lets one test body read a different lock flag for each row, as mm.*s.flag.
  int32_t MoveManager::*flag;
  const char* view;
  Strings sounds;  // of the completing press: the key's own first, then the check's
};
// GoogleTest prints a parameter through this operator, so a failing row is shown by its name
// instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Solution& s) { return os << s.name; }

class SolutionTest : public CheckTest, public ::testing::WithParamInterface<Solution> {};

TEST_P(SolutionTest, TheCompletingPressOpensTheLockAndShowsTheOpenedViewAfterTheDelay) {
  const Solution& s = GetParam();
  s.setup(mm, im, bp);
  std::size_t mark = 0;
  // Rows without presses need their own branch, since end() - 1 on an empty list is undefined.
  if (s.presses.empty()) {
    mark = soundMark();
    check(s.check);
  } else {
    pressAll(Strings(s.presses.begin(), s.presses.end() - 1));
    // A row with a single press, such as the coin sockets, has pressed nothing so far, so this
    // also shows that its setup alone does not open the lock.
    EXPECT_EQ(mm.*s.flag, 0) << "opened before the code was complete";
    // Taken after the earlier keys, so only the sounds of the completing press are compared.
    mark = soundMark();
    // Uses press and not pressAll, whose wait of 0.25 s would outlast the 0.18 s before Display
    // and leave nothing pending to measure.
    press(s.presses.back());
  }
  EXPECT_EQ(mm.*s.flag, 1);
  EXPECT_EQ(bp.buttonNo, 0);
  // The view name changes at once; only the call to Display is delayed.
  EXPECT_EQ(mm.wallNo, s.view);
  EXPECT_EQ(soundsSince(mark), s.sounds);
  EXPECT_NEAR(pendingIn("Display"), 0.18, 1e-9);
  g.frames(10);  // 0.17 s
  EXPECT_EQ(pendingCount("Display"), 1);
  // The eleventh frame brings the time to about 0.183 s, just past the delay.
  g.frames(1);
  EXPECT_EQ(pendingCount("Display"), 0);

  // Open locks stay open and the check stays silent.
  bp.buttonNo = s.counterBefore;
  // A view that no row opens, so a second opening would show up as a changed name.
  mm.wallNo = "KEIDAI";
  const std::size_t again = soundMark();
  check(s.check);
  EXPECT_EQ(bp.buttonNo, s.counterBefore);
  EXPECT_EQ(mm.wallNo, "KEIDAI");
  EXPECT_TRUE(soundsSince(again).empty());
  EXPECT_EQ(pendingCount("Display"), 0);
}

// The pads and keypads leave the length of their code in the counter: eight presses leave 8 and
// five leave 5. The dials and lamps leave 1 once their pattern is right, however many presses it
// took. Rows marked "whatever the counter" start from a value that no code has produced, yet still
// expect it to be reset to 0.
INSTANTIATE_TEST_SUITE_P(
    Locks, SolutionTest,
    ::testing::Values(
        Solution{"two-key pad",
                 1,
                 kNothing,
                 {"Hot_Button1_1", "Hot_Button1_1", "Hot_Button1_1", "Hot_ButtonPass1_2", "Hot_ButtonPass1_2",
                  "Hot_ButtonPass1_2", "Hot_ButtonPass1_2", "Hot_Button1_1"},
                 8,
                 &MoveManager::t1open,
                 "DRIVAOPEN1",
                 {"Ki_oto", "unlock", "Ki_Oto"}},
        Solution{"three-key keypad",
                 2,
                 [](MoveManager&, ItemManager& im, ButtonPassManager&) { im.tama2_In = 1; },
                 keys("Hot_APush_Tika1_", {1, 2, 3, 3, 2, 1, 1, 2}),
                 8,
                 &MoveManager::t2open,
                 "WATAPASSOPEN",
                 {"push1", "unlock"}},
        Solution{"two-key keypad",
                 3,
                 [](MoveManager&, ItemManager& im, ButtonPassManager&) { im.tama3_In = 1; },
                 keys("Hot_APush_Tika2_", {1, 2, 1, 2, 2}),
                 5,
                 &MoveManager::t3open,
                 "YOKOPASSOPEN",
                 {"push1", "unlock"}},
        Solution{"four-colour dials",
                 4,
                 kNothing,
                 keys("Hot_APush_Iroiro1_", {1, 1, 1, 2, 2}),
                 1,
                 &MoveManager::t4open,
                 "WAGASIPASSOPEN",
                 {"Ki_oto", "unlock"}},
        Solution{"eight-colour dials",
                 5,
                 kNothing,
                 keys("Hot_APush_Iroiro2_", {1, 1, 1, 2, 2}),
                 1,
                 &MoveManager::t5open,
                 "NIDANSITAOPEN",
                 {"push1", "unlock"}},
        Solution{"four lamps",
                 6,
                 [](MoveManager&, ItemManager& im, ButtonPassManager&) { im.haveItem10 = 1; },
                 keys("Hot_APush_Tentou1_", {4, 1, 2}),
                 1,
                 &MoveManager::t6open,
                 "NIDANUEOPEN",
                 {"push1", "unlock"}},
        Solution{"six lamps",
                 7,
                 [](MoveManager&, ItemManager& im, ButtonPassManager&) { im.fire_In = 1; },
                 keys("Hot_AAPush_Tentou3_", {5, 1, 3}),
                 1,
                 &MoveManager::t7open,
                 "NAKATOUROUPASSOPEN",
                 {"Ki_oto", "unlock"}},
        Solution{"coin sockets, whatever the counter",
                 8,
                 [](MoveManager&, ItemManager& im, ButtonPassManager& bp) {
                   // Two sockets filled; the two-dot tile goes into the last.
                   im.Coin_In = {1, 3, 0};
                   // The item must be in hand and chosen before the press, because the last socket
                   // is filled by the button itself.
                   im.haveItem8 = 1;
                   im.item_Flame_Set = 8;
                   bp.buttonNo = 6;
                 },
                 {"Hot_Push_Coin_3"},
                 6,
                 &MoveManager::t8open,
                 "PANELPASSOPEN",
                 {"push1", "unlock"}},
        Solution{"turning handle, whatever the counter",
                 10,
                 [](MoveManager& mm, ItemManager&, ButtonPassManager& bp) {
                   // Five is the value that opens this lock; the refusal table below tries 4.
                   mm.Handle_In = 5;
                   bp.buttonNo = 3;
                 },
                 {},
                 3,
                 &MoveManager::t10open,
                 "HANDLEPASSOPEN",
                 {"unlock"}},
        Solution{"eight lamps",
                 12,
                 kNothing,
                 keys("Hot_APush_Tentou4_", {8, 2, 3, 5}),
                 1,
                 &MoveManager::t12open,
                 "MONHIKI",
                 {"Ki_oto", "lastunlock"}},
        Solution{"four-key pad, once the fireworks lock is open",
                 13,
                 [](MoveManager& mm, ItemManager&, ButtonPassManager&) { mm.t11open = 1; },
                 keys("Hot_AButtonPass2_", {1, 4, 3, 2, 4}),
                 5,
                 &MoveManager::t13open,
                 "ISUPASSOPEN",
                 {"push1", "unlock"}}));

// ---- a check whose conditions fail does nothing ----

struct Refusal {
  const char* name;
  int check;
  int32_t counter;
  Setup setup;  // every condition but one
};
std::ostream& operator<<(std::ostream& os, const Refusal& r) { return os << r.name; }

class RefusalTest : public CheckTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, LeavesCounterViewAndLockAlone) {
  const Refusal& r = GetParam();
  r.setup(mm, im, bp);
  // Set after the setup, so the row's counter has the final say.
  bp.buttonNo = r.counter;
  mm.wallNo = "KEIDAI";
  // One row starts with this lock already open, so its flag is compared with its earlier value,
  // while the other twelve must be 0.
  const int32_t t4Before = mm.t4open;
  const std::size_t mark = soundMark();
  check(r.check);
  EXPECT_EQ(bp.buttonNo, r.counter);
  EXPECT_EQ(mm.wallNo, "KEIDAI");
  EXPECT_TRUE(soundsSince(mark).empty());
  EXPECT_EQ(mm.NoBack_In, 0);
  // These are the steps that a successful check would schedule, so a refusal must leave none of
  // them waiting.
  for (const char* step : {"Display", "AAAFADE_0", "T9OPEN", "T11OPEN_1"})
    EXPECT_EQ(pendingCount(step), 0) << step;
  const int32_t flags[] = {mm.t1open, mm.t2open, mm.t3open,  mm.t5open,  mm.t6open,  mm.t7open,
                           mm.t8open, mm.t9open, mm.t10open, mm.t11open, mm.t12open, mm.t13open};
  for (int32_t f : flags) EXPECT_EQ(f, 0);
  EXPECT_EQ(mm.t4open, t4Before);
}

// Most rows give the counter the value the lock accepts and hold back another condition. Others
// are wrong in the counter itself: the two-key pad gets 7 where its full code leaves 8, and the
// targets get 3, the value after only three of the four.
INSTANTIATE_TEST_SUITE_P(
    Locks, RefusalTest,
    ::testing::Values(Refusal{"one key short of the pad's code", 1, 7, kNothing},
                      Refusal{"keypad code without the second ball", 2, 8, kNothing},
                      Refusal{"keypad code without the third ball", 3, 5, kNothing},
                      Refusal{"lock already open", 4, 1,
                              [](MoveManager& mm, ItemManager&, ButtonPassManager&) { mm.t4open = 1; }},
                      Refusal{"counter not at the dials' value", 5, 0, kNothing},
                      Refusal{"lamp code without item 10", 6, 1, kNothing},
                      Refusal{"lamp code without the fire", 7, 1, kNothing},
                      Refusal{"coins in the wrong sockets", 8, 0,
                              [](MoveManager&, ItemManager& im, ButtonPassManager&) {
                                // All three sockets are filled, so only the arrangement can be the
                                // cause of the refusal.
                                im.Coin_In = {1, 2, 3};
                              }},
                      Refusal{"targets not all taken in order", 9, 3, kNothing},
                      Refusal{"handle one turn short", 10, 0,
                              [](MoveManager& mm, ItemManager&, ButtonPassManager&) { mm.Handle_In = 4; }},
                      Refusal{"colour code without item 21", 11, 1, kNothing},
                      Refusal{"counter not at the lamps' value", 12, 2, kNothing},
                      Refusal{"pad code before the fireworks lock", 13, 5, kNothing}));

// ---- one counter for every panel ----

TEST_F(CheckTest, AValueLeftByOnePanelSatisfiesAnotherLock) {
  // Meets the keypad lock's other condition, so the counter alone decides whether check 3 opens
  // it.
  im.tama3_In = 1;
  pressAll(keys("Hot_AButtonPass2_", {1, 4, 3, 2, 4}));  // the four-key pad leaves 5;
  EXPECT_EQ(mm.t13open, 0);                              // its own lock is not ready yet
  EXPECT_EQ(bp.buttonNo, 5);
  check(3);  // the two-key keypad's lock takes 5 as well
  EXPECT_EQ(mm.t3open, 1);
  EXPECT_EQ(mm.wallNo, "YOKOPASSOPEN");
  EXPECT_EQ(bp.buttonNo, 0);

  // The solution row presses the same lamps as 4, 1, 2, so their order does not matter. Check 3
  // has just reset the counter, so the 1 comes from these lamps.
  pressAll(keys("Hot_APush_Tentou1_", {1, 2, 4}));  // the lamps leave 1 (their lock wants item 10)
  check(4);                                         // the colour dials' lock
  EXPECT_EQ(mm.t4open, 1);
  EXPECT_EQ(mm.t6open, 0);
}

TEST_F(CheckTest, EveryKeyChecksButOnlyTheCompletingOneOpens) {
  pressAll({"Hot_Button1_1", "Hot_Button1_1", "Hot_Button1_1", "Hot_ButtonPass1_2", "Hot_ButtonPass1_2",
            "Hot_ButtonPass1_2", "Hot_ButtonPass1_2"});
  // The check has run after each of the seven keys and refused each time without clearing the
  // count, which is what lets the eighth key complete the code.
  EXPECT_EQ(bp.buttonNo, 7);
  EXPECT_EQ(mm.t1open, 0);
  pressAll({"Hot_Button1_1"});
  EXPECT_EQ(mm.t1open, 1);
  EXPECT_EQ(bp.buttonNo, 0);
}

// ---- the two locks that open through a fade ----

TEST_F(CheckTest, TargetLockFadesThenShowsTheOpenedViewAtThreeSeconds) {
  // Must come before the targets are pressed, or the presses would lack the items they are tested
  // with.
  holdBowSet();
  mm.wallNo = "MATO";
  pressAll(keys("Hot_AAPush_Tentou2_", {3, 2, 4}));
  ASSERT_EQ(bp.buttonNo, 3);
  press("Hot_AAPush_Tentou2_1");
  // Taken after the last target is hit, so the sound of that hit is not counted with those of the
  // sequence.
  const std::size_t mark = soundMark();
  EXPECT_EQ(mm.NoBack_In, 1);
  // The flag is set at once although the opened view comes three seconds later; the repeated check
  // below relies on this to be refused.
  EXPECT_EQ(mm.t9open, 1);
  EXPECT_EQ(bp.buttonNo, 0);
  EXPECT_EQ(mm.wallNo, "MATO");
  EXPECT_NEAR(pendingIn("AAAFADE_0"), 1.0, 1e-9);
  EXPECT_NEAR(pendingIn("T9OPEN"), 3.0, 1e-9);
  EXPECT_EQ(pendingCount("Display"), 0);

  // A second press while the sequence runs starts nothing.
  bp.buttonNo = 4;
  check(9);
  EXPECT_EQ(pendingCount("T9OPEN"), 1);
  EXPECT_EQ(pendingCount("AAAFADE_0"), 1);
  // The refused check leaves the 4 in place instead of resetting it.
  EXPECT_EQ(bp.buttonNo, 4);

  g.wait(1.0);
  EXPECT_EQ(pendingCount("AAAFADE_0"), 0);  // the fade has started
  // Stops at 2.95 s, shortly before the opening step, so that the state in between can be read.
  g.wait(1.95);
  EXPECT_EQ(mm.NoBack_In, 1);
  EXPECT_EQ(mm.wallNo, "MATOPASS");  // the fade's darkest picture swapped the gallery
  EXPECT_TRUE(soundsSince(mark).empty());
  g.frames(3);  // 3.0 s
  EXPECT_EQ(mm.wallNo, "MATOPASSOPEN");
  EXPECT_EQ(soundsSince(mark), Strings{"unlock"});
  // Back to 0 in the same step that shows the opened view.
  EXPECT_EQ(mm.NoBack_In, 0);
}

TEST_F(CheckTest, FireworksLockSoundsAtOnceAndFreesTheBackButtonAtFiveSeconds) {
  im.haveItem21 = 1;
  mm.wallNo = "NEKO2";
  pressAll(keys("Hot_AAPush_Iroiro3_", {1, 1, 1}));
  // Three presses of the first dial are not enough; the single press of the second completes the
  // colours.
  ASSERT_EQ(mm.t11open, 0);
  const std::size_t mark = soundMark();
  press("Hot_AAPush_Iroiro3_2");
  // The unlock sound belongs to the completing press here, whereas the target lock holds it back
  // until its view opens.
  EXPECT_EQ(soundsSince(mark), (Strings{"push1", "unlock"}));
  EXPECT_EQ(mm.NoBack_In, 1);
  EXPECT_EQ(mm.t11open, 1);
  EXPECT_EQ(bp.buttonNo, 0);
  // This lock never sets an opened view itself at this point, so the name is still the one the
  // test began with.
  EXPECT_EQ(mm.wallNo, "NEKO2");
  EXPECT_NEAR(pendingIn("AAAFADE_0"), 1.0, 1e-9);
  EXPECT_NEAR(pendingIn("T11OPEN_1"), 3.0, 1e-9);
  EXPECT_EQ(pendingCount("Display"), 0);

  g.wait(2.95);
  // The second step is scheduled by the first, so nothing waits under its name before 3.0 s.
  EXPECT_EQ(pendingCount("T11OPEN_2"), 0);
  g.frames(3);  // 3.0 s: the fireworks start
  EXPECT_EQ(pendingCount("T11OPEN_1"), 0);
  // Counted from the first step at 3.0 s, which puts the end of the sequence at 5.0 s.
  EXPECT_NEAR(pendingIn("T11OPEN_2"), 2.0, 1e-9);
  EXPECT_EQ(mm.NoBack_In, 1);
  g.wait(1.95);
  // Read at about 4.95 s, to show that the block lasts until the second step and does not end with
  // the first.
  EXPECT_EQ(mm.NoBack_In, 1);
  g.frames(3);  // 5.0 s
  EXPECT_EQ(mm.NoBack_In, 0);
}

}  // namespace
