// Panels that cover the game hold every tap outside their own buttons: a tap
// anywhere on the screen, hit-tested like a finger, reaches only the panel
// (its buttons or its cover), never a hotspot, the back bar or the menu button
// beneath. The item close-up also leaves the inventory rows and the look
// button live, since items are combined in it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "move_fixture.h"

namespace {

using fe::test::MoveFixture;

struct PanelCase {
  const char* name;
  std::function<void(MoveFixture&)> open;
  std::vector<std::string> roots;  // the panel's objects: they and their children may take a tap
  std::vector<std::string> alsoLive;
};

bool under(const fe::GameObject* o, const std::set<std::string>& roots) {
  for (; o; o = o->parent().get())
    if (roots.count(o->name())) return true;
  return false;
}

// Screen points every 12 pixels over the whole 720 x 1280 screen.
template <class F>
void everyPoint(F f) {
  for (float y = 2; y < 1280; y += 12)
    for (float x = 2; x < 720; x += 12) f(x, y);
}

std::vector<std::string> slotsAndLook() {
  std::vector<std::string> v{"About_Item_Look"};
  for (int k = 1; k <= 10; ++k) v.push_back("Item" + std::to_string(k) + "_Icon");
  return v;
}

TEST(PanelCovers, EveryPanelTakesEveryTapOutsideItsOwnButtons) {
  const std::vector<PanelCase> cases = {
      {"item close-up",
       [](MoveFixture& f) {
         f.im().haveItem6 = 1;
         f.frames(2);
         f.press("Item6_Icon");
         f.press("About_Item_Look");
       },
       {"Item_Panel", "About_Item_Modori"},
       slotsAndLook()},
      {"menu", [](MoveFixture& f) { f.press("AAAAMenu_open"); }, {"Menu_Go"}, {}},
      {"walkthrough question",
       [](MoveFixture& f) {
         f.press("AAAAMenu_open");
         f.press("AAAAKouryaku_Check");
       },
       {"KouryakuCheck_Go"},
       {}},
      {"walkthrough page",
       [](MoveFixture& f) {
         f.press("AAAAMenu_open");
         f.press("AAAAKouryaku_Check");
         f.press("AAAAKouryaku_Miru");
         f.wait(3);  // the question stays up for 2.5 s, then the first page opens
         f.press("KouryakuPageButton2_Go");
       },
       {"Kouryaku_Go"},
       {}},
      {"ending, fading out",
       [](MoveFixture& f) {
         f.mm().t12open = 1;
         f.mm().AApushButton_Door();
         f.wait(1);
       },
       {"Ending"},
       {}},
      {"ending, link screen",
       [](MoveFixture& f) {
         f.mm().t12open = 1;
         f.mm().AApushButton_Door();
         f.wait(13);
       },
       {"Ending"},
       {}},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    MoveFixture f;
    f.frames(2);
    const std::set<std::string> roots(c.roots.begin(), c.roots.end());
    const std::set<std::string> live(c.alsoLive.begin(), c.alsoLive.end());
    int gameButtonsBefore = 0;
    everyPoint([&](float x, float y) {
      const fe::GameObject* hit = f.engine().hitTest(x, y);
      if (hit && !under(hit, roots) && !live.count(hit->name())) ++gameButtonsBefore;
    });
    ASSERT_GT(gameButtonsBefore, 100) << "the game beneath takes taps before the panel opens";
    c.open(f);
    f.frames(1);
    std::set<std::string> reached, leaked;
    everyPoint([&](float x, float y) {
      const fe::GameObject* hit = f.engine().hitTest(x, y);
      if (!hit) return;  // a tap that finds no button does nothing
      if (under(hit, roots) || live.count(hit->name()))
        reached.insert(hit->name());
      else
        leaked.insert(hit->name());
    });
    EXPECT_TRUE(leaked.empty()) << "taps reach past the panel: " << (leaked.empty() ? "" : *leaked.begin());
    for (const std::string& name : live) EXPECT_TRUE(reached.count(name)) << name << " stays live";
  }
}

}  // namespace
