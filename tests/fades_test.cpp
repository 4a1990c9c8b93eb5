// The two overlay fades of the game scene on the real scene data: the picture
// walk, the view swap at the darkest step, the back blocker and overlapping
// fades. Frames are 1/60 s, so a 0.02 s step lands on every second frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/MoveManager.h"
#include "test_support.h"

namespace {

using game::MoveManager;
using View = std::optional<std::string>;

// One frame as seen from outside: both overlays' picture indices and the flags.
struct Seen {
  int first, second;
  int32_t noBack2;
  View view;
};

class FadeTest : public ::testing::Test {
 protected:
  static int element(const fe::ObjectRef& overlay, const std::vector<const fe::Sprite*>& pictures) {
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i] == overlay.sprite()) return static_cast<int>(i);
    return -1;
  }
  Seen seen() {
    return {element(mm.Fade_Go, mm.Fade_Sp), element(mm.Fade2_Go, mm.Fade2_Sp), mm.NoBack2_In, mm.wallNo};
  }
  // What is seen now and after each of the next n frames: element k is after k frames.
  std::vector<Seen> record(int n) {
    std::vector<Seen> out{seen()};
    for (int i = 0; i < n; ++i) {
      f.frames(1);
      out.push_back(seen());
    }
    return out;
  }
  // A fade lasts 26 steps of two frames each; a second is ample.
  void runOut() { f.wait(1.0); }

  fe::test::GameFixture f{"GameScene"};
  MoveManager& mm = f.component<MoveManager>("MoveManager");
};

// Consecutive repeats collapsed: the pictures an overlay went through.
std::vector<int> walk(const std::vector<Seen>& frames, int Seen::*which) {
  std::vector<int> out;
  for (const Seen& s : frames)
    if (out.empty() || out.back() != s.*which) out.push_back(s.*which);
  return out;
}

const std::vector<int> kUpAndDown = {0,  1,  2,  3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                     12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2,  1,  0};

TEST_F(FadeTest, OverlaysCoverTheViewAreaAndGoFromClearToDark) {
  const fe::GameObject* area = f.engine().find("ViewArea").get();
  ASSERT_NE(area, nullptr);
  for (const fe::ObjectRef& overlay : {mm.Fade_Go, mm.Fade2_Go}) {
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay.get()->worldPosition(), area->worldPosition());
    EXPECT_GE(overlay.get()->size().x, area->size().x);
    EXPECT_GE(overlay.get()->size().y, area->size().y);
  }
  for (const auto* pictures : {&mm.Fade_Sp, &mm.Fade2_Sp}) {
    // Element 0 lets the view show through; element 13 hides it entirely.
    for (const fe::Shape& s : (*pictures)[0]->shapes) EXPECT_EQ(s.color.a, 0.0f);
    bool covers = false;
    for (const fe::Shape& s : (*pictures)[13]->shapes)
      covers = covers || (s.kind == fe::Shape::Kind::Rect && s.color.a == 1.0f && s.w >= 700 && s.h >= 600);
    EXPECT_TRUE(covers);
  }
}

TEST_F(FadeTest, EachFadeClimbsToItsDarkestPictureAndBackWhileHoldingTheBlocker) {
  struct Case {
    const char* name;
    void (*start)(MoveManager&);
    int Seen::*overlay;
    int Seen::*other;
  };
  const std::vector<Case> cases = {
      {"first", [](MoveManager& m) { fe::test::callHandler(m, "AAAFADE_0"); }, &Seen::first, &Seen::second},
      {"second", [](MoveManager& m) { fe::test::callHandler(m, "AAAFADE2_0"); }, &Seen::second, &Seen::first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mm.NoBack_In = 1;  // held by a longer sequence across its fade
    c.start(mm);
    EXPECT_EQ(mm.NoBack2_In, 1);
    const std::vector<Seen> frames = record(60);
    EXPECT_EQ(walk(frames, c.overlay), kUpAndDown);
    EXPECT_EQ(walk(frames, c.other), std::vector<int>{0});
    // A step every second frame: the darkest picture on frame 26, the end on 52.
    EXPECT_EQ(frames[1].*c.overlay, 0);
    EXPECT_EQ(frames[2].*c.overlay, 1);
    EXPECT_EQ(frames[26].*c.overlay, 13);
    EXPECT_EQ(frames[28].*c.overlay, 12);
    EXPECT_EQ(frames[51].*c.overlay, 1);
    EXPECT_EQ(frames[51].noBack2, 1);
    EXPECT_EQ(frames[52].*c.overlay, 0);
    EXPECT_EQ(frames[52].noBack2, 0);
    EXPECT_EQ(mm.NoBack_In, 1);
    mm.NoBack_In = 0;
  }
}

TEST_F(FadeTest, FirstFadeSwapsLinkedViewsAtItsDarkestStepAndTheSecondNeverDoes) {
  struct Case {
    View start, afterOne, afterTwo;
  };
  const std::vector<Case> cases = {
      {"KOYA", "HEYA", "KOYA"},
      {"HEYA", "KOYA", "HEYA"},
      {"DAIZA", "KAWAUP", "DAIZA"},
      {"KAWAUP", "DAIZA", "KAWAUP"},
      {"MATO", "MATOPASS", "MATOPASS"},  // no way back from the solved target
      {"NEKO1", "YANE", "YANE"},
      {"NEKO2", "YANE", "YANE"},
      {"KEIDAI", "KEIDAI", "KEIDAI"},
      {"YANE", "YANE", "YANE"},
      {"koya", "koya", "koya"},  // names are case-sensitive
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.value_or("null"));
    mm.wallNo = c.start;
    fe::test::callHandler(mm, "AAAFADE_0");
    const std::vector<Seen> frames = record(60);
    EXPECT_EQ(mm.wallNo, c.afterOne);
    // The view changes exactly when the overlay is darkest.
    bool dark = false;
    for (const Seen& s : frames) {
      dark = dark || s.first == 13;
      EXPECT_EQ(s.view, dark ? c.afterOne : c.start);
    }
    EXPECT_TRUE(dark);
    fe::test::callHandler(mm, "AAAFADE_0");
    runOut();
    EXPECT_EQ(mm.wallNo, c.afterTwo);

    mm.wallNo = c.start;
    fe::test::callHandler(mm, "AAAFADE2_0");
    runOut();
    EXPECT_EQ(mm.wallNo, c.start);
    EXPECT_EQ(mm.NoBack2_In, 0);
  }
}

TEST_F(FadeTest, SecondStartOfTheSameFadeRunsBesideTheFirst) {
  mm.wallNo = "KOYA";
  fe::test::callHandler(mm, "AAAFADE_0");
  f.frames(3);
  fe::test::callHandler(mm, "AAAFADE_0");
  const std::vector<Seen> frames = record(60);  // from the second start on

  // Each applies its own swap, so the pair swaps there and back.
  std::vector<View> views;
  for (const Seen& s : frames)
    if (views.empty() || views.back() != s.view) views.push_back(s.view);
  EXPECT_EQ(views, (std::vector<View>{"KOYA", "HEYA", "KOYA"}));
  EXPECT_EQ(mm.wallNo, "KOYA");

  // The first to end drops the blocker while the other still draws.
  std::size_t dropped = 0;
  while (dropped < frames.size() && frames[dropped].noBack2 == 1) ++dropped;
  ASSERT_LT(dropped, frames.size());
  bool stillFading = false;
  for (std::size_t i = dropped; i < frames.size(); ++i) {
    stillFading = stillFading || frames[i].first != 0;
    EXPECT_EQ(frames[i].noBack2, 0);
  }
  EXPECT_TRUE(stillFading);
  EXPECT_EQ(frames.back().first, 0);
}

TEST_F(FadeTest, BothFadesRunAtOnceOnTheirOwnOverlays) {
  mm.wallNo = "DAIZA";
  fe::test::callHandler(mm, "AAAFADE_0");
  std::vector<Seen> frames = record(4);
  fe::test::callHandler(mm, "AAAFADE2_0");
  const std::vector<Seen> rest = record(70);
  frames.insert(frames.end(), rest.begin(), rest.end());

  EXPECT_EQ(walk(frames, &Seen::first), kUpAndDown);
  EXPECT_EQ(walk(frames, &Seen::second), kUpAndDown);
  EXPECT_EQ(mm.wallNo, "KAWAUP");  // only the first fade swaps

  std::size_t dropped = 0;
  while (dropped < frames.size() && frames[dropped].noBack2 == 1) ++dropped;
  ASSERT_LT(dropped, frames.size());
  EXPECT_EQ(frames[dropped].first, 0);
  EXPECT_NE(frames[dropped].second, 0);  // the second fade is still dark
}

}  // namespace
