// The hotspot handlers: the tap areas that lead from view to view. Each row
// of kHotspots is one handler, run by MoveManager::enterHotspot; its flags are
// read at the time of the tap.
#include <iterator>

#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {
namespace {

using M = MoveManager;
using I = ItemManager;

void play(const MoveManager& m, const fe::SoundClip* sound) {
  if (sound) m.audioSource.playOneShot(sound);
}

// A flag of either controller and the value the test asks for: exact, so a
// test on 1 (or 0) holds for that value only.
struct FlagTest {
  int32_t M::*moves;
  int32_t I::*items;
  int32_t value;
};
constexpr FlagTest is(int32_t M::*flag, int32_t value) { return {flag, nullptr, value}; }
constexpr FlagTest is(int32_t I::*flag, int32_t value) { return {nullptr, flag, value}; }

bool holds(const MoveManager& m, const FlagTest& t) {
  return (t.moves ? m.*t.moves : m.items().*t.items) == t.value;
}

enum class HotspotKind {
  Enter,               // the view, with its sound if any
  UnlessLadder,        // the view unless the ladder is down; shown in any case
  ByFlagUnlessLadder,  // nothing at all once the ladder is down; else by the flag
  ByFlag,              // the solved view with its sound, else the view after the reset
  EnterIf,             // the view with its sound while the test holds; shown in any case
};

struct Hotspot {
  const char* handler;
  HotspotKind kind;
  const char* view;
  const fe::SoundClip* M::*sound;  // null: silent
  FlagTest test;                   // the flag of the last three kinds
  const char* solvedView;
  int32_t M::*reset;  // zeroed on the way to the unsolved view; null: none
};

using K = HotspotKind;
constexpr FlagTest kNoTest{nullptr, nullptr, 0};

constexpr Hotspot enter(const char* handler, const char* view, const fe::SoundClip* M::*sound = nullptr) {
  return {handler, K::Enter, view, sound, kNoTest, nullptr, nullptr};
}
constexpr Hotspot unlessLadder(const char* handler, const char* view) {
  return {handler, K::UnlessLadder, view, nullptr, kNoTest, nullptr, nullptr};
}
constexpr Hotspot byFlagUnlessLadder(const char* handler, FlagTest solved, const char* solvedView,
                                     const char* view) {
  return {handler, K::ByFlagUnlessLadder, view, nullptr, solved, solvedView, nullptr};
}
constexpr Hotspot byFlag(const char* handler, FlagTest solved, const char* solvedView,
                         const fe::SoundClip* M::*sound, const char* view, int32_t M::*reset = nullptr) {
  return {handler, K::ByFlag, view, sound, solved, solvedView, reset};
}
constexpr Hotspot enterIf(const char* handler, FlagTest condition, const char* view,
                          const fe::SoundClip* M::*sound) {
  return {handler, K::EnterIf, view, sound, condition, nullptr, nullptr};
}

// In the order of the handler table.
// clang-format off
constexpr Hotspot kHotspots[] = {
    // Plain: always lead to their view.
    enter("AYatai1", "YATAI1"),
    enter("AYatai2", "YATAI2"),
    enter("AYatai3", "YATAI3"),
    enter("AYatai4", "YATAI4"),
    enter("AYo1", "YO1"),
    enter("AYo2", "YO2"),
    enter("AYo3", "YO3"),
    enter("AGatya", "GATYA"),
    enter("AKawa", "KAWA"),
    enter("AWatapassup", "WATAPASSUP"),
    enter("AHeya", "HEYA"),
    enter("AADesk", "DESK"),
    enter("AADeskup", "DESKUP"),
    enter("AAYunomi", "YUNOMI"),
    enter("AAEuraup", "EURAUP"),
    enter("AAEopen", "EOPEN"),
    enter("AAKokesiup", "KOKESIUP"),
    enter("AANidan", "NIDAN"),
    enter("AAMigi", "MIGI"),
    enter("AANakatourounaka", "NAKATOUROUNAKA"),
    enter("AANakatouroupassup", "NAKATOUROUPASSUP"),
    enter("AAAYatai5", "YATAI5"),
    enter("AAAYatai6", "YATAI6"),
    enter("AAAYatai7", "YATAI7"),
    enter("AAAYatai8", "YATAI8"),
    enter("AAADango", "DANGO"),
    enter("AAADango1", "DANGO1"),
    enter("AAADango2", "DANGO2"),
    enter("AAADango3", "DANGO3"),
    enter("AAADango4", "DANGO4"),
    enter("AAAHimohako", "HIMOHAKO"),
    enter("AAAHimohakoup", "HIMOHAKOUP"),
    enter("AAAHimohakoopen", "HIMOHAKOOPEN"),
    enter("AAAMato", "MATO"),
    enter("AAAMiage", "MIAGE"),
    enter("AAAOrbhako", "ORBHAKO"),
    enter("AAAOrbhakoopen", "ORBHAKOOPEN"),
    enter("AAAKawaup", "KAWAUP"),
    enter("AAADaiza", "DAIZA"),
    enter("AAAKeidai2", "KEIDAI2"),
    enter("AAATubo", "TUBO"),
    enter("AAATuboup", "TUBOUP"),
    enter("AAAAMonhiki", "MONHIKI"),
    enter("AAAANeko1", "NEKO1"),
    enter("AAAANeko2", "NEKO2"),
    enter("AAAAYunomiura", "YUNOMIURA"),
    enter("AAAAYunomiura2", "YUNOMIURA2"),
    enter("AAAAKazaguruma", "KAZAGURUMA"),
    enter("AAAARenti", "RENTI"),
    enter("AAAARentiopen", "RENTIOPEN"),
    enter("AAAAOmikuzi", "OMIKUZI"),
    enter("AAAAAIsu", "ISU"),
    enter("AAAAAIsu2", "ISU2"),
    enter("AAAAAIsuup", "ISUUP"),
    // Lead to their view with a sound.
    enter("AOmotyaopen", "OMOTYAOPEN", &M::Ki_Oto),
    enter("ATatamiopen2", "TATAMIOPEN2", &M::Doke_Oto),
    enter("ATatamiopen3", "TATAMIOPEN3", &M::Doke_Oto),
    enter("ATatamiopen4", "TATAMIOPEN4", &M::Doke_Oto),
    enter("AAEura", "EURA", &M::Ki_Oto),
    // Lead nowhere once the ladder is down (hasigo_In not 0); still redraw.
    unlessLadder("AOmen", "OMEN"),
    unlessLadder("AWata", "WATA"),
    unlessLadder("AYo", "YO"),
    unlessLadder("ADriva", "DRIVA"),
    unlessLadder("ATourou", "TOUROU"),
    unlessLadder("AOmotya", "OMOTYA"),
    unlessLadder("ATatami", "TATAMI"),
    unlessLadder("AAWagasi1", "WAGASI1"),
    unlessLadder("AAWagasi2", "WAGASI2"),
    unlessLadder("AAYokopass", "YOKOPASS"),
    unlessLadder("AAE", "E"),
    unlessLadder("AAKokesi", "KOKESI"),
    unlessLadder("AANakatourou", "NAKATOUROU"),
    // Do nothing at all once the ladder is down; otherwise the solved view when
    // the flag is 1.
    byFlagUnlessLadder("AWatapass", is(&M::t2open, 1), "WATAPASSOPEN", "WATAPASS"),
    byFlagUnlessLadder("AATourounezi", is(&I::nezi_In, 1), "TOUROUOPEN", "TOUROUNEZI"),
    byFlagUnlessLadder("AAPanelpass", is(&M::t8open, 1), "PANELPASSOPEN", "PANELPASS"),
    // The solved view (with its sound, if any) when the flag is 1; AAAHandlepass
    // also sets Handle_In to 0 on the unsolved branch.
    byFlag("ADrivaup", is(&M::t1open, 1), "DRIVAOPEN1", &M::Ki_Oto, "DRIVAUP"),
    byFlag("AAYokopassup", is(&M::t3open, 1), "YOKOPASSOPEN", &M::Ki_Oto, "YOKOPASSUP"),
    byFlag("AAWagasipass", is(&M::t4open, 1), "WAGASIPASSOPEN", nullptr, "WAGASIPASS"),
    byFlag("AANidansita", is(&M::t5open, 1), "NIDANSITAOPEN", &M::Husuma_Oto, "NIDANSITAPASS"),
    byFlag("AANidanue", is(&M::t6open, 1), "NIDANUEOPEN", &M::Husuma_Oto, "NIDANUEPASS"),
    byFlag("AANakatouroupass", is(&M::t7open, 1), "NAKATOUROUPASSOPEN", nullptr, "NAKATOUROUPASS"),
    byFlag("AAAMatopass", is(&M::t9open, 1), "MATOPASSOPEN", nullptr, "MATOPASS"),
    byFlag("AAAHandlepass", is(&M::t10open, 1), "HANDLEPASSOPEN", nullptr, "HANDLEPASS", &M::Handle_In),
    byFlag("AAAAAIsupass", is(&M::t13open, 1), "ISUPASSOPEN", nullptr, "ISUPASS"),
    // Lead to their view only while a condition holds.
    enterIf("ADrivaopen2", is(&I::haveItem9, 0), "DRIVAOPEN2", &M::Kusari_Oto),
    enterIf("ATatamiopen1", is(&I::tama3_In, 1), "TATAMIOPEN1", nullptr),
    enterIf("AAAAYane", is(&M::t11open, 1), "YANE", nullptr),
    enterIf("AAAALastpassopen", is(&I::key3_In, 1), "LASTPASSOPEN", nullptr),
};
// clang-format on

}  // namespace

void MoveManager::enterHotspot(int32_t row) {
  const Hotspot& h = kHotspots[row];
  const fe::SoundClip* sound = h.sound ? this->*h.sound : nullptr;
  switch (h.kind) {
    case K::Enter:
      wallNo = h.view;
      play(*this, sound);
      break;
    case K::UnlessLadder:
      if (hasigo_In == 0) wallNo = h.view;
      break;
    case K::ByFlagUnlessLadder:
      if (hasigo_In != 0) return;
      wallNo = holds(*this, h.test) ? h.solvedView : h.view;
      break;
    case K::ByFlag:
      if (holds(*this, h.test)) {
        wallNo = h.solvedView;
        play(*this, sound);
      } else {
        if (h.reset) this->*h.reset = 0;
        wallNo = h.view;
      }
      break;
    case K::EnterIf:
      if (holds(*this, h.test)) {
        wallNo = h.view;
        play(*this, sound);
      }
      break;
  }
  Display();
}

void MoveManager::AAKagiana() {
  if (items().key_In == 1) {
    // The fade's darkest step turns "KOYA" into "HEYA"; the view stays for now.
    fadeStep(kFirstFade);
    play(*this, Suraido_Oto);
  } else {
    wallNo = "KAGIANA";
  }
  Display();
}

void MoveManager::AAAALastpass() {
  if (t12open == 1) {
    AApushButton_Door();
  } else {
    wallNo = "LASTPASS";
  }
  Display();
}

void MoveManager::AAEura2() {
  ItemManager& im = items();
  if (im.item_Flame_Set == 10) {
    wallNo = "KAKUDAI";
    im.item_Flame_Set = 0;
    im.Flame_Display();
  } else {
    wallNo = "EURA";
    play(*this, Ki_Oto);
  }
  Display();
}

void MoveManager::describeHotspots(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, Ki_Oto));
  t.fields.push_back(FE_FIELD(MoveManager, Kusari_Oto));
  t.fields.push_back(FE_FIELD(MoveManager, Doke_Oto));
  t.fields.push_back(FE_FIELD(MoveManager, Husuma_Oto));
  t.fields.push_back(FE_FIELD(MoveManager, Suraido_Oto));

  for (std::size_t row = 0; row < std::size(kHotspots); ++row)
    t.handlers.push_back(
        fe::bind<&MoveManager::enterHotspot>(kHotspots[row].handler, static_cast<int32_t>(row)));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAKagiana));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAALastpass));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAEura2));
}

}  // namespace game
