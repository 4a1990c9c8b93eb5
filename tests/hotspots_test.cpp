// The hotspot handlers of the view controller: which view each group leads to
// under which flags, which sound it plays, the order of its steps, and the tap
// areas of the game scene that call them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "test_support.h"

namespace {

using game::ButtonPassManager;
using game::ItemManager;
using game::MoveManager;

// Every hotspot handler, by group.
const std::vector<std::string> kHandlers = {
    // plain
    "AYatai1", "AYatai2", "AYatai3", "AYatai4", "AYo1", "AYo2", "AYo3", "AGatya", "AKawa", "AWatapassup",
    "AHeya", "AADesk", "AADeskup", "AAYunomi", "AAEuraup", "AAEopen", "AAKokesiup", "AANidan", "AAMigi",
    "AANakatourounaka", "AANakatouroupassup", "AAAYatai5", "AAAYatai6", "AAAYatai7", "AAAYatai8", "AAADango",
    "AAADango1", "AAADango2", "AAADango3", "AAADango4", "AAAHimohako", "AAAHimohakoup", "AAAHimohakoopen",
    "AAAMato", "AAAMiage", "AAAOrbhako", "AAAOrbhakoopen", "AAAKawaup", "AAADaiza", "AAAKeidai2", "AAATubo",
    "AAATuboup", "AAAAMonhiki", "AAAANeko1", "AAAANeko2", "AAAAYunomiura", "AAAAYunomiura2", "AAAAKazaguruma",
    "AAAARenti", "AAAARentiopen", "AAAAOmikuzi", "AAAAAIsu", "AAAAAIsu2", "AAAAAIsuup",
    // with a sound
    "AOmotyaopen", "ATatamiopen2", "ATatamiopen3", "ATatamiopen4", "AAEura",
    // blocked by the ladder
    "AOmen", "AWata", "AYo", "ADriva", "ATourou", "AOmotya", "ATatami", "AAWagasi1", "AAWagasi2",
    "AAYokopass", "AAE", "AAKokesi", "AANakatourou",
    // blocked by the ladder, by a flag
    "AWatapass", "AATourounezi", "AAPanelpass",
    // by a flag
    "ADrivaup", "AAYokopassup", "AAWagasipass", "AANidansita", "AANidanue", "AANakatouroupass", "AAAMatopass",
    "AAAHandlepass", "AAAAAIsupass",
    // under a condition
    "ADrivaopen2", "ATatamiopen1", "AAAAYane", "AAAALastpassopen",
    // special
    "AAKagiana", "AAAALastpass", "AAEura2"};

// Unlike the other handlers the ladder blocks, these three return before Display when hasigo_In is
// not 0. Two sweeps below depend on that split: one demands that the canvas stays untouched, the
// other skips these names once it has set hasigo_In to 1. The names are matched as strings against
// kHandlers, so each must be spelled as it is there.
const std::vector<std::string> kLadderByFlag = {"AWatapass", "AATourounezi", "AAPanelpass"};

// Parking the canvas here before a call makes Display visible: a canvas still at this exact
// position afterwards was not moved. That works as long as no view's canvas position equals it.
constexpr fe::Vec3 kSentinel{12345, -678, 0};

// The game scene as loaded (its start routines linked the controllers and gave
// MoveManager its sound player, the game's audio log), with no sound recorded.
struct Scene {
  Scene() : mm(f.component<MoveManager>("MoveManager")), im(f.component<ItemManager>("ItemManager")) {
    // Drops what was recorded while the scene loaded, so a test sees just the sounds of the
    // handlers it calls itself.
    f.game.audio.played.clear();
  }
  // Goes through the type's handler table, the way a handler is reached by name. A failed ASSERT
  // leaves this helper but not the test that called it, so a loop over many names reports a
  // missing one and carries on.
  void call(const std::string& handler) {
    const fe::HandlerInfo* h = MoveManager::type().handler(handler);
    ASSERT_NE(h, nullptr) << handler << " is not a handler of MoveManager";
    h->call(mm);
  }
  fe::ObjectRef canvas() { return f.engine().find("ViewCanvas"); }
  // Where the canvas stands while `view` fills the view area.
  fe::Vec3 canvasFor(const std::string& view) {
    // The canvas shifts opposite to the view's place inside it: a view at (700, 0) fills the view
    // area when the canvas stands at (-700, 0).
    fe::Vec3 p = f.engine().find("View_" + view).localPosition();
    return {-p.x, -p.y, 0};
  }
  // Whether Display moves the canvas (the view grid may not be built yet).
  bool displayIsLive() {
    // wallNo is put back at the end, but the canvas stays wherever Display left it, so this is
    // best asked of a scene that is not used for anything else.
    auto kept = mm.wallNo;
    canvas().setLocalPosition(kSentinel.x, kSentinel.y, kSentinel.z);
    mm.wallNo = "KEIDAI";
    mm.Display();
    mm.wallNo = kept;
    return !(canvas().localPosition() == kSentinel);
  }
  // Returns the live log and not a copy, so it grows with every sound the handlers play.
  std::vector<std::string>& played() { return f.game.audio.played; }

  // Members are initialised in the order they are declared, so the fixture must stay above the two
  // references, which the constructor binds to components found through it.
  fe::test::GameFixture f{"GameScene"};
  MoveManager& mm;
  ItemManager& im;
};

using Setup = void (*)(MoveManager&, ItemManager&);

// One handler call: the state before it, and the view and sounds expected after it.
struct Row {
  const char* handler;
  // Runs before wallNo is set to `from`, so a start view chosen in here would be overwritten.
  Setup setup;  // may be null
  const char* from;
  const char* view;
  // Compared as a whole and in order; an empty list demands silence.
  std::vector<std::string> sounds;
};

// The rows with 2 and -1 pin down how each flag is tested. hasigo_In blocks at any value tried
// other than 0, while t2open opens at exactly 1: with 2, AWatapass leads to WATAPASS just as it
// does with 0. Keep such rows when a condition changes, because a check rewritten from "equals 1"
// to "not 0" would pass without them.
TEST(Hotspots, EachGroupLeadsWhereItsFlagsSay) {
  const std::vector<Row> rows = {
      // plain: no condition, no sound, the ladder does not matter
      {"AYatai1", nullptr, "KEIDAI", "YATAI1", {}},
      {"AAAAAIsuup", nullptr, "ISU2", "ISUUP", {}},
      {"AHeya", [](MoveManager& m, ItemManager&) { m.hasigo_In = 1; }, "MIGI", "HEYA", {}},
      // with a sound
      {"AOmotyaopen", nullptr, "GATYA", "OMOTYAOPEN", {"Ki_Oto"}},
      {"ATatamiopen3", nullptr, "TATAMIOPEN2", "TATAMIOPEN3", {"Doke_Oto"}},
      {"AAEura", nullptr, "E", "EURA", {"Ki_Oto"}},
      // blocked by the ladder: only hasigo_In 0 leads on
      {"AOmen", nullptr, "YATAI1", "OMEN", {}},
      {"AOmen", [](MoveManager& m, ItemManager&) { m.hasigo_In = 1; }, "YATAI1", "YATAI1", {}},
      {"AAKokesi", [](MoveManager& m, ItemManager&) { m.hasigo_In = 2; }, "DESK", "DESK", {}},
      {"AANakatourou", [](MoveManager& m, ItemManager&) { m.hasigo_In = -1; }, "MIGI", "MIGI", {}},
      // blocked by the ladder, by a flag
      {"AWatapass", nullptr, "KAWA", "WATAPASS", {}},
      {"AWatapass", [](MoveManager& m, ItemManager&) { m.t2open = 1; }, "KAWA", "WATAPASSOPEN", {}},
      {"AWatapass", [](MoveManager& m, ItemManager&) { m.t2open = 2; }, "KAWA", "WATAPASS", {}},
      {"AWatapass",
       [](MoveManager& m, ItemManager&) {
         // Both flags are set to show which is asked first: t2open alone would lead to
         // WATAPASSOPEN, but the ladder wins and the view stays KAWA.
         m.t2open = 1;
         m.hasigo_In = 1;
       },
       "KAWA",
       "KAWA",
       {}},
      {"AATourounezi", [](MoveManager&, ItemManager& i) { i.nezi_In = 1; }, "TOUROU", "TOUROUOPEN", {}},
      {"AATourounezi", [](MoveManager&, ItemManager& i) { i.nezi_In = 2; }, "TOUROU", "TOUROUNEZI", {}},
      {"AAPanelpass", [](MoveManager& m, ItemManager&) { m.t8open = 1; }, "YATAI2", "PANELPASSOPEN", {}},
      // by a flag: the sound only on the solved branch; the ladder does not matter
      {"ADrivaup", nullptr, "DRIVA", "DRIVAUP", {}},
      {"ADrivaup", [](MoveManager& m, ItemManager&) { m.t1open = 1; }, "DRIVA", "DRIVAOPEN1", {"Ki_Oto"}},
      {"ADrivaup", [](MoveManager& m, ItemManager&) { m.t1open = 2; }, "DRIVA", "DRIVAUP", {}},
      {"ADrivaup", [](MoveManager& m, ItemManager&) { m.hasigo_In = 1; }, "DRIVA", "DRIVAUP", {}},
      {"AAYokopassup",
       [](MoveManager& m, ItemManager&) { m.t3open = 1; },
       "YOKOPASS",
       "YOKOPASSOPEN",
       {"Ki_Oto"}},
      {"AAWagasipass", [](MoveManager& m, ItemManager&) { m.t4open = 1; }, "EOPEN", "WAGASIPASSOPEN", {}},
      {"AANidansita",
       [](MoveManager& m, ItemManager&) { m.t5open = 1; },
       "NIDAN",
       "NIDANSITAOPEN",
       {"Husuma_Oto"}},
      {"AANidanue",
       [](MoveManager& m, ItemManager&) { m.t6open = 1; },
       "NIDAN",
       "NIDANUEOPEN",
       {"Husuma_Oto"}},
      {"AANidanue", [](MoveManager& m, ItemManager&) { m.t6open = -1; }, "NIDAN", "NIDANUEPASS", {}},
      {"AANakatouroupass",
       [](MoveManager& m, ItemManager&) { m.t7open = 1; },
       "NAKATOUROU",
       "NAKATOUROUPASSOPEN",
       {}},
      {"AAAMatopass", [](MoveManager& m, ItemManager&) { m.t9open = 1; }, "YATAI5", "MATOPASSOPEN", {}},
      {"AAAHandlepass", [](MoveManager& m, ItemManager&) { m.t10open = 1; }, "YATAI8", "HANDLEPASSOPEN", {}},
      {"AAAHandlepass", nullptr, "YATAI8", "HANDLEPASS", {}},
      {"AAAAAIsupass", [](MoveManager& m, ItemManager&) { m.t13open = 2; }, "ISU2", "ISUPASS", {}},
      {"AAAAAIsupass", [](MoveManager& m, ItemManager&) { m.t13open = 1; }, "ISU2", "ISUPASSOPEN", {}},
      // under a condition: otherwise the view stays, silently
      {"ADrivaopen2", nullptr, "DRIVAOPEN1", "DRIVAOPEN2", {"Kusari_Oto"}},
      {"ADrivaopen2", [](MoveManager&, ItemManager& i) { i.haveItem9 = 1; }, "DRIVAOPEN1", "DRIVAOPEN1", {}},
      {"ADrivaopen2", [](MoveManager&, ItemManager& i) { i.haveItem9 = 2; }, "DRIVAOPEN1", "DRIVAOPEN1", {}},
      {"ATatamiopen1", [](MoveManager&, ItemManager& i) { i.tama3_In = 1; }, "TATAMI", "TATAMIOPEN1", {}},
      {"ATatamiopen1", [](MoveManager&, ItemManager& i) { i.tama3_In = 2; }, "TATAMI", "TATAMI", {}},
      {"AAAAYane", [](MoveManager& m, ItemManager&) { m.t11open = 1; }, "KOYA", "YANE", {}},
      {"AAAAYane", nullptr, "KOYA", "KOYA", {}},
      {"AAAALastpassopen",
       [](MoveManager&, ItemManager& i) { i.key3_In = 1; },
       "MONHIKI",
       "LASTPASSOPEN",
       {}},
      {"AAAALastpassopen", [](MoveManager&, ItemManager& i) { i.key3_In = 2; }, "MONHIKI", "MONHIKI", {}},
      // special
      {"AAKagiana", [](MoveManager&, ItemManager& i) { i.key_In = 1; }, "KOYA", "KOYA", {"Suraido_Oto"}},
      {"AAKagiana", nullptr, "KOYA", "KAGIANA", {}},
      {"AAKagiana", [](MoveManager&, ItemManager& i) { i.key_In = 2; }, "KOYA", "KAGIANA", {}},
      {"AAAALastpass", [](MoveManager& m, ItemManager&) { m.t12open = 1; }, "MONHIKI", "MONHIKI", {}},
      {"AAAALastpass", nullptr, "MONHIKI", "LASTPASS", {}},
      {"AAAALastpass", [](MoveManager& m, ItemManager&) { m.t12open = 2; }, "MONHIKI", "LASTPASS", {}},
      {"AAEura2", [](MoveManager&, ItemManager& i) { i.item_Flame_Set = 10; }, "EURA", "KAKUDAI", {}},
      {"AAEura2", [](MoveManager&, ItemManager& i) { i.item_Flame_Set = 9; }, "EURA", "EURA", {"Ki_Oto"}},
      {"AAEura2", nullptr, "EURA", "EURA", {"Ki_Oto"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.handler) + " from " + row.from);
    // Each row loads its own scene, so flags, selection and recorded sounds of one row cannot
    // decide the next.
    Scene s;
    if (row.setup) row.setup(s.mm, s.im);
    s.mm.wallNo = row.from;
    s.call(row.handler);
    // Comparing against an optional means that a wallNo without a value fails the check instead of
    // being dereferenced.
    EXPECT_EQ(s.mm.wallNo, std::optional<std::string>(row.view));
    EXPECT_EQ(s.played(), row.sounds);
  }
}

// For these three the ladder check comes before everything else, so the call must leave the view,
// the canvas and the sound log exactly as they were.
TEST(Hotspots, LadderByFlagHandlersDoNothingAtAllOnceTheLadderIsDown) {
  for (const std::string& handler : kLadderByFlag) {
    // Every value other than 0 has to block, so one above 1 and a negative one are tried along
    // with 1.
    for (int32_t ladder : {1, 2, -1}) {
      SCOPED_TRACE(handler + " with hasigo_In " + std::to_string(ladder));
      Scene s;
      s.mm.hasigo_In = ladder;
      // Opens the solved branch of all three handlers (t2open for AWatapass, nezi_In for
      // AATourounezi, t8open for AAPanelpass), so a handler that asked its flag before the ladder
      // would leave KOYA and be caught.
      s.mm.t2open = s.mm.t8open = s.im.nezi_In = 1;
      s.mm.wallNo = "KOYA";
      s.canvas().setLocalPosition(kSentinel.x, kSentinel.y, kSentinel.z);
      s.call(handler);
      EXPECT_EQ(s.mm.wallNo, std::optional<std::string>("KOYA"));
      EXPECT_EQ(s.canvas().localPosition(), kSentinel) << "Display was called";
      EXPECT_TRUE(s.played().empty());
    }
  }
}

// Every other handler ends with Display, also when it keeps the view: the
// canvas always ends on the view wallNo holds afterwards.
TEST(Hotspots, EveryOtherHandlerShowsTheViewItLeavesLast) {
  // Checked first, on a scene of its own: if Display moved nothing, every handler below would fail
  // with the same misleading mismatch. The ASSERT ends the test with one clear message instead.
  Scene probe;
  ASSERT_TRUE(probe.displayIsLive()) << "Display does not place the view canvas";
  // The first pass runs with the flags as loaded, the second with the ladder down and the listed
  // flags solved, so handlers with a condition are seen on both sides of it.
  for (bool progressed : {false, true}) {
    // One scene serves the whole pass, so whatever a handler changes is still there for the next.
    // That is why the view, the canvas and the selection are set again for each handler.
    Scene s;
    if (progressed) {
      s.mm.hasigo_In = s.mm.t1open = s.mm.t2open = s.mm.t8open = s.mm.t11open = s.mm.t12open = 1;
      s.im.haveItem9 = s.im.tama3_In = s.im.key_In = s.im.key3_In = s.im.nezi_In = 1;
    }
    for (const std::string& handler : kHandlers) {
      // With hasigo_In at 1 these return without calling Display, so the canvas would rightly stay
      // at the sentinel and the check below would fail.
      if (progressed && std::find(kLadderByFlag.begin(), kLadderByFlag.end(), handler) != kLadderByFlag.end())
        continue;
      SCOPED_TRACE(handler + (progressed ? " with progress" : " without progress"));
      // Set again before each call because AAEura2 uses the selection up, turning 10 into 0.
      if (progressed) s.im.item_Flame_Set = 10;
      // A handler that keeps the view must still bring the canvas from the sentinel to KEIDAI2's
      // place, which is how a missing Display shows even when wallNo does not change.
      s.mm.wallNo = "KEIDAI2";
      s.canvas().setLocalPosition(kSentinel.x, kSentinel.y, kSentinel.z);
      s.call(handler);
      // Guards the dereference in the next check.
      ASSERT_TRUE(s.mm.wallNo.has_value());
      EXPECT_EQ(s.canvas().localPosition(), s.canvasFor(*s.mm.wallNo));
    }
  }
}

// A recorder that looks at the game at the moment a sound starts.
struct Snapshots : fe::AudioOut {
  // Copies the state while the handler is still running, since after it returns the order of its
  // steps can no longer be told. The four lists grow together, so index 0 in each belongs to the
  // first sound.
  void playOneShot(const fe::SoundClip& clip) override {
    names.push_back(clip.name);
    // A wallNo without a value is recorded as the text "null", so the comparison fails readably
    // and nothing is thrown.
    views.push_back(mm->wallNo.value_or("null"));
    canvases.push_back(canvas.localPosition());
    fading.push_back(mm->NoBack2_In);
  }
  // Must be set before a handler can play a sound, as playOneShot dereferences it without a check.
  MoveManager* mm = nullptr;
  fe::ObjectRef canvas;
  std::vector<std::string> names, views;
  std::vector<fe::Vec3> canvases;
  std::vector<int32_t> fading;
};

// Inside a handler: the view is set, then the sound plays, after any fade has
// started, and Display comes last.
TEST(Hotspots, SoundFollowsTheViewAndTheFadeAndPrecedesDisplay) {
  // Every row here expects one sound, because the checks below read entry 0 of each list.
  const std::vector<Row> rows = {
      {"AAEura", nullptr, "E", "EURA", {"Ki_Oto"}},
      {"ATatamiopen4", nullptr, "TATAMIOPEN1", "TATAMIOPEN4", {"Doke_Oto"}},
      {"ADrivaup", [](MoveManager& m, ItemManager&) { m.t1open = 1; }, "DRIVA", "DRIVAOPEN1", {"Ki_Oto"}},
      {"ADrivaopen2", nullptr, "DRIVAOPEN1", "DRIVAOPEN2", {"Kusari_Oto"}},
      {"AAKagiana", [](MoveManager&, ItemManager& i) { i.key_In = 1; }, "KOYA", "KOYA", {"Suraido_Oto"}},
      {"AAEura2", nullptr, "EURA", "EURA", {"Ki_Oto"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.handler);
    Scene s;
    Snapshots snap;
    snap.mm = &s.mm;
    snap.canvas = s.canvas();
    // Sounds now go to the recorder and not to the game's audio log, which is why the names are
    // checked on snap and not through played().
    s.mm.audioSource = fe::AudioSource(&snap);
    if (row.setup) row.setup(s.mm, s.im);
    s.mm.wallNo = row.from;
    // Display has not run for this view yet, so a canvas that is still here when the sound starts
    // proves that the sound came first.
    s.canvas().setLocalPosition(kSentinel.x, kSentinel.y, kSentinel.z);
    s.call(row.handler);
    // An ASSERT, since with no sound recorded the reads of entry 0 below would go past the end of
    // empty lists.
    ASSERT_EQ(snap.names, row.sounds);
    EXPECT_EQ(snap.views[0], row.view);
    EXPECT_EQ(snap.canvases[0], kSentinel) << "Display ran before the sound";
    // This matters for AAKagiana, which leaves NoBack2_In at 1: the recorder must have seen 1
    // already. Where a handler does not touch NoBack2_In, both sides are equal anyway.
    EXPECT_EQ(snap.fading[0], s.mm.NoBack2_In) << "the fade started after the sound";
  }
}

// With t10open at 1 the handler keeps Handle_In, and with the other values tried, 0 and 2, it sets
// it back to 0.
TEST(Hotspots, HandlePassRestartsTheHandleOnlyWhileItsLockIsShut) {
  struct Case {
    int32_t t10open, handleAfter;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {2, 0}, {1, 3}}) {
    SCOPED_TRACE("t10open " + std::to_string(c.t10open));
    Scene s;
    s.mm.t10open = c.t10open;
    // A value other than 0, so a reset can be told from a handle left alone.
    s.mm.Handle_In = 3;
    s.mm.wallNo = "YATAI8";
    s.call("AAAHandlepass");
    EXPECT_EQ(s.mm.Handle_In, c.handleAfter);
  }
}

// AAEura2 clears the selection just when slot 10 is selected. Any other slot must come out
// unchanged, as 9 and 1 do, and an empty selection stays 0.
TEST(Hotspots, EnlargedPictureTakesSlotTenAndClearsTheSelection) {
  struct Case {
    int32_t slot, slotAfter;
  };
  for (const Case& c : std::vector<Case>{{10, 0}, {9, 9}, {1, 1}, {0, 0}}) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    Scene s;
    s.im.item_Flame_Set = c.slot;
    s.mm.wallNo = "EURA";
    s.mm.AAEura2();
    EXPECT_EQ(s.im.item_Flame_Set, c.slotAfter);
  }
}

// The handler does not change the view itself. It starts the fade chain, and a later step of that
// chain sets wallNo to HEYA, so KOYA must still be there right after the call.
TEST(Hotspots, KeyholeWithTheKeyEntersTheRoomOnlyAtTheFadesDarkestStep) {
  Scene s;
  s.im.key_In = 1;
  s.mm.wallNo = "KOYA";
  s.mm.AAKagiana();
  EXPECT_EQ(s.mm.wallNo, std::optional<std::string>("KOYA"));
  // Without a started chain the wait below would say nothing about where it leads, so the test
  // stops here.
  ASSERT_EQ(s.mm.NoBack2_In, 1) << "the fade chain did not start";
  s.f.wait(1.0);
  EXPECT_EQ(s.mm.wallNo, std::optional<std::string>("HEYA"));
}

// Handlers never touch the puzzle counter, the progress flags or the store.
TEST(Hotspots, HandlersLeaveTheCounterProgressAndStoreAlone) {
  // Both values are needed, since a handler may take another branch at 1 than at 0 and must leave
  // the flags alone on either.
  for (int32_t value : {0, 1}) {
    Scene s;
    ButtonPassManager& bp = s.f.component<ButtonPassManager>("ButtonPassManager");
    // Entry 0 is the counter and the rest are flags, an order the loop further down relies on.
    // Handle_In and item_Flame_Set are not watched, because AAAHandlepass and AAEura2 do change
    // them.
    std::vector<int32_t*> watched = {&bp.buttonNo,   &s.mm.hasigo_In, &s.mm.kakure_In, &s.im.haveItem9,
                                     &s.im.tama3_In, &s.im.nezi_In,   &s.im.key_In,    &s.im.key3_In};
    for (int32_t* t :
         {&s.mm.t1open, &s.mm.t2open, &s.mm.t3open, &s.mm.t4open, &s.mm.t5open, &s.mm.t6open, &s.mm.t7open,
          &s.mm.t8open, &s.mm.t9open, &s.mm.t10open, &s.mm.t11open, &s.mm.t12open, &s.mm.t13open})
      watched.push_back(t);
    for (int32_t* w : watched) *w = value;
    // Overrides the value the loop above gave the counter. 7 differs from both flag values, so a
    // counter set to 0 or 1 would show.
    bp.buttonNo = 7;
    const std::size_t stored = s.f.store().count();
    for (const std::string& handler : kHandlers) {
      SCOPED_TRACE(handler + " with flags at " + std::to_string(value));
      s.mm.wallNo = "KEIDAI";
      s.call(handler);
      EXPECT_EQ(bp.buttonNo, 7);
      // Starts at 1 to pass over the counter, which holds 7 and has its own check. All handlers of
      // a pass share one scene, so a flag changed by one keeps failing for those after it: the
      // first handler reported is the one to look at.
      for (std::size_t i = 1; i < watched.size(); ++i) EXPECT_EQ(*watched[i], value) << "flag " << i;
      EXPECT_EQ(s.f.store().count(), stored);
    }
  }
}

// Tap areas that exist only while a world object shows: they hang from it.
const std::vector<std::pair<std::string, std::string>> kGatedTapAreas = {
    {"AOmotyaopen", "Tama4_Go"},        {"AAAARentiopen", "Tama10Hiki_Go"}, {"AAAOrbhakoopen", "Panel1Hiki_Go3"},
    {"AAAHimohakoopen", "Fire2Hiki_Go"}, {"AANakatourou", "Tama5Hiki_Go"},   {"AAAAAIsupass", "Nezi2Hiki_Go"},
    {"AAAKawaup", "HasigoHiki_Go"}};

// The tap areas: one per handler (the offering box's is the iron key's, in the
// item file), on a view or on the world object that gates it, bound to its
// handler first and large enough to hit; the ungated ones inside their view
// below the caption band and clear of one another (a gated one may lie over an
// area that has done its job by the time it appears).
TEST(Hotspots, EveryHandlerHasOneTapAreaOnAView) {
  // One scene is enough, as nothing is tapped or called here and the test just reads the layout.
  Scene s;
  struct Placed {
    std::string name;
    const fe::GameObject* view;
    fe::Vec3 pos;
    fe::Vec2 size;
  };
  // Holds the ungated areas accepted so far; gated ones leave the loop before they would be added.
  std::vector<Placed> placed;
  for (const std::string& handler : kHandlers) {
    if (handler == "AAAALastpassopen") continue;
    SCOPED_TRACE(handler);
    // The object's name is derived from the handler's, so a handler added to kHandlers also needs
    // an object called Hot_ plus its name.
    const std::string name = "Hot_" + handler;
    fe::GameObject* hot = s.f.engine().find(name).get();
    ASSERT_NE(hot, nullptr);
    std::string gate;
    for (const auto& [h, object] : kGatedTapAreas)
      if (h == handler) gate = object;
    const fe::GameObject* view = hot->parent().get();
    ASSERT_NE(view, nullptr);
    // A gated area sits one level deeper, as canvas, view, world object, area. After the gate's
    // name is checked, `view` moves up one step so that the checks below fit both kinds.
    if (!gate.empty()) {
      EXPECT_EQ(view->name(), gate);
      view = view->parent().get();
      ASSERT_NE(view, nullptr);
    }
    // rfind from position 0 can match only at the start, so this is a prefix test: 0 when the name
    // begins with View_, npos otherwise.
    EXPECT_EQ(view->name().rfind("View_", 0), 0u) << "parent " << view->name();
    EXPECT_EQ(view->parent().get(), s.canvas().get());
    ASSERT_NE(hot->button(), nullptr);
    ASSERT_GE(hot->button()->bindings.size(), 1u);
    // ATatamiopen1 carries a second binding; the handler checked below has to be the first even
    // there.
    EXPECT_EQ(hot->button()->bindings.size(), handler == "ATatamiopen1" ? 2u : 1u);
    EXPECT_EQ(hot->button()->bindings[0].objectName, "MoveManager");
    EXPECT_EQ(hot->button()->bindings[0].handlerName, handler);
    EXPECT_TRUE(hot->activeSelf());
    // Subtracting the view's world position gives a place relative to the view, wherever the
    // canvas happens to stand.
    const fe::Vec3 w = hot->worldPosition(), v = view->worldPosition();
    const fe::Vec3 p{w.x - v.x, w.y - v.y, 0};
    const fe::Vec2 z = hot->size();
    EXPECT_GE(z.x, 64);
    EXPECT_GE(z.y, 64);
    // A gated area's place follows its world object.
    if (!gate.empty()) continue;
    // Measures the outer edge and not the centre: an area 64 wide may have its centre up to 318
    // from the middle, as 318 + 32 = 350.
    EXPECT_LE(std::abs(p.x) + z.x / 2, 350);
    // The vertical limits are not symmetric: the top edge may reach 250 and the bottom edge -300,
    // so an area 64 high needs its centre between -268 and 218.
    EXPECT_LE(p.y + z.y / 2, 250);
    EXPECT_GE(p.y - z.y / 2, -300);
    for (const Placed& other : placed) {
      if (other.view != view) continue;
      // Two rectangles are clear of each other once their centres lie at least half the summed
      // sizes apart on one axis. Areas 100 wide at x 0 and x 100 just touch and pass; at x 99 they
      // would have to be apart vertically.
      const bool apart = std::abs(other.pos.x - p.x) >= (other.size.x + z.x) / 2 ||
                         std::abs(other.pos.y - p.y) >= (other.size.y + z.y) / 2;
      EXPECT_TRUE(apart) << "overlaps " << other.name;
    }
    // Added after its own comparisons, so each pair is checked once and no area is compared with
    // itself.
    placed.push_back({name, view, p, z});
  }
}

TEST(Hotspots, TappingTheShownViewsTapAreaCallsItsHandler) {
  Scene s;
  // The canvas shows "KEIDAI"; a tap on the centre of its first stall's area.
  s.canvas().setLocalPosition(-700, 0, 0);
  // The canvas was placed by hand and not through Display, so wallNo has to be brought in line
  // with it.
  s.mm.wallNo = "KEIDAI";
  // Read after the canvas has been moved, because the area moves with the canvas it hangs from.
  const fe::Vec3 w = s.f.engine().find("Hot_AYatai1").get()->worldPosition();
  // World coordinates start at the middle of the screen with y upwards, screen coordinates at the
  // top left with y downwards. World (0, 0) becomes half the width and half the height, and a
  // point 100 higher gets a screen y that is 100 smaller.
  const fe::Vec2 screen{w.x + fe::kScreenWidth / 2, fe::kScreenHeight / 2 - w.y};
  EXPECT_TRUE(s.f.engine().tap(screen.x, screen.y));
  EXPECT_EQ(s.mm.wallNo, std::optional<std::string>("YATAI1"));
}

TEST(Hotspots, ConsoleReachesTheHandlers) {
  Scene s;
  // The scripts below set and read these fields by name, so a missing table entry is reported here
  // by its name.
  for (const char* field : {"wallNo", "t1open", "hasigo_In"})
    ASSERT_NE(MoveManager::type().field(field), nullptr) << "MoveManager." << field << " is not a scene field";
  struct Case {
    // `call` goes straight to a handler, while `press` goes through the button of a tap area, so
    // the rows cover both ways in.
    const char* script;
    // The whole output of the script. `get` prints the value and `sounds` the names played, or "-"
    // when there were none; the other commands used here add no text.
    const char* printed;
  };
  const std::vector<Case> cases = {
      {"set MoveManager.wallNo KEIDAI\ncall MoveManager.AYatai1\nget MoveManager.wallNo\nsounds\n",
       "YATAI1\n-\n"},
      {"set MoveManager.wallNo DRIVA\nset MoveManager.t1open 1\ncall MoveManager.ADrivaup\n"
       "get MoveManager.wallNo\nsounds\n",
       "DRIVAOPEN1\nKi_Oto\n"},
      {"set MoveManager.wallNo YATAI1\nset MoveManager.hasigo_In 1\npress Hot_AOmen\nget MoveManager.wallNo\n"
       "sounds\n",
       "YATAI1\n-\n"},
      {"set MoveManager.wallNo GATYA\npress Hot_AOmotyaopen\nget MoveManager.wallNo\nsounds\n",
       "OMOTYAOPEN\nKi_Oto\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Scene fresh;
    EXPECT_EQ(fresh.f.console(c.script), c.printed);
  }
}

}  // namespace
