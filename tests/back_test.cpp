// The back button, its back map and the arrow buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ButtonPassManager.h"
#include "game/MoveManager.h"
#include "game/views/ViewTables.h"
#include "test_support.h"

namespace {

using fe::test::GameFixture;
using game::ButtonPassManager;
using game::MoveManager;

// Loads GameScene and presses its back and arrow buttons by object name, then compares the view
// name, the canvas position, the panel counter and the played sounds with what is expected. The
// scene tests pick a starting view with show, act on it, and read the result from the live
// components. Played sounds pile up for a whole test, so one check at the end covers every press
// before it. The back map's own rows are checked separately, without a scene.
struct BackTest : ::testing::Test {
  BackTest() : f("GameScene") {}
  MoveManager& mm() { return f.component<MoveManager>("MoveManager"); }
  int32_t& buttonNo() { return f.component<ButtonPassManager>("ButtonPassManager").buttonNo; }
  fe::Vec3 canvas() { return f.engine().find("ViewCanvas").localPosition(); }
  void show(const std::string& view) {
    // The name is set before the call because Display works from wallNo.
    mm().wallNo = view;
    mm().Display();
  }
  // Presses the bar's button as a player would.
  void press(const char* button) { f.engine().press(*f.engine().find(button).get()); }
  std::vector<std::string>& sounds() { return f.game.audio.played; }
  GameFixture f;
};

// Every view but "HEYA" has exactly one row, and every parent is a view.
TEST(BackMap, CoversTheGridExceptTheRoom) {
  std::set<std::string> grid, children;
  for (const auto& cell : game::views::viewGrid()) grid.emplace(cell.name);
  for (const auto& link : game::views::backMap()) {
    // emplace reports false when the name is already in the set, which is how a second row for one
    // view is caught.
    EXPECT_TRUE(children.emplace(link.view).second) << "two rows for " << link.view;
    EXPECT_TRUE(grid.count(std::string(link.parent))) << link.parent;
    EXPECT_NE(link.view, link.parent);
  }
  // The room is removed only after the loop, because it has no row of its own but is still a valid
  // parent, for example of TATAMI.
  grid.erase("HEYA");
  EXPECT_EQ(children, grid);
}

TEST_F(BackTest, EveryRowLeadsToItsParentSilentlyAndClearsTheCounter) {
  for (const auto& link : game::views::backMap()) {
    show(std::string(link.view));
    // Any value other than 0 would do; it makes the reset by the back button visible.
    buttonNo() = 7;
    press("Btn_Back");
    EXPECT_EQ(mm().wallNo, link.parent) << link.view;
    EXPECT_EQ(canvas(), *game::views::canvasPositionOf(link.parent)) << link.view;
    EXPECT_EQ(buttonNo(), 0) << link.view;
  }
  EXPECT_TRUE(sounds().empty());
}

// Rows where back is not the way in reversed, and the two starting places.
TEST_F(BackTest, IrregularRows) {
  struct Case {
    const char* from;
    const char* to;
  };
  const std::vector<Case> cases = {
      {"KEIDAI", "KOYA"},
      {"KOYA", "KEIDAI"},
      {"DRIVAOPEN2", "DRIVAOPEN1"},
      {"DRIVAOPEN1", "KOYA"},
      {"TATAMIOPEN4", "TATAMIOPEN1"},
      {"TATAMIOPEN3", "TATAMIOPEN2"},
      {"YUNOMI", "YOKOPASSOPEN"},
      {"ISUUP", "ISU2"},
      {"EOPEN", "EURA"},
      {"KAGIANA", "KOYA"},
      {"YANE", "KOYA"},
      {"YOKOPASS", "DESKUP"},
      {"MONHIKI", "KEIDAI2"},
      {"PANELPASSOPEN", "YATAI2"},
      {"DAIZA", "KAWA"},
  };
  for (const Case& c : cases) {
    show(c.from);
    press("Btn_Back");
    EXPECT_EQ(mm().wallNo, c.to) << c.from;
  }
}

TEST_F(BackTest, BackAndBackAgain) {
  struct Case {
    const char* start;
    std::vector<const char*> path;
  };
  // Each case calls show once, so every press starts where the last one ended. From NIDANUEOPEN
  // the third press reaches HEYA, and the fourth leaves the name at HEYA.
  for (const Case& c : std::vector<Case>{{"KEIDAI", {"KOYA", "KEIDAI", "KOYA"}},
                                         {"DRIVAOPEN2", {"DRIVAOPEN1", "KOYA", "KEIDAI"}},
                                         {"NIDANUEOPEN", {"NIDAN", "TATAMI", "HEYA", "HEYA"}}}) {
    show(c.start);
    for (const char* expected : c.path) {
      press("Btn_Back");
      EXPECT_EQ(mm().wallNo, expected) << c.start;
    }
  }
}

// The room is left through the fade, whose view swap changes the view later.
TEST_F(BackTest, BackInTheRoomStartsTheFadeAndStaysForNow) {
  show("HEYA");
  buttonNo() = 3;
  press("Btn_Back");
  EXPECT_EQ(mm().wallNo, "HEYA");
  // This is the room's own position, so the canvas has not moved yet either.
  EXPECT_EQ(canvas(), (fe::Vec3{-7000, 716, 0}));
  EXPECT_EQ(buttonNo(), 0);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Suraido_Oto"}));
  EXPECT_EQ(mm().NoBack2_In, 1) << "the fade has started";
  f.frames(1);
  EXPECT_TRUE(f.engine().find("No_Back").activeSelf());
}

TEST_F(BackTest, NamesWithoutParentAreShownAgain) {
  for (const char* name : {"NOWHERE", "keidai", ""}) {
    show("DANGO4");
    // Only the name changes here, without Display, so the canvas still stands at DANGO4's position
    // and must be found there after the press.
    mm().wallNo = name;
    buttonNo() = 2;
    press("Btn_Back");
    EXPECT_EQ(mm().wallNo, name);
    EXPECT_EQ(canvas(), (fe::Vec3{-14000, 1916, 0})) << name;
    EXPECT_EQ(buttonNo(), 0) << name;
  }
  EXPECT_TRUE(sounds().empty());
}

TEST_F(BackTest, ArrowsOnlyShowTheCurrentViewAgain) {
  for (const char* arrow : {"Btn_Right", "Btn_Left"}) {
    show("KEIDAI");
    // Moves the canvas away from KEIDAI's place at -700, so that its return proves the arrow
    // displayed the view again.
    f.engine().find("ViewCanvas").setLocalPosition(0, 0, 0);
    buttonNo() = 4;
    press(arrow);
    EXPECT_EQ(mm().wallNo, "KEIDAI") << arrow;
    EXPECT_EQ(canvas(), (fe::Vec3{-700, 0, 0})) << arrow;
    // Unlike the back button, an arrow keeps the counter.
    EXPECT_EQ(buttonNo(), 4) << arrow;
  }
  EXPECT_TRUE(sounds().empty());
}

TEST_F(BackTest, SecondBackControlOnlySetsItsFlag) {
  show("DESK");
  f.console("call MoveManager.AAABack2");
  EXPECT_EQ(mm().Back2_In, 1);
  EXPECT_EQ(mm().wallNo, "DESK");
}

}  // namespace
