// The in-game menu, the music switch and the walkthrough pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "move_fixture.h"

namespace {

using fe::test::MoveFixture;
using Sounds = std::vector<std::string>;

// Drives the menu through its buttons and handlers on the simulated clock and compares flags,
// active objects, shown sprites and played sounds. Opening the walkthrough first raises a
// question; once that is accepted, Kouryaku_In becomes 1 and later openings skip it. The page
// tests check KouryakuPage_In and the displayed sprite separately, because a handler has to move
// both together.
struct Menu : ::testing::Test, MoveFixture {
  // Finds the page by comparing sprite pointers, independently of KouryakuPage_In; -1 means the
  // object shows none of the walkthrough pictures.
  int pageShown() {
    const fe::Sprite* s = obj("Kouryaku_Go").sprite();
    for (std::size_t k = 0; k < mm().Kouryaku_Sp.size(); ++k)
      if (mm().Kouryaku_Sp[k] == s) return static_cast<int>(k);
    return -1;
  }
};

TEST_F(Menu, OpensAndClosesWithItsSound) {
  press("AAAAMenu_open");
  EXPECT_TRUE(obj("Menu_Go").activeSelf());
  press("AAAAMenu_close");
  EXPECT_FALSE(obj("Menu_Go").activeSelf());
  EXPECT_EQ(sounds(), (Sounds{"Kan_Oto", "Kan_Oto"}));
}

TEST_F(Menu, MusicSwitchFlipsAndTwoPressesRestoreTheFirstState) {
  EXPECT_TRUE(obj("BGMON_Go").activeSelf());
  EXPECT_FALSE(obj("BGMOFF_Go").activeSelf());
  press("AAAABGM_ONOFF");
  EXPECT_EQ(mm().BGMOFF_In, 1);
  EXPECT_FALSE(obj("BGMON_Go").activeSelf());
  EXPECT_TRUE(obj("BGMOFF_Go").activeSelf());
  press("AAAABGM_ONOFF");
  EXPECT_EQ(mm().BGMOFF_In, 0);
  EXPECT_TRUE(obj("BGMON_Go").activeSelf());
  EXPECT_FALSE(obj("BGMOFF_Go").activeSelf());
  // Any value but 0 counts as off.
  mm().BGMOFF_In = 2;
  // Starting from 2 tells a test against zero from plain arithmetic: 1 - 2 would leave -1 instead
  // of 0.
  mm().AAAABGM_ONOFF();
  EXPECT_EQ(mm().BGMOFF_In, 0);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Menu, SecondSwitchOnlyFlipsItsOwnValue) {
  struct Case {
    int32_t before, after;
  };
  // Only 0 turns into 1; 7 and -1 both fall to 0, so repeated calls settle into 0 and 1 whatever
  // the start.
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 0}, {7, 0}, {-1, 0}}) {
    mm().BGM_In = c.before;
    mm().AABgmOnOff();
    EXPECT_EQ(mm().BGM_In, c.after);
  }
  EXPECT_EQ(mm().BGMOFF_In, 0);
  EXPECT_TRUE(obj("BGMON_Go").activeSelf());
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Menu, DecliningTheQuestionClosesItAndAsksAgainNextTime) {
  // The second round proves that declining leaves Kouryaku_In at 0, so the question returns
  // instead of the pages.
  for (int round = 0; round < 2; ++round) {
    sounds().clear();
    press("AAAAKouryaku_Check");
    EXPECT_TRUE(obj("KouryakuCheck_Go").activeSelf());
    EXPECT_FALSE(obj("Kouryaku_Go").activeSelf());
    press("AAAAKouryaku_Minai");
    EXPECT_FALSE(obj("KouryakuCheck_Go").activeSelf());
    EXPECT_EQ(sounds(), (Sounds{"Kami_Oto", "Kami_Oto"}));
    EXPECT_EQ(mm().Kouryaku_In, 0);
  }
}

TEST_F(Menu, AcceptingOpensTheWalkthroughAfterTheWaitThenItOpensAtOnceOnTheLastPage) {
  press("AAAAKouryaku_Check");
  sounds().clear();
  press("AAAAKouryaku_Miru");
  EXPECT_EQ(mm().NoBack_In, 1);
  // Stops one frame short of 2.5 s, so the single frame below pins the exact moment the pages
  // replace the question.
  wait(2.5 - 1.0 / 60);
  EXPECT_TRUE(obj("KouryakuCheck_Go").activeSelf());  // stays up, silent, during the wait
  EXPECT_FALSE(obj("Kouryaku_Go").activeSelf());
  EXPECT_TRUE(sounds().empty());
  frames(1);  // 2.5 s
  EXPECT_FALSE(obj("KouryakuCheck_Go").activeSelf());
  EXPECT_TRUE(obj("Kouryaku_Go").activeSelf());
  EXPECT_EQ(pageShown(), 0);
  EXPECT_EQ(mm().NoBack_In, 0);
  EXPECT_EQ(mm().Kouryaku_In, 1);
  EXPECT_EQ(sounds(), Sounds{"Kami_Oto"});

  // Two steps forward from page 0 reach page 2, which must survive closing and reopening.
  press("KouryakuPageButton2_Go");
  press("KouryakuPageButton2_Go");
  press("AAAAKouryaku_Close");
  EXPECT_FALSE(obj("Kouryaku_Go").activeSelf());
  sounds().clear();
  press("AAAAKouryaku_Check");
  EXPECT_TRUE(obj("Kouryaku_Go").activeSelf());
  EXPECT_FALSE(obj("KouryakuCheck_Go").activeSelf());
  EXPECT_EQ(pageShown(), 2);
  // On this direct path a single press is expected to play the sound twice.
  EXPECT_EQ(sounds(), (Sounds{"Kami_Oto", "Kami_Oto"}));
}

TEST_F(Menu, PageButtonsStayWithinTheTwentySixPages) {
  struct Case {
    int32_t page;
    const char* button;
    int32_t after;
    bool sound;
  };
  const std::vector<Case> cases = {
      {0, "KouryakuPageButton1_Go", 0, false},   {0, "KouryakuPageButton2_Go", 1, true},
      {1, "KouryakuPageButton1_Go", 0, true},    {24, "KouryakuPageButton2_Go", 25, true},
      {25, "KouryakuPageButton2_Go", 25, false}, {25, "KouryakuPageButton1_Go", 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + c.button);
    mm().KouryakuPage_In = c.page;
    // The picture is set along with the index because a press at either end changes neither, and
    // pageShown() would otherwise report the previous case's page.
    obj("Kouryaku_Go").setSprite(mm().Kouryaku_Sp[static_cast<std::size_t>(c.page)]);
    sounds().clear();
    press(c.button);
    EXPECT_EQ(mm().KouryakuPage_In, c.after);
    EXPECT_EQ(pageShown(), c.after);
    EXPECT_EQ(sounds().size(), c.sound ? 1u : 0u);
  }
}

TEST_F(Menu, PageIndexNeverLeavesTheBookWhateverThePresses) {
  mm().AAAAKouryaku_Open();
  // Page 25 is 25 steps from page 0, so 30 calls leave five that must do nothing.
  for (int i = 0; i < 30; ++i) {
    fe::test::callHandler(mm(), "AAAAKouryakuPage2");
    ASSERT_LE(mm().KouryakuPage_In, 25);
  }
  EXPECT_EQ(pageShown(), 25);
  for (int i = 0; i < 30; ++i) {
    fe::test::callHandler(mm(), "AAAAKouryakuPage1");
    ASSERT_GE(mm().KouryakuPage_In, 0);
  }
  EXPECT_EQ(pageShown(), 0);
  // An index set from outside the book is not used to read a page.
  mm().KouryakuPage_In = 40;
  // From 40, neither 39 nor 41 is a valid index into 26 pictures, so both handlers must leave
  // index and picture untouched.
  fe::test::callHandler(mm(), "AAAAKouryakuPage1");
  fe::test::callHandler(mm(), "AAAAKouryakuPage2");
  EXPECT_EQ(mm().KouryakuPage_In, 40);
  EXPECT_EQ(pageShown(), 0);
}

}  // namespace
