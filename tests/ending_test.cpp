// The ending after the last door and its link screen, on the simulated clock.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "move_fixture.h"

namespace {

using fe::test::MoveFixture;

struct Ending : ::testing::Test, MoveFixture {
  bool placed() { return obj("Title_Clear").localPosition() == fe::Vec3{500, 0, 0}; }
};

TEST_F(Ending, FourStepsAtZeroFourAndAHalfEightAndAHalfTwelveAndAHalfSeconds) {
  struct Mark {
    int frame;  // after the door touch, at 60 frames a second
    bool fadein, placed, congratulation, link;
  };
  const std::vector<Mark> marks = {
      {0, false, false, false, false}, {269, false, false, false, false}, {270, true, true, false, false},
      {509, true, true, false, false}, {510, true, true, true, false},    {749, true, true, true, false},
      {750, true, true, true, true},   {1200, true, true, true, true},
  };
  mm().t12open = 1;
  mm().AApushButton_Door();
  EXPECT_TRUE(obj("Clear_fadeout").activeSelf());
  int at = 0;
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.frame);
    frames(m.frame - at);
    at = m.frame;
    EXPECT_TRUE(obj("Clear_fadeout").activeSelf());
    EXPECT_EQ(obj("Clear_fadein").activeSelf(), m.fadein);
    EXPECT_EQ(placed(), m.placed);
    EXPECT_EQ(obj("Congratulation").activeSelf(), m.congratulation);
    EXPECT_EQ(obj("OPENURL_Gamen").activeSelf(), m.link);
  }
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(mm().t12open, 1);
  EXPECT_EQ(engine().sceneName(), "GameScene");
}

// The game darkens to black before the clear picture is placed, and the
// clear picture then comes out of the black: both covers fade on the clock.
TEST_F(Ending, TheGameFadesOutAndTheClearPictureFadesIn) {
  auto alpha = [&](const char* name) { return obj(name).get()->image()->color.a; };
  struct Mark {
    double at;  // seconds after the door touch
    float fadeout, fadein;  // cover alphas, -1 where the cover is not shown yet
  };
  const std::vector<Mark> marks = {{0.5, 0.125f, -1}, {2.0, 0.5f, -1},  {4.2, 1.0f, -1},
                                   {5.25, 1.0f, 0.75f}, {6.0, 1.0f, 0.5f}, {8.0, 1.0f, 0.0f}};
  mm().t12open = 1;
  mm().AApushButton_Door();
  double at = 0;
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.at);
    wait(m.at - at);
    at = m.at;
    EXPECT_NEAR(alpha("Clear_fadeout"), m.fadeout, 0.03);
    EXPECT_EQ(obj("Clear_fadein").activeSelf(), m.fadein >= 0);
    if (m.fadein >= 0) {
      EXPECT_NEAR(alpha("Clear_fadein"), m.fadein, 0.03);
    }
  }
}

// Each step only shows or places; the test takes every change back at once,
// so each object's list holds one time per step that reached it.
TEST_F(Ending, ASecondDoorTouchRunsASecondTimelineFromThatTouch) {
  std::map<std::string, std::vector<int>> seen;
  auto collect = [&](int frame) {
    for (const char* name : {"Clear_fadeout", "Clear_fadein", "Congratulation", "OPENURL_Gamen"}) {
      if (!obj(name).activeSelf()) continue;
      seen[name].push_back(frame);
      obj(name).setActive(false);
    }
    if (placed()) {
      seen["Title_Clear"].push_back(frame);
      obj("Title_Clear").setLocalPosition(2500, 0, 0);
    }
  };
  mm().AApushButton_Door();
  collect(0);
  for (int f = 1; f <= 60 * 20; ++f) {
    frames(1);
    collect(f);
    if (f == 360) {
      mm().AApushButton_Door();  // 6 s
      collect(f);
    }
  }
  const std::map<std::string, std::vector<int>> expected = {
      {"Clear_fadeout", {0, 360}},    {"Clear_fadein", {270, 630}},   {"Title_Clear", {270, 630}},
      {"Congratulation", {510, 870}}, {"OPENURL_Gamen", {750, 1110}},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(Ending, LinkScreenOpensTheStorePageAndStaysThenLeadsToTheTitle) {
  mm().AApushButton_Door();
  wait(13);
  ASSERT_TRUE(obj("OPENURL_Gamen").activeSelf());
  for (int i = 0; i < 2; ++i) {
    press("AAPush_Review");
    frames(1);
    EXPECT_EQ(engine().sceneName(), "GameScene");
    EXPECT_TRUE(obj("OPENURL_Gamen").activeSelf());
  }
  EXPECT_EQ(game.browser.opened, std::vector<std::string>(2, mm().StoreURL));
  EXPECT_FALSE(mm().StoreURL.empty());
  press("AAPush_Another");
  EXPECT_EQ(engine().sceneName(), "GameScene");  // applied at the end of the frame
  frames(1);
  EXPECT_EQ(engine().sceneName(), "TitleScene");
}

}  // namespace
