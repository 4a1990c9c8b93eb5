// Whatever a view shows is current and can be tapped at once, checked over
// the committed playthrough: at every settled moment (after each wait, with
// no sequence holding the back button) no use spot lies above a picture that
// progress revealed on its view, and right after each use that changes its
// view the finger, tapping the same place again (or the change it drew, shown),
// finds the way on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/MoveManager.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using fe::GameObject;

const fs::path kScripts = fs::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts";

bool boundTo(const GameObject& o, const std::string& binding) {
  if (!o.button()) return false;
  for (const fe::Binding& b : o.button()->bindings)
    if (b.objectName + "." + b.handlerName == binding) return true;
  return false;
}

// A use spot: a button that uses the selected item on the world.
bool isUseSpot(const GameObject& o) {
  if (!o.button()) return false;
  for (const fe::Binding& b : o.button()->bindings) {
    const std::string& h = b.handlerName;
    if (b.objectName == "ItemManager" &&
        ((h.size() > 4 && h.compare(h.size() - 4, 4, "_ari") == 0) || h == "ADaiza"))
      return true;
  }
  return false;
}

bool under(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent().get())
    if (o == ancestor) return true;
  return false;
}

struct Box {
  float x0, y0, x1, y1;
  float area() const { return (x1 - x0) * (y1 - y0); }
};
Box box(const GameObject& o) {
  const fe::Vec3 p = o.worldPosition();
  const fe::Vec2 s = o.size();
  return {p.x - s.x / 2, p.y - s.y / 2, p.x + s.x / 2, p.y + s.y / 2};
}
float overlap(const Box& a, const Box& b) {
  const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return w > 0 && h > 0 ? w * h : 0;
}

// After the use at `spot` has settled, a tap on `at` (the spot itself unless
// the change is drawn elsewhere on the view) must reach `leadsOn`.
struct LeadsOn {
  const char* spot;
  const char* at;
  const char* leadsOn;
  const char* once = nullptr;  // a progress field that the use must have set to 1 first
};
const std::vector<LeadsOn> kLeadsOn = {
    {"Hot_AKugi_ari", "Hot_AKugi_ari", "MoveManager.AWatapass"},
    {"Hot_ANezi_ari", "Hot_ANezi_ari", "MoveManager.AATourounezi"},
    {"Hot_AFire2_ari", "Hot_AFire2_ari", "MoveManager.AAAHimohakoopen"},
    {"Hot_ARenti_ari", "Hot_ARenti_ari", "MoveManager.AAAARentiopen"},
    {"Hot_ANezi2_ari", "Hot_ANezi2_ari", "MoveManager.AAAAAIsupass"},
    {"Hot_ATineri_ari", "Hot_ATineri_ari", "MoveManager.AOmotyaopen"},
    {"Hot_AAAHasigoOrosi", "Hasigo_Go", "MoveManager.AAAKawaup"},
    // The lid pops up above the hollows, which keep their own tap area.
    {"Hot_AOrb_ari", "Panel1_Go3", "MoveManager.AAAOrbhakoopen", "ItemManager.Panel1_In[1]"},
    // The key takes the player back to the hut: the door is drawn open there.
    {"Hot_AKey_ari", "HutDoor_Open", "MoveManager.AAKagiana"},
};

class ViewsCurrent : public ::testing::Test, public fe::test::GameFixture {
 protected:
  game::MoveManager& mm() { return component<game::MoveManager>("MoveManager"); }
  const GameObject* currentView() {
    if (!mm().wallNo) return nullptr;
    return engine().find("View_" + *mm().wallNo).get();
  }

  // Pictures progress shows: hidden when the scene is loaded, no button.
  void noteHiddenAtLoad() {
    fe::test::GameFixture fresh("GameScene");
    for (const auto& o : fresh.engine().objects())
      if (!o->activeSelf() && o->image() && !o->button()) hiddenAtLoad.insert(o->name());
  }

  void checkNoSpotAboveWhatWasRevealed(const std::string& where) {
    const GameObject* view = currentView();
    if (!view) return;
    std::vector<std::pair<std::size_t, const GameObject*>> spots, pictures;
    const auto& objects = engine().objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const GameObject& o = *objects[i];
      if (!o.activeInHierarchy() || !under(&o, view)) continue;
      if (isUseSpot(o)) spots.push_back({i, &o});
      if (hiddenAtLoad.count(o.name())) pictures.push_back({i, &o});
    }
    for (const auto& [si, spot] : spots)
      for (const auto& [pi, picture] : pictures)
        if (pi < si && !under(spot, picture) &&
            overlap(box(*spot), box(*picture)) > 0.25f * box(*spot).area())
          ADD_FAILURE() << where << ": on " << *mm().wallNo << " the use spot " << spot->name()
                        << " lies above what progress revealed: " << picture->name();
  }

  std::set<std::string> hiddenAtLoad;
};

TEST_F(ViewsCurrent, OverThePlaythroughNoSpotHidesARevealAndEveryChangedThingLeadsOn) {
  noteHiddenAtLoad();
  std::ifstream in(kScripts / "playthrough.console");
  ASSERT_TRUE(in) << "the committed playthrough";
  std::ostringstream out;
  fe::Console console(game, out);
  std::string line, lastTap;
  std::set<std::string> leadOnChecked;
  int n = 0, settled = 0;
  // The way on is checked when the player is about to tap again: after the
  // waits that follow the use, before the next tap.
  auto checkLeadsOn = [&](const std::string& where) {
    for (const LeadsOn& l : kLeadsOn) {
      if (lastTap != l.spot || leadOnChecked.count(l.spot)) continue;
      if (l.once && console.valueOf(l.once) != "1") continue;
      leadOnChecked.insert(l.spot);
      const GameObject* at = engine().find(l.at).get();
      ASSERT_NE(at, nullptr) << l.at;
      // A change drawn elsewhere than the spot must be on show where the finger goes.
      if (std::string(l.at) != l.spot) {
        EXPECT_TRUE(at->activeInHierarchy())
            << where << ": after " << l.spot << ", " << l.at << " is not shown";
      }
      const fe::Vec2 c = fe::Console::centreOnScreen(*at);
      const GameObject* hit = engine().hitTest(c.x, c.y);
      EXPECT_TRUE(hit && boundTo(*hit, l.leadsOn))
          << where << ": after " << l.spot << " a tap on " << l.at << " reaches "
          << (hit ? hit->name() : std::string("nothing")) << ", not the way on " << l.leadsOn;
    }
  };
  while (std::getline(in, line)) {
    ++n;
    const std::string where = "playthrough line " + std::to_string(n);
    if (line.rfind("tapon ", 0) == 0) {
      checkLeadsOn(where);
      lastTap = line.substr(6);
    }
    console.execute(line);
    if (line.rfind("wait ", 0) != 0 || engine().sceneName() != "GameScene" || mm().NoBack_In != 0) continue;
    ++settled;
    checkNoSpotAboveWhatWasRevealed(where);
  }
  EXPECT_GT(settled, 300);
  EXPECT_EQ(leadOnChecked.size(), kLeadsOn.size()) << "every listed use is played";
}

// Pictures that say where an item lies, and when that is true. A stored flag
// that means more than one thing (the bit at the vice's tip is also the bit
// joined to the handle once the handle is held) must not leave the picture
// saying the other.
struct TellsTheTruth {
  std::vector<const char*> pictures;
  const char* says;
  bool (*holds)(const fe::Console&);
};
const std::vector<TellsTheTruth> kTruths = {
    {{"Tama_Go_Bit", "Tama_Go_Label", "TamaHiki_Go_Bit"},
     "the bit is clamped in the vice",
     [](const fe::Console& c) {
       return c.valueOf("ItemManager.tama_In") == "1" && c.valueOf("ItemManager.haveItem14") == "0";
     }},
    {{"PoolCoin"},
     "the 100 yen coin lies in the pool",
     [](const fe::Console& c) { return c.valueOf("ItemManager.haveItem1") == "0"; }},
    {{"Tama10_Token", "Tama10Hiki_Token"},
     "the gold token lies in the open crate",
     [](const fe::Console& c) {
       return c.valueOf("ItemManager.tama10_In") == "1" && c.valueOf("ItemManager.haveItem11") == "0";
     }},
    {{"Tama10_Ticket", "Tama10Hiki_Ticket"},
     "the ticket lies in the open crate",
     [](const fe::Console& c) {
       return c.valueOf("ItemManager.tama10_In") == "1" && c.valueOf("ItemManager.haveItem16") == "0";
     }},
    {{"Item5_Icon_Water"},
     "the bucket holds water (filled and not yet poured into the jar)",
     [](const fe::Console& c) {
       return c.valueOf("ItemManager.water_In") == "1" && c.valueOf("ItemManager.wine_In") == "0";
     }},
};

TEST_F(ViewsCurrent, OverThePlaythroughAPictureOfWhereAnItemLiesShowsOnlyWhileItLiesThere) {
  std::ifstream in(kScripts / "playthrough.console");
  ASSERT_TRUE(in) << "the committed playthrough";
  std::ostringstream out;
  fe::Console console(game, out);
  std::string line;
  std::map<std::string, std::set<bool>> seen;  // each picture seen shown and hidden
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    console.execute(line);
    if (line.rfind("wait ", 0) != 0 || engine().sceneName() != "GameScene" || mm().NoBack_In != 0) continue;
    for (const TellsTheTruth& t : kTruths) {
      const bool holds = t.holds(console);
      for (const char* name : t.pictures) {
        const GameObject* o = engine().find(name).get();
        ASSERT_NE(o, nullptr) << name;
        seen[name].insert(o->activeInHierarchy());
        EXPECT_EQ(o->activeInHierarchy(), holds)
            << "playthrough line " << n << ": " << name
            << (holds ? " is hidden although " : " is shown although not: ") << t.says;
      }
    }
  }
  for (const TellsTheTruth& t : kTruths)
    for (const char* name : t.pictures)
      EXPECT_EQ(seen[name].size(), 2u) << name << " is never both shown and hidden along the playthrough";
}

}  // namespace
