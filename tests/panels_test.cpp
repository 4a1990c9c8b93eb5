// The code panels: keypad and pad transitions, lit keys and spring-back, the
// lamp rows, the candle row and the targets with their resets, the symbol
// dials and the colour dials.
#include <string>
#include <vector>

#include "puzzle_fixture.h"

namespace {

using fe::test::PuzzleFixture;
using game::ButtonPassManager;
using game::MoveManager;
using Strings = std::vector<std::string>;
using P = ButtonPassManager;

// Base fixture of the panel tests below. The panels share one counter, bp.buttonNo, so a test
// seeds it before a press and checks it after, since a value left by one panel can change what the
// next one does. runUntil moves time in whole frames and stops within 1e-9 of the target, so
// rounding in the summed frame times cannot cost an extra frame. Subtracting 1.0 / 60 from a due
// time looks at the panel just before a delayed call runs.
class PanelTest : public PuzzleFixture {
 protected:
  // Runs frames until the game clock reaches `at`.
  void runUntil(double at) {
    while (now() < at - 1e-9) g.frames(1);
  }
  // Sets up what a target needs to take a hit: both halves held and slot 8 selected. Candles
  // refuse a press while an item is selected, so a test that covers both rows must set the slot
  // again for the candles.
  void holdBowSet() {
    im.haveItem18a = 1;
    im.haveItem18b = 1;
    im.item_Flame_Set = 8;
  }
  // Every lit entry of a row is shown and every unlit one hidden.
  void expectRowShows(const std::vector<int32_t>& entries, const std::vector<fe::ObjectRef>& pictures) {
    // The loop follows entries, so pictures must be at least as long, and pictures past the last
    // entry go unchecked. Only the exact value 1 counts as lit.
    for (std::size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(pictures[i].activeSelf(), entries[i] == 1) << "picture " << i + 1;
  }
  // Summing gives the number of lit entries only because entries are 0 or 1; a full candle row
  // gives 6.
  int lit(const std::vector<int32_t>& entries) {
    int n = 0;
    for (int32_t e : entries) n += e;
    return n;
  }
};

// ---- keypads and button pads: the transition tables ----

TEST_F(PanelTest, KeysMoveTheCounterByTheirTransitions) {
  // Each row seeds the counter itself, so rows test single steps and do not depend on the row
  // before.
  struct Case {
    const char* handler;
    int32_t before, after;
  };
  // Rows that advance the counter chain into a whole code. On the three-key keypad, keys 1, 2, 3,
  // 3, 2, 1, 1, 2 lead from 0 to 8 one step at a time; on the first four-key pad, keys 1, 4, 3, 2,
  // 4 lead from 0 to 5. The other rows show where a stray key lands, which is 0 or, for some first
  // keys, 1.
  const Case cases[] = {
      // three-key keypad: a wrong key always clears
      {"APush_Tika1_1", 0, 1},
      {"APush_Tika1_1", 5, 6},
      {"APush_Tika1_1", 6, 7},
      {"APush_Tika1_1", 3, 0},
      {"APush_Tika1_1", 8, 0},
      {"APush_Tika1_2", 1, 2},
      {"APush_Tika1_2", 4, 5},
      {"APush_Tika1_2", 7, 8},
      {"APush_Tika1_2", 0, 0},
      {"APush_Tika1_2", 2, 0},
      {"APush_Tika1_3", 2, 3},
      {"APush_Tika1_3", 3, 4},
      {"APush_Tika1_3", 1, 0},
      {"APush_Tika1_3", 4, 0},
      // two-key keypad: a stray key 1 starts over at 1
      {"APush_Tika2_1", 2, 3},
      {"APush_Tika2_1", 0, 1},
      {"APush_Tika2_1", 1, 1},
      {"APush_Tika2_1", 5, 1},
      {"APush_Tika2_2", 1, 2},
      {"APush_Tika2_2", 3, 4},
      {"APush_Tika2_2", 4, 5},
      {"APush_Tika2_2", 0, 0},
      {"APush_Tika2_2", 2, 0},
      {"APush_Tika2_2", 5, 0},
      // six-key keypads: every key clears
      {"Push_Tika3_1", 5, 0},
      {"Push_Tika3_6", 1, 0},
      {"Push_Tika4_3", 8, 0},
      {"Push_Tika4_6", 0, 0},
      // two-key pad
      {"Button1_1", 0, 1},
      {"Button1_1", 1, 2},
      {"Button1_1", 2, 3},
      {"Button1_1", 3, 1},
      {"Button1_1", 6, 1},
      {"Button1_1", 7, 8},
      {"Button1_1", 8, 1},
      {"ButtonPass1_2", 3, 4},
      {"ButtonPass1_2", 4, 5},
      {"ButtonPass1_2", 5, 6},
      {"ButtonPass1_2", 6, 7},
      {"ButtonPass1_2", 0, 0},
      {"ButtonPass1_2", 2, 0},
      {"ButtonPass1_2", 7, 0},
      // four-key pad: key 1 always makes 1
      {"AButtonPass2_1", 0, 1},
      {"AButtonPass2_1", 4, 1},
      {"AButtonPass2_1", 8, 1},
      {"AButtonPass2_2", 3, 4},
      {"AButtonPass2_2", 2, 0},
      {"AButtonPass2_3", 2, 3},
      {"AButtonPass2_3", 1, 0},
      {"AButtonPass2_4", 1, 2},
      {"AButtonPass2_4", 4, 5},
      {"AButtonPass2_4", 5, 0},
      {"AButtonPass2_4", 0, 0},
      // the spare four-key pad: from 4 three keys make 5, and key 2 takes 5 on to 6
      {"ButtonPass3_1", 0, 1},
      {"ButtonPass3_1", 4, 5},
      {"ButtonPass3_1", 1, 0},
      {"ButtonPass3_2", 1, 2},
      {"ButtonPass3_2", 5, 6},
      {"ButtonPass3_2", 6, 0},
      {"ButtonPass3_3", 2, 3},
      {"ButtonPass3_3", 4, 5},
      {"ButtonPass3_3", 0, 0},
      {"ButtonPass3_4", 3, 4},
      {"ButtonPass3_4", 4, 5},
      {"ButtonPass3_4", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " from " + std::to_string(c.before));
    bp.buttonNo = c.before;
    // Taken just before the press, so that only this key's sound is counted. The expected count is
    // one for every row, so a key that clears the counter must sound like one that advances it.
    const std::size_t mark = soundMark();
    call(c.handler);
    EXPECT_EQ(bp.buttonNo, c.after);
    EXPECT_EQ(soundsSince(mark).size(), 1u);
    // The pads refuse keys until they spring back 0.2 s after a press. Without this wait the
    // second Button1_1 row would be refused and its counter would stay at 1 instead of reaching 2.
    g.wait(0.25);  // lets a pad spring back before the next case
  }
}

// On a keypad the open flag stops the light, the sound and the spring-back call, but not the
// counter. Lamp rows and dials differ: their flag makes them ignore the press altogether.
TEST_F(PanelTest, FrozenKeypadsStayDarkAndSilentButStillMoveTheCounter) {
  struct Case {
    const char* handler;
    // Names the flag as a pointer to member, so one loop can set a different lock for each row.
    // Both six-key keypads hang on t1open.
    int32_t MoveManager::*freeze;
    const char* litKey;
    int32_t before, after;
  };
  const Case cases[] = {
      {"APush_Tika1_1", &MoveManager::t2open, "Tika1_Lit1", 0, 1},
      {"APush_Tika2_2", &MoveManager::t3open, "Tika2_Lit2", 3, 4},
      {"Push_Tika3_2", &MoveManager::t1open, "Tika3_Lit2", 4, 0},
      {"Push_Tika4_5", &MoveManager::t1open, "Tika4_Lit5", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    mm.*c.freeze = 1;
    bp.buttonNo = c.before;
    const std::size_t mark = soundMark();
    call(c.handler);
    EXPECT_EQ(bp.buttonNo, c.after);
    EXPECT_FALSE(object(c.litKey).activeSelf());
    EXPECT_TRUE(soundsSince(mark).empty());
    // Cleared again so that the next keypad is frozen by its own flag alone and cannot pass
    // because of an earlier one.
    mm.*c.freeze = 0;
  }
  // A key that never lit must not schedule its spring-back either. The test runs no frames of its
  // own before this check, so a call scheduled by one of the presses would still be pending.
  for (const char* step : {"TIKA1_MODORU", "TIKA2_MODORU", "TIKA3_MODORU", "TIKA4_MODORU"})
    EXPECT_EQ(pendingCount(step), 0) << step;
}

// Each key press schedules its own spring-back 0.2 s later, but the first one to run darkens the
// whole keypad. Keys pressed at 0 and 0.1 s therefore both go dark at 0.2 s, and the second key's
// call, due at 0.3 s, finds nothing left to darken. The spring-back leaves the counter at 2.
TEST_F(PanelTest, ALitKeyGoesDarkWithTheFirstSpringBackTogetherWithLaterKeys) {
  const double t0 = now();
  pressKey("Hot_APush_Tika1_1");
  EXPECT_TRUE(object("Tika1_Lit1").activeSelf());
  runUntil(t0 + 0.1);
  pressKey("Hot_APush_Tika1_2");  // not refused within the first key's time
  EXPECT_TRUE(object("Tika1_Lit2").activeSelf());
  EXPECT_EQ(bp.buttonNo, 2);
  EXPECT_EQ(soundsSince(0), (Strings{"push1", "push1"}));
  // One frame before the due time the key must still be lit, which pins the delay from below; the
  // next check pins it from above.
  runUntil(t0 + 0.2 - 1.0 / 60);
  EXPECT_TRUE(object("Tika1_Lit1").activeSelf());
  runUntil(t0 + 0.2);
  EXPECT_FALSE(object("Tika1_Lit1").activeSelf());
  EXPECT_FALSE(object("Tika1_Lit2").activeSelf());
  EXPECT_EQ(pendingCount("TIKA1_MODORU"), 1);
  runUntil(t0 + 0.3);
  EXPECT_EQ(pendingCount("TIKA1_MODORU"), 0);
  EXPECT_EQ(bp.buttonNo, 2);
}

// Unlike the keypads, a pad has a single picture that shows either rest or the pressed key, and
// while a key is shown a second press changes neither picture, counter nor sound.
TEST_F(PanelTest, ButtonPadsIgnoreAPressWhileAKeyIsShown) {
  struct Pad {
    fe::ObjectRef P::*picture;
    std::vector<const fe::Sprite*> P::*pictures;
    const char* firstKey;
    const char* secondKey;
    // The first key has left the counter at 1. Key 2 of the two-key pad clears it from there, so 0
    // is expected, while the second keys chosen for the other two pads take 1 on to 2.
    int32_t secondAfterRest;  // the counter once the second key is taken after the spring-back
    const char* sound;
  };
  const Pad pads[] = {
      {&P::Button1_Go, &P::Button1_Sp, "Button1_1", "ButtonPass1_2", 0, "Ki_oto"},
      {&P::Button2_Go, &P::Button2_Sp, "AButtonPass2_1", "AButtonPass2_4", 2, "push1"},
      {&P::Button3_Go, &P::Button3_Sp, "ButtonPass3_1", "ButtonPass3_2", 2, "push1"},
  };
  for (const Pad& p : pads) {
    SCOPED_TRACE(p.firstKey);
    const std::vector<const fe::Sprite*>& pictures = bp.*p.pictures;
    // Picture 0 is the rest picture and picture 1 belongs to the first key. The test stops here if
    // the pad is not at rest, because the later comparisons would then prove nothing.
    ASSERT_EQ((bp.*p.picture).sprite(), pictures[0]);
    bp.buttonNo = 0;
    const double t0 = now();
    const std::size_t mark = soundMark();
    call(p.firstKey);
    EXPECT_EQ((bp.*p.picture).sprite(), pictures[1]);
    EXPECT_EQ(bp.buttonNo, 1);
    runUntil(t0 + 0.1);
    call(p.secondKey);  // refused
    EXPECT_EQ((bp.*p.picture).sprite(), pictures[1]);
    EXPECT_EQ(bp.buttonNo, 1);
    EXPECT_EQ(soundsSince(mark), Strings{p.sound});
    runUntil(t0 + 0.2);
    EXPECT_EQ((bp.*p.picture).sprite(), pictures[0]);
    call(p.secondKey);
    EXPECT_NE((bp.*p.picture).sprite(), pictures[0]);
    EXPECT_EQ(bp.buttonNo, p.secondAfterRest);
    // The second key was taken at about 0.2 s, so its own spring-back falls due at about 0.4 s;
    // running to 0.5 s gets past it before the next pad starts.
    runUntil(t0 + 0.5);
  }
}

// ---- lamp rows ----

struct LampRow {
  const char* button;  // scene button prefix; lamp n is button + n
  std::vector<int> solution;
  int32_t MoveManager::*freeze;
  std::vector<int32_t> P::*entries;
  std::vector<fe::ObjectRef> P::*pictures;
  const char* sound;
  int offLamp;  // a lamp that is off in the pattern
};
// The solutions are deliberately out of numerical order, as only the set of lit lamps matters: the
// first row is solved once lamps 1, 2 and 4 are lit, here pressed as 2, 4, 1. offLamp must not
// occur in the solution, or the presses after solving would test something else.
const LampRow kLampRows[] = {
    {"Hot_APush_Tentou1_", {2, 4, 1}, &MoveManager::t6open, &P::Tentou1_In, &P::Tentou1_Go, "push1", 3},
    {"Hot_AAPush_Tentou3_", {3, 5, 1}, &MoveManager::t7open, &P::Tentou3_In, &P::Tentou3_Go, "Ki_oto", 6},
    {"Hot_APush_Tentou4_", {5, 2, 8, 3}, &MoveManager::t12open, &P::Tentou4_In, &P::Tentou4_Go, "Ki_oto", 7},
};

TEST_F(PanelTest, LampRowsAreSolvedByTheirPatternInAnyOrderAndNeverSetTheCounterBack) {
  for (const LampRow& r : kLampRows) {
    SCOPED_TRACE(r.button);
    // Any value but 1 would do. Starting from 7 shows that unfinished patterns leave the counter
    // alone and that the final 1 comes from the row itself.
    bp.buttonNo = 7;
    const std::size_t mark = soundMark();
    for (std::size_t i = 0; i < r.solution.size(); ++i) {
      pressKey(r.button + std::to_string(r.solution[i]));
      EXPECT_EQ(bp.buttonNo, i + 1 == r.solution.size() ? 1 : 7) << "after lamp " << r.solution[i];
      expectRowShows(bp.*r.entries, bp.*r.pictures);
    }
    EXPECT_EQ(soundsSince(mark), Strings(r.solution.size(), r.sound));
    // Switching lamps afterwards leaves the counter at 1.
    pressKey(r.button + std::to_string(r.offLamp));
    EXPECT_EQ(bp.buttonNo, 1);
    // The second press puts the extra lamp out again, which restores the pattern, and the next
    // line then breaks it by putting out a solution lamp. In the first row the lit set goes from
    // 1, 2, 4 to 1, 2, 3, 4, back to 1, 2, 4 and then to 1, 4, with the counter at 1 throughout.
    pressKey(r.button + std::to_string(r.offLamp));
    pressKey(r.button + std::to_string(r.solution[0]));
    EXPECT_EQ(bp.buttonNo, 1);
    expectRowShows(bp.*r.entries, bp.*r.pictures);
  }
}

TEST_F(PanelTest, AFrozenLampRowIgnoresPresses) {
  for (const LampRow& r : kLampRows) {
    SCOPED_TRACE(r.button);
    mm.*r.freeze = 1;
    bp.buttonNo = 3;
    const std::size_t mark = soundMark();
    pressKey(std::string(r.button) + "1");
    EXPECT_EQ((bp.*r.entries)[0], 0);
    EXPECT_FALSE((bp.*r.pictures)[0].activeSelf());
    EXPECT_EQ(bp.buttonNo, 3);
    EXPECT_TRUE(soundsSince(mark).empty());
  }
}

// ---- the candle row ----

TEST_F(PanelTest, CandlesCountOnlyWhileTheyExtendTheRunFromCandleOne) {
  struct Case {
    const char* name;
    int32_t start;
    std::vector<int> candles;
    std::vector<int32_t> counters;  // after each press
  };
  // A press counts when the lit candles form an unbroken run from candle 1 and the counter already
  // stands one below its length. Candle 1 alone sets 1 from any value. With 2 then 1 from 0, both
  // are lit but the counter is 0, so it stays. From a leftover 1, candle 2 changes nothing, but
  // candle 1 then completes a run of two and the counter becomes 2.
  const Case cases[] = {
      {"in order", 0, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {"second before first", 0, {2, 1}, {0, 0}},
      {"a counter of 1 left by another panel", 1, {2, 1, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {"the first candle alone, whatever the counter", 8, {1}, {1}},
      {"a lit candle again", 0, {1, 1, 2}, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called directly to darken the row between cases. It also sets the counter to 0, so the
    // starting value has to be written after it.
    bp.Candle_Miss();
    bp.buttonNo = c.start;
    const std::size_t mark = soundMark();
    for (std::size_t i = 0; i < c.candles.size(); ++i) {
      call("Push_Candle_" + std::to_string(c.candles[i]));
      EXPECT_EQ(bp.buttonNo, c.counters[i]) << "after candle " << c.candles[i];
    }
    expectRowShows(bp.Candle_In, bp.Candle_Go);
    // Sounds are compared with lit candles, not with presses: in the last case 1, 1, 2 makes three
    // presses but only two sounds, because a candle already lit stays silent.
    EXPECT_EQ(soundsSince(mark), Strings(static_cast<std::size_t>(lit(bp.Candle_In)), "fire"));
    EXPECT_EQ(pendingCount("Candle_Miss"), 0);
  }
}

TEST_F(PanelTest, AFullRowWithTheWrongCounterGoesDarkAfterTheMissDelay) {
  struct Case {
    const char* name;
    std::vector<int> candles;
  };
  // Lit backwards, the row fills while the counter is still 0. In the second case the first six
  // presses solve the row and schedule nothing; the seventh, on a lit candle, is what schedules
  // the reset, so even a solved row can be lost while its lock is still closed.
  const Case cases[] = {
      {"lit backwards", {6, 5, 4, 3, 2, 1}},
      {"a candle of the solved row pressed again", {1, 2, 3, 4, 5, 6, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the counter needs seeding here, because the reset awaited at the end of each case
    // leaves the row dark for the next.
    bp.buttonNo = 0;
    for (int k : c.candles) call("Push_Candle_" + std::to_string(k));
    const double t0 = now();
    EXPECT_EQ(pendingCount("Candle_Miss"), 1);
    runUntil(t0 + 0.38 - 1.0 / 60);
    EXPECT_EQ(lit(bp.Candle_In), 6);
    runUntil(t0 + 0.38);
    EXPECT_EQ(lit(bp.Candle_In), 0);
    expectRowShows(bp.Candle_In, bp.Candle_Go);
    EXPECT_EQ(bp.buttonNo, 0);
  }
}

// Both refusals leave the row, the counter and the sound untouched. The three presses therefore
// add up to a single sound, from the one made with nothing selected and the lock closed.
TEST_F(PanelTest, CandlesIgnorePressesWithAnItemSelectedOrOnceTheFirstLockIsOpen) {
  im.item_Flame_Set = 3;
  call("Push_Candle_1");
  EXPECT_EQ(bp.Candle_In[0], 0);
  EXPECT_TRUE(soundsSince(0).empty());
  im.item_Flame_Set = 0;
  call("Push_Candle_1");
  EXPECT_EQ(bp.Candle_In[0], 1);
  EXPECT_EQ(bp.buttonNo, 1);

  mm.t1open = 1;
  call("Push_Candle_2");
  EXPECT_EQ(bp.Candle_In[1], 0);
  EXPECT_EQ(bp.buttonNo, 1);
  EXPECT_EQ(soundsSince(0), Strings{"fire"});
}

// ---- the targets ----

TEST_F(PanelTest, TargetsCountOnlyInTheirOrder) {
  struct Case {
    const char* name;
    int32_t start;
    std::vector<int> hits;
    std::vector<int32_t> counters;
  };
  // The first target does not force the counter to 1 as candle 1 does. From a leftover 2, targets
  // 3 and 2 leave it at 2, which then happens to match two hits in order, so 4 and 1 take it on to
  // 3 and 4. Hitting a target again after solving keeps 4 and, unlike in the candle row, schedules
  // no reset.
  const Case cases[] = {
      {"3, 2, 4, 1 from 0", 0, {3, 2, 4, 1}, {1, 2, 3, 4}},
      {"a counter of 2 left by another panel", 2, {3, 2, 4, 1}, {2, 2, 3, 4}},
      {"solved, then a target again", 0, {3, 2, 4, 1, 1}, {1, 2, 3, 4, 4}},
  };
  holdBowSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset clears the counter along with the targets, so it must come before the seeding.
    bp.Tentou2_Miss();
    bp.buttonNo = c.start;
    const std::size_t mark = soundMark();
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      pressKey("Hot_AAPush_Tentou2_" + std::to_string(c.hits[i]));
      EXPECT_EQ(bp.buttonNo, c.counters[i]) << "after target " << c.hits[i];
    }
    expectRowShows(bp.Tentou2_In, bp.Tentou2_Go);
    // Every accepted hit sounds, even the fifth one of the last case, which strikes a target
    // already lit.
    EXPECT_EQ(soundsSince(mark), Strings(c.hits.size(), "Ya_oto"));
    EXPECT_EQ(pendingCount("Tentou2_Miss"), 0);
  }
}

// From 5 none of the four hits counts, yet all four targets light up. The full row with the wrong
// counter resets after 0.2 s, and only that reset brings the counter back to 0, from where 3, 2,
// 4, 1 can succeed.
TEST_F(PanelTest, TargetsWithAForeignCounterResetAndThenTakeTheRightOrder) {
  holdBowSet();
  bp.buttonNo = 5;
  for (int k : {1, 2, 3, 4}) pressKey("Hot_AAPush_Tentou2_" + std::to_string(k));
  EXPECT_EQ(bp.buttonNo, 5);
  const double t0 = now();
  runUntil(t0 + 0.2);
  EXPECT_EQ(lit(bp.Tentou2_In), 0);
  expectRowShows(bp.Tentou2_In, bp.Tentou2_Go);
  EXPECT_EQ(bp.buttonNo, 0);
  for (int k : {3, 2, 4, 1}) pressKey("Hot_AAPush_Tentou2_" + std::to_string(k));
  EXPECT_EQ(bp.buttonNo, 4);
}

TEST_F(PanelTest, TargetsTakeNoHitWithoutTheWholeBowSetSelectedOrOnceOpen) {
  struct Case {
    const char* name;
    int32_t slot, halfA, halfB, open;
  };
  const Case cases[] = {
      {"one half of the bow set", 8, 1, 0, 0},
      {"the other half", 8, 0, 1, 0},
      {"another slot selected", 7, 1, 1, 0},
      {"nothing selected", 0, 1, 1, 0},
      {"lock open", 8, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    im.item_Flame_Set = c.slot;
    im.haveItem18a = c.halfA;
    im.haveItem18b = c.halfB;
    mm.t9open = c.open;
    bp.buttonNo = 0;
    const std::size_t mark = soundMark();
    // Target 3 is the one that would count from 0, so a hit wrongly accepted would show in the
    // counter as well as in entry 2 and the sounds.
    pressKey("Hot_AAPush_Tentou2_3");
    EXPECT_EQ(bp.Tentou2_In[2], 0);
    EXPECT_EQ(bp.buttonNo, 0);
    EXPECT_TRUE(soundsSince(mark).empty());
  }
}

// ---- two resets pending at once ----

struct MissRow {
  const char* name;
  const char* handler;  // handler n is handler + n
  std::vector<int> wrongRun;
  int first;  // the entry that starts a right run
  double delay;
  const char* miss;
  std::vector<int32_t> P::*entries;
  std::vector<fe::ObjectRef> P::*pictures;
  int32_t counter;  // the counter for the wrong run
};
// GoogleTest prints a parameter through this operator when it lists or reports a case; without it
// the struct would appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const MissRow& r) { return os << r.name; }

// PanelTest already derives from the GoogleTest fixture class, so the parameter comes in through
// WithParamInterface and not through TestWithParam, which would bring in a second fixture base.
class TwoMissesTest : public PanelTest, public ::testing::WithParamInterface<MissRow> {};

// A pending reset is not cancelled by an earlier one and clears whatever it finds. For the candles
// the first reset is due at 0.38 s and the second, scheduled at 0.095 s, at 0.475 s. A right first
// candle lit in between counts as 1 and is then wiped with the counter. For the targets the times
// are 0.2, 0.05 and 0.25 s.
TEST_P(TwoMissesTest, TheSecondResetAlsoClearsWhatWasLitBetweenTheTwo) {
  const MissRow& r = GetParam();
  holdBowSet();
  // Overrides the slot chosen by holdBowSet for the candles, which take a press only with nothing
  // selected.
  im.item_Flame_Set = std::string(r.handler).find("Candle") != std::string::npos ? 0 : 8;
  // The seed makes the run wrong in each row: the candles are lit backwards from 0, and the
  // targets start from 5, a value their order cannot continue.
  bp.buttonNo = r.counter;
  for (int k : r.wrongRun) call(std::string(r.handler) + std::to_string(k));
  const double t0 = now();
  runUntil(t0 + r.delay / 4);
  call(std::string(r.handler) + std::to_string(r.wrongRun.back()));  // full row, wrong counter: another reset
  EXPECT_EQ(pendingCount(r.miss), 2);
  runUntil(t0 + r.delay);
  EXPECT_EQ(lit(bp.*r.entries), 0);
  EXPECT_EQ(bp.buttonNo, 0);
  call(std::string(r.handler) + std::to_string(r.first));
  EXPECT_EQ(bp.buttonNo, 1);
  EXPECT_TRUE((bp.*r.pictures)[static_cast<std::size_t>(r.first - 1)].activeSelf());
  runUntil(t0 + r.delay * 1.25);
  EXPECT_EQ(lit(bp.*r.entries), 0);
  expectRowShows(bp.*r.entries, bp.*r.pictures);
  EXPECT_EQ(bp.buttonNo, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, TwoMissesTest,
                         ::testing::Values(MissRow{"candles",
                                                   "Push_Candle_",
                                                   {6, 5, 4, 3, 2, 1},
                                                   1,
                                                   0.38,
                                                   "Candle_Miss",
                                                   &P::Candle_In,
                                                   &P::Candle_Go,
                                                   0},
                                           MissRow{"targets",
                                                   "AAPush_Tentou2_",
                                                   {1, 2, 3, 4},
                                                   3,
                                                   0.2,
                                                   "Tentou2_Miss",
                                                   &P::Tentou2_In,
                                                   &P::Tentou2_Go,
                                                   5}));

// ---- symbol dials ----

struct SymbolPanel {
  const char* handler;  // dial n is handler + n
  std::vector<fe::ObjectRef> P::*dials;
  std::vector<const fe::Sprite*> P::*symbols;
};
const SymbolPanel kSymbolPanels[] = {
    {"Push_Change1_", &P::Change1_Go, &P::Change1_Sp}, {"Push_Change2_", &P::Change2_Go, &P::Change2_Sp},
    {"Push_Change3_", &P::Change3_Go, &P::Change3_Sp}, {"Push_Change4_", &P::Change4_Go, &P::Change4_Sp},
    {"Push_Change5_", &P::Change5_Go, &P::Change5_Sp},
};

TEST_F(PanelTest, SymbolDialsAreSolvedWithAllFourOnTheLastSymbolAndWrapAround) {
  for (const SymbolPanel& p : kSymbolPanels) {
    SCOPED_TRACE(p.handler);
    const auto& dials = bp.*p.dials;
    const auto& symbols = bp.*p.symbols;
    // Dials are numbered from 1 but indexed from 0. Three are put on the last symbol, index 5, and
    // the fourth one short of it, so a single press of dial 4 completes the panel.
    for (std::size_t i = 0; i < 3; ++i) dials[i].setSprite(symbols[5]);
    dials[3].setSprite(symbols[4]);
    bp.buttonNo = 0;
    const std::size_t mark = soundMark();
    call(std::string(p.handler) + "4");
    EXPECT_EQ(dials[3].sprite(), symbols[5]);
    EXPECT_EQ(bp.buttonNo, 1);
    call(std::string(p.handler) + "1");  // past the last symbol: back to the first
    EXPECT_EQ(dials[0].sprite(), symbols[0]);
    // Turning a dial off the solution does not take the counter back.
    EXPECT_EQ(bp.buttonNo, 1);
    call(std::string(p.handler) + "1");
    EXPECT_EQ(dials[0].sprite(), symbols[1]);
    EXPECT_EQ(soundsSince(mark), Strings(3, "push2"));
  }
}

TEST_F(PanelTest, SymbolDialEdgeCases) {
  const auto& dials = bp.Change1_Go;
  // A picture that is none of the symbols stays, yet the press still sounds.
  dials[1].setSprite(bp.Change2_Sp[0]);
  std::size_t mark = soundMark();
  call("Push_Change1_2");
  EXPECT_EQ(dials[1].sprite(), bp.Change2_Sp[0]);
  EXPECT_EQ(soundsSince(mark), Strings{"push2"});

  // With a symbol listed twice, its first place decides the step.
  bp.Change1_Sp[4] = bp.Change1_Sp[1];
  // The shared symbol now stands at places 1 and 4. Stepping from the first gives place 2; a
  // search that settled on the later one would give place 5.
  dials[0].setSprite(bp.Change1_Sp[1]);
  call("Push_Change1_1");
  EXPECT_EQ(dials[0].sprite(), bp.Change1_Sp[2]);

  // Frozen by the first lock: no step, no sound, no counter.
  mm.t1open = 1;
  for (std::size_t i = 0; i < 4; ++i) dials[i].setSprite(bp.Change1_Sp[5]);
  dials[3].setSprite(bp.Change1_Sp[4]);
  bp.buttonNo = 6;
  mark = soundMark();
  call("Push_Change1_4");
  EXPECT_EQ(dials[3].sprite(), bp.Change1_Sp[4]);
  EXPECT_EQ(bp.buttonNo, 6);
  EXPECT_TRUE(soundsSince(mark).empty());
}

// ---- colour dials ----

struct ColourCase {
  const char* name;
  const char* button;  // dial n is button + n
  std::vector<fe::ObjectRef> P::*dials;
  std::vector<const fe::Sprite*> P::*first;
  std::vector<const fe::Sprite*> P::*second;
  std::size_t dial1, dial2;  // colours shown before dial 1 is stepped once
  // The counter is seeded with 7, so 1 means solved and 7 means the press left it alone.
  int32_t after;
  const char* sound;
};

TEST_F(PanelTest, ColourDialsAreSolvedWithBothOnTargetColours) {
  // The numbers in the names are the zero-based colours after the press, dial 1 first. For "eight
  // colours: 7 and 6" both dials start on 6, the press moves dial 1 to 7, and the pair solves the
  // panel. The eight-colour dials accept several pairs, here 3 and 2, 7 and 6, and 7 and 2, while
  // 4 and 2 is refused.
  const ColourCase cases[] = {
      {"four colours: 3 and 2", "Hot_APush_Iroiro1_", &P::Iroiro1_Go, &P::Iroiro1_1_Sp, &P::Iroiro1_2_Sp, 2,
       2, 1, "Ki_oto"},
      {"four colours: 3 and 3", "Hot_APush_Iroiro1_", &P::Iroiro1_Go, &P::Iroiro1_1_Sp, &P::Iroiro1_2_Sp, 2,
       3, 7, "Ki_oto"},
      {"eight colours: 3 and 2", "Hot_APush_Iroiro2_", &P::Iroiro2_Go, &P::Iroiro2_1_Sp, &P::Iroiro2_2_Sp, 2,
       2, 1, "push1"},
      {"eight colours: 7 and 6", "Hot_APush_Iroiro2_", &P::Iroiro2_Go, &P::Iroiro2_1_Sp, &P::Iroiro2_2_Sp, 6,
       6, 1, "push1"},
      {"eight colours: 7 and 2", "Hot_APush_Iroiro2_", &P::Iroiro2_Go, &P::Iroiro2_1_Sp, &P::Iroiro2_2_Sp, 6,
       2, 1, "push1"},
      {"eight colours: 4 and 2", "Hot_APush_Iroiro2_", &P::Iroiro2_Go, &P::Iroiro2_1_Sp, &P::Iroiro2_2_Sp, 3,
       2, 7, "push1"},
      {"fireworks dials: 3 and 1", "Hot_AAPush_Iroiro3_", &P::Iroiro3_Go, &P::Iroiro3_1_Sp, &P::Iroiro3_2_Sp,
       2, 1, 1, "push1"},
      {"fireworks dials: 3 and 2", "Hot_AAPush_Iroiro3_", &P::Iroiro3_Go, &P::Iroiro3_1_Sp, &P::Iroiro3_2_Sp,
       2, 2, 7, "push1"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& dials = bp.*c.dials;
    dials[0].setSprite((bp.*c.first)[c.dial1]);
    dials[1].setSprite((bp.*c.second)[c.dial2]);
    bp.buttonNo = 7;
    const std::size_t mark = soundMark();
    pressKey(std::string(c.button) + "1");
    EXPECT_EQ(dials[0].sprite(), (bp.*c.first)[c.dial1 + 1]);
    EXPECT_EQ(bp.buttonNo, c.after);
    EXPECT_EQ(soundsSince(mark), Strings{c.sound});
  }
}

TEST_F(PanelTest, ColourDialsWrapAfterTheirLastColourAndCompanionsFollow) {
  bp.Iroiro2_Go[0].setSprite(bp.Iroiro2_1_Sp[7]);
  pressKey("Hot_APush_Iroiro2_1");
  EXPECT_EQ(bp.Iroiro2_Go[0].sprite(), bp.Iroiro2_1_Sp[0]);

  bp.Iroiro3_Go[0].setSprite(bp.Iroiro3_1_Sp[3]);
  bp.Iroiroc_Go[0].setSprite(bp.Iroiroc_1_Sp[3]);
  pressKey("Hot_AAPush_Iroiro3_1");
  EXPECT_EQ(bp.Iroiro3_Go[0].sprite(), bp.Iroiro3_1_Sp[0]);
  EXPECT_EQ(bp.Iroiroc_Go[0].sprite(), bp.Iroiroc_1_Sp[0]);
  // Two steps end on colour 2, so this relies on dial 2 and its companion both starting on colour
  // 0. Each companion follows its own dial only: the first one stays where the earlier press left
  // it.
  pressKey("Hot_AAPush_Iroiro3_2");
  pressKey("Hot_AAPush_Iroiro3_2");
  EXPECT_EQ(bp.Iroiro3_Go[1].sprite(), bp.Iroiro3_2_Sp[2]);
  EXPECT_EQ(bp.Iroiroc_Go[1].sprite(), bp.Iroiroc_2_Sp[2]);
  EXPECT_EQ(bp.Iroiroc_Go[0].sprite(), bp.Iroiroc_1_Sp[0]);

  // A picture that is none of the colours stays, and so does its companion.
  bp.Iroiro3_Go[0].setSprite(bp.Iroiro1_1_Sp[0]);
  const std::size_t mark = soundMark();
  pressKey("Hot_AAPush_Iroiro3_1");
  EXPECT_EQ(bp.Iroiro3_Go[0].sprite(), bp.Iroiro1_1_Sp[0]);
  EXPECT_EQ(bp.Iroiroc_Go[0].sprite(), bp.Iroiroc_1_Sp[0]);
  EXPECT_EQ(soundsSince(mark), Strings{"push1"});
}

TEST_F(PanelTest, FrozenColourDialsIgnorePressesButTheResetStillWorks) {
  struct Case {
    const char* button;
    int32_t MoveManager::*freeze;
    std::vector<fe::ObjectRef> P::*dials;
  };
  const Case cases[] = {
      {"Hot_APush_Iroiro1_1", &MoveManager::t4open, &P::Iroiro1_Go},
      {"Hot_APush_Iroiro2_1", &MoveManager::t5open, &P::Iroiro2_Go},
      {"Hot_AAPush_Iroiro3_1", &MoveManager::t11open, &P::Iroiro3_Go},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    mm.*c.freeze = 1;
    const fe::Sprite* before = (bp.*c.dials)[0].sprite();
    const std::size_t mark = soundMark();
    pressKey(c.button);
    EXPECT_EQ((bp.*c.dials)[0].sprite(), before);
    EXPECT_TRUE(soundsSince(mark).empty());
  }
  // The loop leaves t5open set, so this reset runs on a frozen panel. It puts both dials back on
  // their first colour without a sound and, unlike the candle and target resets, keeps the
  // counter, here at 4.
  bp.Iroiro2_Go[0].setSprite(bp.Iroiro2_1_Sp[5]);
  bp.Iroiro2_Go[1].setSprite(bp.Iroiro2_2_Sp[3]);
  bp.buttonNo = 4;
  const std::size_t mark = soundMark();
  call("Iroiro2_Miss");
  EXPECT_EQ(bp.Iroiro2_Go[0].sprite(), bp.Iroiro2_1_Sp[0]);
  EXPECT_EQ(bp.Iroiro2_Go[1].sprite(), bp.Iroiro2_2_Sp[0]);
  EXPECT_EQ(bp.buttonNo, 4);
  EXPECT_TRUE(soundsSince(mark).empty());
}

}  // namespace
