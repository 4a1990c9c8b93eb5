// The view grid, Display, and the overlays the view controller's update shows
// or places every frame.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/views/ViewTables.h"
#include "alloc_counter.h"
#include "test_support.h"

namespace {

using fe::test::GameFixture;
using game::ItemManager;
using game::MoveManager;

// A shown view's centre in world coordinates. The canvas moves rather than the view, so every view
// of the grid must land on this same point once its cell's offset is applied.
constexpr fe::Vec3 kViewAreaCentre{0, 230, 0};
// Where no rule puts anything.
constexpr fe::Vec3 kAway{12345, -678, 0};

// Each test gets its own freshly loaded scene. The accessors look the component or object up on
// every call, so nothing is cached between steps of a test.
struct ViewsTest : ::testing::Test {
  ViewsTest() : f("GameScene") {}
  MoveManager& mm() { return f.component<MoveManager>("MoveManager"); }
  ItemManager& im() { return f.component<ItemManager>("ItemManager"); }
  fe::ObjectRef obj(const char* name) { return f.engine().find(name); }
  fe::Vec3 canvas() { return obj("ViewCanvas").localPosition(); }
  // Display moves the canvas at once, without a frame. The overlays follow the view only in the
  // per-frame update, so tests of those run at least one frame after calling this.
  void show(const char* view) {
    mm().wallNo = view;
    mm().Display();
  }
  GameFixture f;
};

TEST(ViewStart, BeginsOnTheShrineGroundsWithOrWithoutStoredProgress) {
  for (bool stored : {false, true}) {
    GameFixture f;
    // The store is filled before the scene loads, because the flags are read during loading:
    // t11open is checked below with no frame run in between. The starting view must stay the same
    // either way.
    if (stored)
      for (const char* key : {"KEY_T11OPEN", "KEY_T12OPEN", "KEY_HASIGO", "KEY_HAVEITEM3"})
        f.store().setInt(key, 1);
    f.engine().loadSceneNow("GameScene");
    const MoveManager& mm = f.component<MoveManager>("MoveManager");
    EXPECT_EQ(mm.wallNo, "KEIDAI");
    EXPECT_EQ(f.engine().find("ViewCanvas").localPosition(), (fe::Vec3{-700, 0, 0}));
    EXPECT_EQ(mm.t11open, stored ? 1 : 0);
  }
}

// The cells sampled here sit at multiples of -700 in x and, below the first row at 0, at 716 plus
// multiples of 600 in y. DANGO4, for example, is 20 * -700 = -14000 and 716 + 2 * 600 = 1916.
TEST_F(ViewsTest, GridPlacesTheCanvasOnTheViewsCell) {
  struct Case {
    const char* view;
    fe::Vec3 at;
  };
  const std::vector<Case> cases = {
      {"KEIDAI", {-700, 0, 0}},          {"DANGO4", {-14000, 1916, 0}},
      {"ISUPASSOPEN", {-3500, 3716, 0}}, {"HEYA", {-7000, 716, 0}},
      {"KAGIANA", {-13300, 1316, 0}},    {"YANE", {-7000, 3116, 0}},
      {"TUBOUP", {-10500, 2516, 0}},     {"E", {-3500, 1316, 0}},
      {"OMOTYAOPEN", {-10500, 0, 0}},    {"NAKATOUROUPASSOPEN", {-5600, 1916, 0}},
  };
  // All cases share one scene, so each starts from the previous case's cell. A placement that
  // added to the current position instead of setting it would fail from the second case on.
  for (const Case& c : cases) {
    show(c.view);
    EXPECT_EQ(canvas(), c.at) << c.view;
  }
}

// The grid and the view pictures of the scene agree: each view, once shown,
// fills the view area.
TEST_F(ViewsTest, EveryViewOfTheGridFillsTheViewArea) {
  std::size_t views = 0;
  for (const game::views::ViewCell& cell : game::views::viewGrid()) {
    const std::string name(cell.name);
    show(name.c_str());
    const fe::GameObject* view = obj(("View_" + name).c_str()).get();
    ASSERT_NE(view, nullptr) << name;
    EXPECT_EQ(view->worldPosition(), kViewAreaCentre) << name;
    EXPECT_TRUE(f.engine().onScreen(*view)) << name;
    ++views;
  }
  // The exact count keeps the loop from passing on an empty or shortened table; adding a view to
  // the grid means raising it.
  EXPECT_EQ(views, 105u);
}

TEST_F(ViewsTest, UnknownNamesLeaveTheCanvasWhereItWas) {
  // Starting away from KEIDAI matters: a fallback to the first view's cell would otherwise look
  // the same as leaving the canvas alone.
  show("DANGO4");
  for (const char* name : {"keidai", "Keidai", "KEIDAI ", " KEIDAI", "", "VIEW_KEIDAI", "KEIDAI3"}) {
    show(name);
    EXPECT_EQ(canvas(), (fe::Vec3{-14000, 1916, 0})) << "'" << name << "'";
    EXPECT_EQ(mm().wallNo, name);
  }
  // wallNo is optional, so having no name at all is a separate case from the empty string above.
  // Display must leave the canvas in place for both.
  mm().wallNo.reset();
  mm().Display();
  EXPECT_EQ(canvas(), (fe::Vec3{-14000, 1916, 0}));
}

// Only the value 1 counts as set, and either flag is enough: the row {2, 0} expects the blocker
// hidden although the flag is not zero.
TEST_F(ViewsTest, BackBlockerFollowsEitherFlag) {
  struct Case {
    int32_t noBack, noBack2;
    bool shown;
  };
  for (const Case& c :
       std::vector<Case>{{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}, {2, 0, false}}) {
    mm().NoBack_In = c.noBack;
    mm().NoBack2_In = c.noBack2;
    f.frames(1);
    EXPECT_EQ(obj("No_Back").activeSelf(), c.shown) << c.noBack << "," << c.noBack2;
  }
}

// While shown, the blocker takes the tap meant for the back button.
TEST_F(ViewsTest, ShownBlockerTakesTheBackButtonsTap) {
  const fe::Vec3 button = obj("Btn_Back").get()->worldPosition();
  // World coordinates have their origin at the screen's centre with y upwards, while taps count
  // from the top left with y downwards. A button at world y -100 is therefore tapped 100 below
  // half the screen height.
  const float sx = button.x + fe::kScreenWidth / 2, sy = fe::kScreenHeight / 2 - button.y;
  EXPECT_LT(button.y, 230 - 300) << "the bar lies under the view area";

  mm().NoBack2_In = 1;
  f.frames(1);
  EXPECT_EQ(f.engine().hitTest(sx, sy), obj("No_Back").get());
  f.engine().tap(sx, sy);
  EXPECT_EQ(mm().wallNo, "KEIDAI");

  // The second half taps the same point with the blocker gone. Reaching KOYA proves that the first
  // tap was held back by the blocker and did not simply miss the button.
  mm().NoBack2_In = 0;
  f.frames(1);
  f.engine().tap(sx, sy);
  EXPECT_EQ(mm().wallNo, "KOYA");
}

// 1 switches the music off and 0 switches it on; any other value leaves it as it was. That is why
// 2 is tried from both starting states.
TEST_F(ViewsTest, MusicFollowsOnlyTheTwoSwitchStates) {
  struct Case {
    bool before;
    int32_t off;
    bool after;
  };
  for (const Case& c : std::vector<Case>{
           {true, 1, false}, {false, 0, true}, {true, 2, true}, {false, 2, false}, {false, -1, false}}) {
    obj("BGM").setActive(c.before);
    mm().BGMOFF_In = c.off;
    f.frames(1);
    EXPECT_EQ(obj("BGM").activeSelf(), c.after) << c.off;
  }
}

// The ladder flag must be 1 together with at least one of the two pedestal flags. The last row,
// {1, 2, 2}, shows that a pedestal value of 2 does not count. The near and the distant picture
// follow the same rule.
TEST_F(ViewsTest, LadderNeedsTheLadderDownAndCatOrBucketOnThePedestal) {
  struct Case {
    int32_t hasigo, neko, oke;
    bool shown;
  };
  for (const Case& c : std::vector<Case>{
           {1, 0, 0, false}, {1, 1, 0, true}, {1, 0, 1, true}, {0, 1, 1, false}, {1, 2, 2, false}}) {
    mm().hasigo_In = c.hasigo;
    im().daizaneko_In = c.neko;
    im().daizaoke_In = c.oke;
    f.frames(1);
    EXPECT_EQ(obj("Hasigo_Go").activeSelf(), c.shown) << c.hasigo << c.neko << c.oke;
    EXPECT_EQ(obj("HasigoHiki_Go").activeSelf(), c.shown) << c.hasigo << c.neko << c.oke;
  }
}

// These layers are moved, not switched off: x 0 puts one on screen and x 1000 parks it outside.
// Hanabi_Go depends on the view alone, while HanabiHiki_Go also needs t11open to be 1, as the two
// KOYA rows show.
TEST_F(ViewsTest, FireworksLayersComeOnScreenOnlyOnTheirViews) {
  struct Case {
    const char* view;
    int32_t t11open;
    float hanabiX, hikiX;
  };
  for (const Case& c : std::vector<Case>{{"YANE", 0, 0, 1000},
                                         {"YANE", 1, 0, 1000},
                                         {"KOYA", 0, 1000, 1000},
                                         {"KOYA", 1, 1000, 0},
                                         {"KEIDAI", 1, 1000, 1000}}) {
    show(c.view);
    mm().t11open = c.t11open;
    f.frames(1);
    EXPECT_EQ(obj("Hanabi_Go").localPosition(), (fe::Vec3{c.hanabiX, 0, 0})) << c.view << c.t11open;
    EXPECT_EQ(obj("HanabiHiki_Go").localPosition(), (fe::Vec3{c.hikiX, 0, 0})) << c.view << c.t11open;
    EXPECT_EQ(f.engine().onScreen(*obj("Hanabi_Go").get()), c.hanabiX == 0) << c.view;
  }
}

// All four conditions must hold together. Each failing row breaks exactly one of them, so a
// condition dropped from the rule is caught by its own row.
TEST_F(ViewsTest, BowShowsOnTheTargetWithBothHalvesAndSlotEightSelected) {
  struct Case {
    const char* view;
    int32_t half1, half2, slot;
    bool shown;
  };
  for (const Case& c : std::vector<Case>{{"MATO", 1, 1, 8, true},
                                         {"MATO", 1, 0, 8, false},
                                         {"MATO", 0, 1, 8, false},
                                         {"MATO", 1, 1, 7, false},
                                         {"MATOPASS", 1, 1, 8, false}}) {
    show(c.view);
    im().haveItem18a = c.half1;
    im().haveItem18b = c.half2;
    im().item_Flame_Set = c.slot;
    f.frames(1);
    EXPECT_EQ(obj("Yumiya_Go").activeSelf(), c.shown) << c.view << c.half1 << c.half2 << c.slot;
  }
}

TEST_F(ViewsTest, PageButtonsHideOnTheFirstAndLastPage) {
  struct Case {
    std::size_t page;
    bool previous, next;
  };
  for (const Case& c :
       std::vector<Case>{{0, false, true}, {1, true, true}, {24, true, true}, {25, true, false}}) {
    // The page is set only through the picture, so the update has to work out the first and last
    // page from the sprite on show. With 26 pages the ends are indexes 0 and 25.
    obj("Kouryaku_Go").setSprite(mm().Kouryaku_Sp[c.page]);
    f.frames(1);
    EXPECT_EQ(obj("KouryakuPageButton1_Go").activeSelf(), c.previous) << c.page;
    EXPECT_EQ(obj("KouryakuPageButton2_Go").activeSelf(), c.next) << c.page;
  }
}

// The bar and the marker are the rules' to place: moved from outside, after a
// still frame that the shortcut would skip, they are back on the next frame.
TEST_F(ViewsTest, BarAndMarkerMovedFromOutsideAreBackOnTheNextFrame) {
  f.frames(2);
  const fe::Vec3 bar = obj("LeftRightBack").localPosition();
  const fe::Vec3 marker = obj("PMove_Go").localPosition();
  // Both positions are checked after moving either object, so putting one back must not disturb
  // the other.
  for (const char* name : {"LeftRightBack", "PMove_Go"}) {
    SCOPED_TRACE(name);
    obj(name).setLocalPosition(kAway.x, kAway.y, kAway.z);
    f.frames(1);
    EXPECT_EQ(obj("LeftRightBack").localPosition(), bar);
    EXPECT_EQ(obj("PMove_Go").localPosition(), marker);
  }
}

TEST_F(ViewsTest, PerFrameUpdateAllocatesNothing) {
  struct Case {
    const char* view;
    int32_t t11open, hasigo, slot;
  };
  for (const Case& c : std::vector<Case>{{"KEIDAI", 0, 0, 0},
                                         {"YANE", 1, 1, 0},
                                         {"KOYA", 1, 1, 0},
                                         {"MATO", 0, 0, 8},
                                         {"NAKATOUROUPASSOPEN", 1, 1, 8}}) {
    show(c.view);
    mm().t11open = c.t11open;
    mm().hasigo_In = c.hasigo;
    // The pedestal flag follows the ladder flag, so the rows with 1 run the update with the ladder
    // shown.
    im().daizaneko_In = c.hasigo;
    im().haveItem18a = im().haveItem18b = 1;
    im().item_Flame_Set = c.slot;
    // A few frames first let the changes of view and flags settle, so that the count covers only
    // the steady state.
    f.frames(3);
    im().writeProgress();  // the first write of an entry creates it
    fe::test::startCountingAllocations();
    // Update is called directly rather than through a frame, which keeps the engine's own
    // allocations out of the count.
    for (int i = 0; i < 10; ++i) {
      mm().Update(1.0f / 60);
      im().writeProgress();
    }
    EXPECT_EQ(fe::test::stopCountingAllocations(), 0u) << c.view;
  }
}

TEST(ViewConsole, StoreAndViewAfterTheFirstFrame) {
  GameFixture f;
  // Loading and running frames print nothing, so the expected text holds one line for each of the
  // three queries, in their order.
  EXPECT_EQ(f.console("load GameScene\n"
                      "frames 1\n"
                      "store count\n"
                      "get MoveManager.wallNo\n"
                      "obj MoveManager.move\n"),
            "96\nKEIDAI\nactive=1 pos=-700,0,0\n");
}

}  // namespace
