// The ladder, the turning handle, the sliding door and the book, on the
// simulated clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "move_fixture.h"

namespace {

using fe::test::MoveFixture;

struct Mechanisms : ::testing::Test, MoveFixture {
  // Index of the sprite shown on `o` within `frames`, or -1.
  static int frameOf(const fe::ObjectRef& o, const std::vector<const fe::Sprite*>& frames) {
    for (std::size_t k = 0; k < frames.size(); ++k)
      if (frames[k] == o.sprite()) return static_cast<int>(k);
    return -1;
  }
  // Runs `n` frames and returns the frames shown, each change once.
  std::vector<int> framesShown(const fe::ObjectRef& o, const std::vector<const fe::Sprite*>& frames, int n) {
    std::vector<int> shown{frameOf(o, frames)};
    for (int i = 0; i < n; ++i) {
      this->frames(1);
      if (frameOf(o, frames) != shown.back()) shown.push_back(frameOf(o, frames));
    }
    return shown;
  }
  // Plays one handle turn per letter (L or R) to its end.
  void turns(const std::string& seq) {
    for (char c : seq) {
      press(c == 'L' ? "Hot_AAAHandle_L" : "Hot_AAAHandle_R");
      wait(0.5);
    }
  }
};

// ---- handle ----

TEST_F(Mechanisms, HandleTurnsFollowTheTransitionTable) {
  struct Case {
    int32_t before;
    std::string turns;
    int32_t after;
  };
  const std::vector<Case> cases = {
      // one turn from every value, and from values outside the range
      {0, "R", 0},
      {1, "R", 0},
      {2, "R", 3},
      {3, "R", 4},
      {4, "R", 0},
      {5, "R", 0},
      {0, "L", 1},
      {1, "L", 2},
      {2, "L", 1},
      {3, "L", 1},
      {4, "L", 5},
      {5, "L", 1},
      {-3, "R", 0},
      {9, "R", 0},
      {-3, "L", 1},
      {9, "L", 1},
      // orders: the solution, and the ways it fails
      {0, "LLRRL", 5},
      {0, "LR", 0},
      {0, "LLL", 1},
      {0, "LLLRRL", 1},
      {0, "LLRL", 1},
      // a half-done attempt carried over fails; the count from 0 (as on
      // entering the handle view) succeeds
      {1, "LLRRL", 1},
      {0, "LLRRL", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " " + c.turns);
    mm().Handle_In = c.before;
    turns(c.turns);
    EXPECT_EQ(mm().Handle_In, c.after);
  }
}

TEST_F(Mechanisms, HandleTurnShowsEightFramesAndBlocksTheBackButtonMeanwhile) {
  struct Case {
    const char* button;
    std::vector<int> frames;
  };
  const std::vector<Case> cases = {{"Hot_AAAHandle_R", {0, 1, 2, 3, 4, 5, 6, 7, 0}},
                                   {"Hot_AAAHandle_L", {0, 7, 6, 5, 4, 3, 2, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    sounds().clear();
    press(c.button);
    EXPECT_EQ(mm().NoBack_In, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"push1"});
    // Six frames land 0.06 s apart, each a whole frame late at most.
    wait(0.41);
    EXPECT_EQ(mm().NoBack_In, 1);
    std::vector<int> shown = framesShown(obj("Handle"), mm().Handle_Sp, 0);
    EXPECT_NE(shown.back(), 0);
    wait(0.1);
    EXPECT_EQ(mm().NoBack_In, 0);
    EXPECT_EQ(frameOf(obj("Handle"), mm().Handle_Sp), 0);
    // The whole turn frame by frame.
    press(c.button);
    shown = framesShown(obj("Handle"), mm().Handle_Sp, 40);
    shown.insert(shown.begin(), 0);
    EXPECT_EQ(shown, c.frames);
  }
}

TEST_F(Mechanisms, SecondHandlePressRunsItsOwnChainAndItsOwnTransition) {
  press("Hot_AAAHandle_L");
  frames(2);
  press("Hot_AAAHandle_L");
  wait(0.6);
  EXPECT_EQ(mm().Handle_In, 2);
  EXPECT_EQ(mm().NoBack_In, 0);
  EXPECT_EQ(frameOf(obj("Handle"), mm().Handle_Sp), 0);
}

// ---- ladder ----

TEST_F(Mechanisms, LadderRefusesWithoutTheCatOrWhenAlreadyDown) {
  struct Case {
    int32_t daizaneko;
    int32_t hasigo;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {2, 0}, {1, 1}, {0, 1}}) {
    SCOPED_TRACE(std::to_string(c.daizaneko) + "," + std::to_string(c.hasigo));
    im().daizaneko_In = c.daizaneko;
    mm().hasigo_In = c.hasigo;
    sounds().clear();
    press("Hot_AAAHasigoOrosi");
    EXPECT_EQ(mm().NoBack_In, 0);
    EXPECT_TRUE(pendingDue("AAAFADE_0", 0).empty());
    EXPECT_TRUE(pendingDue("HASIGO_1", 0).empty());
    wait(5);
    EXPECT_EQ(mm().hasigo_In, c.hasigo);
    EXPECT_TRUE(sounds().empty());
  }
}

TEST_F(Mechanisms, LadderTimeline) {
  im().daizaneko_In = 1;
  const double t0 = engine().time();
  press("Hot_AAAHasigoOrosi");
  EXPECT_EQ(mm().NoBack_In, 1);
  EXPECT_EQ(pendingDue("AAAFADE_0", t0), std::vector<double>{0.18});
  EXPECT_EQ(pendingDue("HASIGO_1", t0), std::vector<double>{2.5});

  wait(2.5 - 1.0 / 60);
  EXPECT_EQ(mm().hasigo_In, 0);
  frames(1);  // 2.5 s
  EXPECT_EQ(mm().hasigo_In, 1);
  EXPECT_EQ(sounds(), std::vector<std::string>{"Hasigo_Oto"});
  EXPECT_EQ(mm().NoBack_In, 1);
  const std::vector<double> fade = pendingDue("AAAFADE_0", t0);
  ASSERT_EQ(fade.size(), 1u);
  EXPECT_NEAR(fade[0], 4.5, 1e-9);
  const std::vector<double> end = pendingDue("HASIGO_2", t0);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0], 4.6, 1e-9);

  wait(2.1 - 1.0 / 60);
  EXPECT_EQ(mm().NoBack_In, 1);
  frames(1);  // 4.6 s
  EXPECT_EQ(mm().NoBack_In, 0);
}

TEST_F(Mechanisms, LadderTakesASecondStartUntilItIsDown) {
  im().daizaneko_In = 1;
  const double t0 = engine().time();
  press("Hot_AAAHasigoOrosi");
  wait(1);
  press("Hot_AAAHasigoOrosi");
  EXPECT_EQ(pendingDue("HASIGO_1", t0).size(), 2u);
  wait(2);  // 3 s: the first chain lowered the ladder
  press("Hot_AAAHasigoOrosi");
  EXPECT_EQ(pendingDue("HASIGO_1", t0).size(), 1u);
  wait(5);
  EXPECT_EQ(mm().NoBack_In, 0);
  EXPECT_EQ(mm().hasigo_In, 1);
}

// ---- sliding door ----

TEST_F(Mechanisms, DoorSlidesOverFiveFramesAndStaysOpen) {
  const fe::ObjectRef door = obj("DoorMove");
  press("Hot_AButton_Move");
  EXPECT_EQ(sounds(), std::vector<std::string>{"open"});
  wait(0.18 - 1.0 / 60);
  EXPECT_EQ(frameOf(door, mm().DoorMove_Sp), 0);
  frames(1);  // 0.18 s
  EXPECT_EQ(frameOf(door, mm().DoorMove_Sp), 1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"open", "Gi_Oto"}));
  std::vector<int> shown = framesShown(door, mm().DoorMove_Sp, 60 * 2);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));

  // A second press starts another chain beside the first; both end on 5.
  press("Hot_AButton_Move");
  wait(0.5);
  press("Hot_AButton_Move");
  wait(2);
  EXPECT_EQ(frameOf(door, mm().DoorMove_Sp), 5);
}

// ---- book ----

TEST_F(Mechanisms, BookTurnsWithItsWrapRules) {
  struct Case {
    int shown;  // -1: a picture that is none of the pages
    const char* button;
    int after;
  };
  const std::vector<Case> cases = {
      {0, "Hot_AAPush_Book1_1", 1},   {0, "Hot_AAPush_Book1_2", 1}, {4, "Hot_AAPush_Book1_1", 5},
      {4, "Hot_AAPush_Book1_2", 3},   {8, "Hot_AAPush_Book1_1", 9}, {9, "Hot_AAPush_Book1_1", 0},
      {9, "Hot_AAPush_Book1_2", 8},   {1, "Hot_AAPush_Book1_2", 0}, {-1, "Hot_AAPush_Book1_1", -1},
      {-1, "Hot_AAPush_Book1_2", -1},
  };
  const fe::ObjectRef book = obj("Book1");
  const fe::Sprite* stranger = mm().Handle_Sp[3];
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " " + c.button);
    book.setSprite(c.shown < 0 ? stranger : mm().Book1_Sp[static_cast<std::size_t>(c.shown)]);
    sounds().clear();
    press(c.button);
    EXPECT_EQ(frameOf(book, mm().Book1_Sp), c.after);
    if (c.after < 0) {
      EXPECT_EQ(book.sprite(), stranger);
    }
    EXPECT_EQ(sounds(), std::vector<std::string>{"book_Oto"});
  }
}

}  // namespace
