// Using the selected item on the hotspots: the simple uses, the timed
// sequences on the game clock, the tip with item 2 and the box, the bow.
#include <cmath>
#include <functional>
#include <sstream>

#include "use_support.h"

namespace {

using game::ItemManager;
using Flag = int32_t ItemManager::*;

using fe::test::ItemScene;

// ---- simple uses ----

struct SimpleUseCase {
  // Also names the tap area, which is "Hot_" followed by this.
  const char* handler;
  // Value item_Flame_Set must have for the use to work; 0 there means that nothing is selected.
  int32_t slot;
  std::vector<Flag> needs;  // each must be 1
  // Returns a reference through a function because some flags are elements of the Panel1_In
  // vector, which a pointer to member cannot name.
  std::function<int32_t&(ItemManager&)> flag;
  const char* sound;
};

std::vector<SimpleUseCase> simpleUseCases() {
  // The explicit int32_t& return type matters in both helpers: without it the lambdas would return
  // a copy of the flag instead of the flag itself.
  auto field = [](Flag f) { return [f](ItemManager& m) -> int32_t& { return m.*f; }; };
  auto panel = [](std::size_t i) { return [i](ItemManager& m) -> int32_t& { return m.Panel1_In[i]; }; };
  return {
      {"ATumami_ari", 9, {}, field(&ItemManager::tama5_In), "push1"},
      {"ANezi_ari",
       4,
       {&ItemManager::haveItem14, &ItemManager::tama_In},
       field(&ItemManager::nezi_In),
       "push1"},
      {"AFire_ari", 5, {&ItemManager::haveItem15}, field(&ItemManager::fire_In), "fire_Oto"},
      {"AFire2_ari", 5, {&ItemManager::haveItem15}, field(&ItemManager::fire2_In), "fire_Oto"},
      {"AHandol_ari", 10, {&ItemManager::haveItem20}, field(&ItemManager::tama7_In), "push1"},
      {"ATubo_ari",
       5,
       {&ItemManager::haveItem25, &ItemManager::water_In},
       field(&ItemManager::wine_In),
       "water_Oto"},
      {"ANeko_ari", 7, {&ItemManager::haveItem17}, field(&ItemManager::tama8_In), "push1"},
      {"ARenti_ari", 8, {&ItemManager::haveItem28}, field(&ItemManager::tama10_In), "push1"},
      {"ANezi2_ari", 8, {&ItemManager::haveItem28}, field(&ItemManager::nezi2_In), "push1"},
      {"AKey3_ari", 9, {&ItemManager::haveItem29}, field(&ItemManager::key3_In), "unlock"},
      {"AOrb_ari", 2, {&ItemManager::haveItem12}, panel(0), "push1"},
      // The second hollow, while the first is still empty.
      {"AOrb_ari", 3, {&ItemManager::haveItem23}, panel(1), "push1"},
  };
}

// Presses each hotspot with a wrong slot, then with one requirement missing at a time, then
// correctly, then once more. A refused press must leave flag, selection and sound untouched; an
// accepted one sets the flag, clears the selection and plays one sound.
TEST(ItemUse, SimpleUseNeedsTheSlotAndItsItemsAndHappensOnce) {
  for (const SimpleUseCase& c : simpleUseCases()) {
    SCOPED_TRACE(std::string(c.handler) + " slot " + std::to_string(c.slot));
    ItemScene s;  // each row starts from nothing done
    ItemManager& m = s.im;
    const std::string hotspot = std::string("Hot_") + c.handler;
    for (Flag f : c.needs) m.*f = 1;

    // Tries no selection and the next slot, wrapping within 1 to 10: slot 9 gives 10, and slot 10
    // gives 1. For the first hollow, slot 2 gives 3, the second hollow's slot, which still does
    // nothing because haveItem23 is 0.
    for (int32_t wrong : {0, c.slot % 10 + 1}) {
      m.item_Flame_Set = wrong;
      s.press(hotspot);
      EXPECT_EQ(c.flag(m), 0) << "slot " << wrong;
      EXPECT_EQ(m.item_Flame_Set, wrong);
    }
    for (Flag missing : c.needs) {
      m.*missing = 0;
      m.item_Flame_Set = c.slot;
      s.press(hotspot);
      EXPECT_EQ(c.flag(m), 0);
      EXPECT_EQ(m.item_Flame_Set, c.slot);
      // Restored so that the next round lacks only its own requirement and the final press has
      // them all.
      m.*missing = 1;
    }
    // Covers all the refused presses together, and moves the mark so that the next check sees only
    // the accepted one.
    EXPECT_TRUE(s.sounds().empty());

    m.item_Flame_Set = c.slot;
    s.press(hotspot);
    EXPECT_EQ(c.flag(m), 1);
    EXPECT_EQ(m.item_Flame_Set, 0);
    EXPECT_EQ(s.sounds(), std::vector<std::string>{c.sound});

    m.item_Flame_Set = c.slot;
    s.press(hotspot);
    EXPECT_TRUE(s.sounds().empty()) << "done twice";
    // A use that went through would have cleared the selection, so the kept slot confirms the
    // refusal.
    EXPECT_EQ(m.item_Flame_Set, c.slot);
  }
}

// Slot 5 serves both hotspots, and water_In decides whether the jar accepts it. Filling sets that
// flag and pouring leaves it at 1.
TEST(ItemUse, JarTakesWineOnlyFromTheFilledBucketWhichStaysFull) {
  ItemScene s;
  s.im.haveItem25 = 1;
  s.im.item_Flame_Set = 5;
  s.press("Hot_ATubo_ari");
  EXPECT_EQ(s.im.wine_In, 0);
  EXPECT_EQ(s.im.item_Flame_Set, 5);

  s.press("Hot_AKumi_ari");
  EXPECT_EQ(s.im.water_In, 1);
  EXPECT_EQ(s.im.item_Flame_Set, 0);
  EXPECT_TRUE(s.closeUpOpen());
  EXPECT_EQ(s.closeUpPicture(), 35);
  EXPECT_EQ(s.sounds(), std::vector<std::string>{"water_Oto"});

  s.im.item_Flame_Set = 5;
  s.press("Hot_AKumi_ari");  // already filled
  // The refused refill keeps slot 5 selected, so the jar can be pressed next without selecting
  // again.
  EXPECT_EQ(s.im.item_Flame_Set, 5);
  s.press("Hot_ATubo_ari");
  EXPECT_EQ(s.im.wine_In, 1);
  EXPECT_EQ(s.im.water_In, 1);
  // One sound for two presses: the refused refill was silent and the jar played its own.
  EXPECT_EQ(s.sounds(), std::vector<std::string>{"water_Oto"});
}

TEST(ItemUse, ScrewWithItem14NotJoinedToItem2DoesNothing) {
  ItemScene s;
  s.im.haveItem14 = 1;
  // Item 14 alone is not enough; the screw also needs tama_In.
  s.im.tama_In = 0;
  s.im.item_Flame_Set = 4;
  s.press("Hot_ANezi_ari");
  EXPECT_EQ(s.im.nezi_In, 0);
  EXPECT_EQ(s.im.item_Flame_Set, 4);
  EXPECT_TRUE(s.sounds().empty());
}

TEST(ItemUse, OrbTriesTheSecondHollowWhenTheFirstIsDone) {
  ItemScene s;
  s.im.haveItem12 = 1;
  s.im.haveItem23 = 1;
  s.im.Panel1_In[0] = 1;
  s.im.item_Flame_Set = 2;
  s.press("Hot_AOrb_ari");  // first hollow already filled
  // Both items are held here, yet slot 2 does not fill the second hollow, which accepts only slot
  // 3.
  EXPECT_EQ(s.im.Panel1_In[1], 0);
  EXPECT_EQ(s.im.item_Flame_Set, 2);
  s.im.item_Flame_Set = 3;
  s.press("Hot_AOrb_ari");
  EXPECT_EQ(s.im.Panel1_In, (std::vector<int32_t>{1, 1, 0}));
  EXPECT_EQ(s.sounds(), std::vector<std::string>{"push1"});
}

// ---- timed sequences ----

// What a sequence changes, sampled after the tap and after every frame.
struct Event {
  // Seconds on the game clock since the Timeline was built.
  double at;
  std::string what;
};

std::string show(const std::vector<Event>& events) {
  std::ostringstream out;
  for (const Event& e : events) out << "  " << e.at << " " << e.what << "\n";
  return out.str();
}

// Records changes against the state found at construction, so it must be built after the test's
// setup and before the tap. Successive calls to run continue the same clock and list, which lets a
// test act between them.
class Timeline {
 public:
  Timeline(ItemScene& s, const std::vector<std::string>& watched) : s_(s) {
    for (const std::string& name : watched) {
      watched_.emplace_back(name, s.g.engine().find(name));
      shown_.push_back(watched_.back().second.activeSelf());
    }
    slot_ = s.im.item_Flame_Set;
    back_ = s.mm.NoBack_In;
    view_ = s.mm.wallNo;
    picture_ = s.closeUpPicture();
    // Only a count is kept, so sounds played before this point are never reported.
    sounds_ = s.g.game.audio.played.size();
    start_ = s.g.engine().time();
  }
  // Samples now, then after each frame of the next `seconds`.
  void run(double seconds) {
    // Catches what the tap did at once, before any frame has run; these are the events at time 0.
    sample();
    // Rounds because the step is a fraction: 1.5 s at 60 frames a second must give 90 frames, even
    // if the division lands just below.
    const auto frames = static_cast<int>(std::lround(seconds / s_.g.engine().step()));
    for (int i = 0; i < frames; ++i) {
      s_.g.engine().runFrame();
      sample();
    }
  }
  const std::vector<Event>& events() const { return events_; }

 private:
  // Changes found in one sample are listed in a fixed order: sounds, slot, watched objects,
  // picture, view, back. Expected timelines must use this order for events of the same moment,
  // whatever order the handler made them in. A value that changes and returns between two samples
  // leaves no event.
  void sample() {
    const double at = s_.g.engine().time() - start_;
    const auto& played = s_.g.game.audio.played;
    for (; sounds_ < played.size(); ++sounds_) add(at, "sound " + played[sounds_]);
    // The assignment inside the call stores the new value as the next baseline, so each change is
    // reported once. Picture, view and back work the same way.
    if (s_.im.item_Flame_Set != slot_) add(at, "slot " + std::to_string(slot_ = s_.im.item_Flame_Set));
    for (std::size_t i = 0; i < watched_.size(); ++i) {
      const bool now = watched_[i].second.activeSelf();
      if (now != shown_[i]) add(at, (now ? "show " : "hide ") + watched_[i].first);
      shown_[i] = now;
    }
    if (s_.closeUpPicture() != picture_) add(at, "picture " + std::to_string(picture_ = s_.closeUpPicture()));
    if (s_.mm.wallNo != view_) add(at, "view " + (view_ = s_.mm.wallNo).value_or("null"));
    if (s_.mm.NoBack_In != back_) add(at, "back " + std::to_string(back_ = s_.mm.NoBack_In));
  }
  void add(double at, std::string what) { events_.push_back({at, std::move(what)}); }

  ItemScene& s_;
  std::vector<std::pair<std::string, fe::ObjectRef>> watched_;
  std::vector<bool> shown_;
  int32_t slot_ = 0, back_ = 0;
  std::optional<std::string> view_;
  int picture_ = -1;
  std::size_t sounds_ = 0;
  double start_ = 0;
  std::vector<Event> events_;
};

// Same events in the same order, each within two frames of its time.
void expectTimeline(const std::vector<Event>& got, const std::vector<Event>& want) {
  // Comparing the sizes first keeps the loop's indexing of both lists in range.
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < got.size(); ++i)
    same = got[i].what == want[i].what && std::abs(got[i].at - want[i].at) <= 2.0 / 60.0;
  // One failure with both lists in full, since a single extra event would otherwise make every
  // later entry look wrong.
  EXPECT_TRUE(same) << "got:\n" << show(got) << "want:\n" << show(want);
}

struct ChainCase {
  const char* name;
  const char* handler;
  int32_t slot;
  // Runs before the Timeline is built, so its changes don't appear as events.
  std::function<void(ItemManager&)> setup;
  // Objects whose showing and hiding is recorded; others can change unnoticed.
  std::vector<std::string> watched;
  // Must reach past the last expected event, as with the bow: 5 s for a last step at 4.5 s.
  double length;  // seconds to run after the tap
  std::vector<Event> timeline;
  Flag done;  // 1 once the sequence has run
  bool closeUp;
};

// Each sequence sets back to 1 at the tap and to 0 at its last step. The selection is cleared at
// the tap, except for the box, which keeps slot 4 until 1.0 s. The drawer key has two rows because
// the picture depends on tama_In: 14 without item 2 at the tip, 24 with it.
std::vector<ChainCase> chainCases() {
  return {
      {"bow",
       "AYumi_ari",
       8,
       [](ItemManager& m) { m.haveItem18a = m.haveItem18b = 1; },
       {"Yumi_Go_1", "Yumi_Go_2", "Yumi_Go_3"},
       5,
       {{0, "sound Ya_Oto"},
        {0, "slot 0"},
        {0, "show Yumi_Go_1"},
        {0, "back 1"},
        {1.5, "show Yumi_Go_2"},
        {3.0, "show Yumi_Go_3"},
        {4.5, "sound ItemGet"},
        {4.5, "picture 23"},
        {4.5, "back 0"}},
       &ItemManager::haveItem23,
       true},
      {"box at the tip",
       "ASentan_ari",
       4,
       [](ItemManager& m) { m.tama_In = m.haveItem4 = 1; },
       {},
       1.5,
       {{0, "picture 4"},
        {0, "back 1"},
        {1.0, "sound Ki_Oto"},
        {1.0, "slot 0"},
        {1.0, "picture 39"},
        {1.0, "back 0"}},
       &ItemManager::tama6_In,
       true},
      {"nail",
       "AKugi_ari",
       3,
       [](ItemManager&) {},
       {"Tama2Sabu_Go"},
       2,
       {{0, "sound Ki_Oto"},
        {0, "slot 0"},
        {0, "show Tama2Sabu_Go"},
        {0, "back 1"},
        {1.5, "sound push1"},
        {1.5, "back 0"}},
       &ItemManager::tama2_In,
       false},
      {"tatami",
       "ATatami_ari",
       3,
       [](ItemManager&) {},
       {"Tama3_Goa", "Tama3_Gob"},
       2.5,
       {{0, "slot 0"},
        {0, "show Tama3_Goa"},
        {0, "back 1"},
        {1.0, "sound Ki_Oto"},
        {1.0, "show Tama3_Gob"},
        {2.0, "hide Tama3_Goa"},
        {2.0, "hide Tama3_Gob"},
        {2.0, "view TATAMIOPEN1"},
        {2.0, "back 0"}},
       &ItemManager::tama3_In,
       false},
      {"twist",
       "ATineri_ari",
       1,
       [](ItemManager&) {},
       {"Tama4_Goa", "Tama4_Gob", "Tama4_Goc"},
       2.5,
       {{0, "slot 0"},
        {0, "show Tama4_Goa"},
        {0, "back 1"},
        {1.0, "sound push1"},
        {1.0, "show Tama4_Gob"},
        {2.0, "show Tama4_Goc"},
        {2.0, "back 0"}},
       &ItemManager::tama4_In,
       false},
      {"lid",
       "AHutaura_ari",
       2,
       [](ItemManager&) {},
       {"Tama9_Go", "Tama9Hiki_Go"},
       2,
       {{0, "sound Ki_Oto"},
        {0, "slot 0"},
        {0, "show Tama9_Go"},
        {0, "back 1"},
        {1.5, "show Tama9Hiki_Go"},
        {1.5, "back 0"}},
       &ItemManager::tama9_In,
       false},
      {"hut key",
       "AKey_ari",
       5,
       [](ItemManager&) {},
       {},
       1.5,
       {{0, "sound unlock"}, {0, "slot 0"}, {0, "back 1"}, {1.0, "view KOYA"}, {1.0, "back 0"}},
       &ItemManager::key_In,
       false},
      {"drawer key, item 2 not placed",
       "AKey2_ari",
       3,
       [](ItemManager& m) { m.haveItem13 = 1; },
       {},
       1.5,
       {{0, "sound unlock"},
        {0, "slot 0"},
        {0, "back 1"},
        {1.0, "sound ItemGet"},
        {1.0, "picture 14"},
        {1.0, "back 0"}},
       &ItemManager::haveItem14,
       true},
      {"drawer key, item 2 at the tip",
       "AKey2_ari",
       3,
       [](ItemManager& m) { m.haveItem13 = m.tama_In = 1; },
       {},
       1.5,
       {{0, "sound unlock"},
        {0, "slot 0"},
        {0, "back 1"},
        {1.0, "sound ItemGet"},
        {1.0, "picture 24"},
        {1.0, "back 0"}},
       &ItemManager::haveItem14,
       true},
  };
}

// The tap area that calls a use handler: "Hot_<handler>", except where one tap
// area serves two handlers.
std::string tapAreaOf(const std::string& handler) {
  if (handler == "ATatami_ari") return "Hot_ATatamiopen1";  // the mat's edge: enter under it, or pry it up
  return "Hot_" + handler;
}

// Plays each row on a fresh scene and compares the whole recorded timeline, so an extra or missing
// change fails as much as a late one. The flag and the close-up are checked once the sequence is
// over.
TEST(ItemUse, TimedSequencesLockBackUntilTheirLastStep) {
  for (const ChainCase& c : chainCases()) {
    SCOPED_TRACE(c.name);
    ItemScene s;
    c.setup(s.im);
    s.im.item_Flame_Set = c.slot;
    Timeline t(s, c.watched);
    s.press(tapAreaOf(c.handler));
    t.run(c.length);
    expectTimeline(t.events(), c.timeline);
    // Member access binds tighter than the pointer-to-member operator, so this reads the flag
    // named by c.done from s.im.
    EXPECT_EQ(s.im.*c.done, 1);
    EXPECT_EQ(s.closeUpOpen(), c.closeUp);
  }
}

TEST(ItemUse, SecondNailBeforeTheFirstEndsRunsAgainToTheSameState) {
  ItemScene s;
  s.im.item_Flame_Set = 3;
  // Nothing is watched here, so the object the nail sequence shows adds no events.
  Timeline t(s, {});
  s.press("Hot_AKugi_ari");
  t.run(0.5);
  EXPECT_EQ(s.im.tama2_In, 0) << "recorded only by the last step";
  // The first tap cleared the selection. Setting it and pressing again happens between two
  // samples, and the slot is back to 0 by the next one, so the timeline has no second slot event.
  s.im.item_Flame_Set = 3;
  s.press("Hot_AKugi_ari");
  EXPECT_EQ(s.im.item_Flame_Set, 0);
  // Ends at 2.0 s, when the second chain, started at 0.5 s, takes its last step 1.5 s after its
  // tap.
  t.run(1.5);
  // The first chain's last step unlocks back while the second still runs.
  expectTimeline(t.events(), {{0, "sound Ki_Oto"},
                              {0, "slot 0"},
                              {0, "back 1"},
                              {0.5, "sound Ki_Oto"},
                              {1.5, "sound push1"},
                              {1.5, "back 0"},
                              {2.0, "sound push1"}});
  EXPECT_EQ(s.im.tama2_In, 1);
  s.im.item_Flame_Set = 3;
  s.press("Hot_AKugi_ari");
  EXPECT_EQ(s.im.item_Flame_Set, 3) << "done once recorded";
}

// The second shot starts at 2.0 s, while item 23 is still missing, and so is accepted. It ends at
// 6.5 s, after the first has given the item, and then shows picture 23 again without a second
// ItemGet.
TEST(ItemUse, SecondShotBeforeTheFirstEndsTakesNothingAndReopensTheCloseUp) {
  ItemScene s;
  s.im.haveItem18a = s.im.haveItem18b = 1;
  s.im.item_Flame_Set = 8;
  Timeline t(s, {});
  s.press("Hot_AYumi_ari");
  t.run(2.0);
  s.im.item_Flame_Set = 8;
  s.press("Hot_AYumi_ari");
  EXPECT_EQ(s.im.item_Flame_Set, 0);
  t.run(3.0);  // the first shot has ended at 4.5
  EXPECT_EQ(s.im.haveItem23, 1);
  // Without this change the picture would already be 23 at 6.5 s, and the reopening would leave no
  // event.
  s.im.About_Item.setSprite(s.im.about_Item[0]);  // the close-up moved on meanwhile
  t.run(2.0);                                     // the second shot ends at 6.5
  expectTimeline(t.events(), {{0, "sound Ya_Oto"},
                              {0, "slot 0"},
                              {0, "back 1"},
                              {2.0, "sound Ya_Oto"},
                              {4.5, "sound ItemGet"},
                              {4.5, "picture 23"},
                              {4.5, "back 0"},
                              {5.0, "picture 0"},
                              {6.5, "picture 23"}});
  // The second shot's end must not leave back locked: the first had already released it at 4.5 s.
  EXPECT_EQ(s.mm.NoBack_In, 0);

  s.im.item_Flame_Set = 8;
  s.press("Hot_AYumi_ari");  // item 23 held: no more shots
  EXPECT_EQ(s.im.item_Flame_Set, 8);
  EXPECT_EQ(s.mm.NoBack_In, 0);
  // The mark has not moved since the scene was built, so this is the full list, and it shows the
  // third press was silent.
  EXPECT_EQ(s.sounds(), (std::vector<std::string>{"Ya_Oto", "Ya_Oto", "ItemGet"}));
}

// ---- the tip ----

struct TipCase {
  const char* name;
  // State before the press; the next line holds the state expected after it.
  int32_t tama, tama6, slot;
  int32_t tamaAfter, tama6After, slotAfter;
  std::vector<std::string> sounds;
};

TEST(ItemUse, TipPlacesItem2OpensTheBoxOrGivesItem2Back) {
  const std::vector<TipCase> cases = {
      {"place item 2", 0, 0, 2, 1, 0, 0, {"push1"}},
      {"other slot, nothing placed", 0, 0, 5, 0, 0, 5, {}},
      {"nothing selected, nothing placed", 0, 0, 0, 0, 0, 0, {}},
      {"open the box", 1, 0, 4, 1, 1, 4, {}},
      {"box already open", 1, 1, 4, 1, 1, 4, {}},
      {"take item 2 back with nothing selected", 1, 0, 0, 0, 0, 0, {"push1"}},
      {"take item 2 back with another slot", 1, 1, 7, 0, 1, 0, {"push1"}},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.name);
    ItemScene s;
    s.im.tama_In = c.tama;
    s.im.tama6_In = c.tama6;
    s.im.item_Flame_Set = c.slot;
    // Checked with no frame run, so only immediate effects count. Opening the box has set tama6_In
    // by now, but its sound and the clearing of slot 4 come 1 s later, which is why that row keeps
    // the slot and lists no sound. Taking item 2 back leaves tama6_In as it was.
    s.press("Hot_ASentan_ari");
    EXPECT_EQ(s.im.tama_In, c.tamaAfter);
    EXPECT_EQ(s.im.tama6_In, c.tama6After);
    EXPECT_EQ(s.im.item_Flame_Set, c.slotAfter);
    EXPECT_EQ(s.sounds(), c.sounds);
  }
}

TEST(ItemUse, TakingItem2BackFromTheTipClearsItsSpentMark) {
  ItemScene s;
  s.im.haveItem2 = 1;
  s.im.item_Flame_Set = 2;
  s.press("Hot_ASentan_ari");
  // The mark is read after a frame has run, not straight after the press.
  s.g.frames(1);
  EXPECT_TRUE(s.spentMark(2));
  // Placing item 2 cleared the selection, so this press has nothing selected and takes the item
  // back.
  s.press("Hot_ASentan_ari");
  s.g.frames(1);
  EXPECT_EQ(s.im.tama_In, 0);
  EXPECT_EQ(s.spentMark(2), false);
}

}  // namespace

namespace {

// A game stopped between the tin's tap and its handle (the lock already stored
// as open, the handle not yet given) must not leave the tin open and empty.
TEST(ItemUse, TinStoppedBeforeItsHandleCameOpensAgainUntilTheHandleIsHeld) {
  struct Case {
    int32_t key2, haveItem14;
    // Whether the press should start the sequence.
    bool works;
  };
  // The rows are an untouched tin, one stopped halfway, and a finished one. Only haveItem14 ends
  // the use; key2_In being 1 does not.
  for (const Case& c : std::vector<Case>{{0, 0, true}, {1, 0, true}, {1, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "key2_In " << c.key2 << " haveItem14 " << c.haveItem14);
    fe::test::ItemScene s;
    s.im.haveItem13 = 1;
    s.im.key2_In = c.key2;
    s.im.haveItem14 = c.haveItem14;
    s.im.item_Flame_Set = 3;
    // Moves the mark, so the last check sees only sounds from the handler.
    s.sounds();
    s.im.AKey2_ari();
    // Just past the last step, which comes 1.0 s after the start.
    s.g.wait(1.1);
    EXPECT_EQ(s.im.key2_In, 1);
    EXPECT_EQ(s.im.haveItem14, 1);
    // In the finished row both flags are 1 from the start, so the sound is what tells a refused
    // use from a repeated one.
    EXPECT_EQ(!s.sounds().empty(), c.works);
  }
}

}  // namespace
