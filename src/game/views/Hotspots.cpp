// The hotspot handlers: the tap areas that lead from view to view.
//
// Each group of handlers is one table of rows, an X-macro list whose rows are
// the handler and its arguments for the group's routine. The list is expanded
// twice: once into the handlers' one-line definitions, once into the handler
// table of the component. Rows are evaluated in the handler, so a flag
// argument reads the flag at the time of the tap.
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {
namespace {

void play(const MoveManager& m, const fe::SoundClip* sound) {
  if (sound) m.audioSource.playOneShot(sound);
}

// Sets the view, plays the sound (if any), shows the view.
void enterView(MoveManager& m, const char* view, const fe::SoundClip* sound) {
  m.wallNo = view;
  play(m, sound);
  m.Display();
}

// Once the ladder is down (hasigo_In not 0) the view is kept; it is shown in
// any case.
void enterUnlessLadder(MoveManager& m, const char* view) {
  if (m.hasigo_In == 0) m.wallNo = view;
  m.Display();
}

// Once the ladder is down nothing happens at all, not even a redraw.
void enterByFlagUnlessLadder(MoveManager& m, bool solved, const char* solvedView, const char* view) {
  if (m.hasigo_In != 0) return;
  m.wallNo = solved ? solvedView : view;
  m.Display();
}

// The solved view with its sound when solved; otherwise the other view,
// silent, after zeroing `reset` (when given).
void enterByFlag(MoveManager& m, bool solved, const char* solvedView, const fe::SoundClip* sound,
                 const char* view, int32_t* reset) {
  if (solved) {
    m.wallNo = solvedView;
    play(m, sound);
  } else {
    if (reset) *reset = 0;
    m.wallNo = view;
  }
  m.Display();
}

// Enters the view (with its sound) only when the condition holds; shows the
// current view in any case.
void enterIf(MoveManager& m, bool condition, const char* view, const fe::SoundClip* sound) {
  if (condition) {
    m.wallNo = view;
    play(m, sound);
  }
  m.Display();
}

}  // namespace

// Plain: (handler, view).
#define PLAIN_HOTSPOTS(X)                   \
  X(AYatai1, "YATAI1")                      \
  X(AYatai2, "YATAI2")                      \
  X(AYatai3, "YATAI3")                      \
  X(AYatai4, "YATAI4")                      \
  X(AYo1, "YO1")                            \
  X(AYo2, "YO2")                            \
  X(AYo3, "YO3")                            \
  X(AGatya, "GATYA")                        \
  X(AKawa, "KAWA")                          \
  X(AWatapassup, "WATAPASSUP")              \
  X(AHeya, "HEYA")                          \
  X(AADesk, "DESK")                         \
  X(AADeskup, "DESKUP")                     \
  X(AAYunomi, "YUNOMI")                     \
  X(AAEuraup, "EURAUP")                     \
  X(AAEopen, "EOPEN")                       \
  X(AAKokesiup, "KOKESIUP")                 \
  X(AANidan, "NIDAN")                       \
  X(AAMigi, "MIGI")                         \
  X(AANakatourounaka, "NAKATOUROUNAKA")     \
  X(AANakatouroupassup, "NAKATOUROUPASSUP") \
  X(AAAYatai5, "YATAI5")                    \
  X(AAAYatai6, "YATAI6")                    \
  X(AAAYatai7, "YATAI7")                    \
  X(AAAYatai8, "YATAI8")                    \
  X(AAADango, "DANGO")                      \
  X(AAADango1, "DANGO1")                    \
  X(AAADango2, "DANGO2")                    \
  X(AAADango3, "DANGO3")                    \
  X(AAADango4, "DANGO4")                    \
  X(AAAHimohako, "HIMOHAKO")                \
  X(AAAHimohakoup, "HIMOHAKOUP")            \
  X(AAAHimohakoopen, "HIMOHAKOOPEN")        \
  X(AAAMato, "MATO")                        \
  X(AAAMiage, "MIAGE")                      \
  X(AAAOrbhako, "ORBHAKO")                  \
  X(AAAOrbhakoopen, "ORBHAKOOPEN")          \
  X(AAAKawaup, "KAWAUP")                    \
  X(AAADaiza, "DAIZA")                      \
  X(AAAKeidai2, "KEIDAI2")                  \
  X(AAATubo, "TUBO")                        \
  X(AAATuboup, "TUBOUP")                    \
  X(AAAAMonhiki, "MONHIKI")                 \
  X(AAAANeko1, "NEKO1")                     \
  X(AAAANeko2, "NEKO2")                     \
  X(AAAAYunomiura, "YUNOMIURA")             \
  X(AAAAYunomiura2, "YUNOMIURA2")           \
  X(AAAAKazaguruma, "KAZAGURUMA")           \
  X(AAAARenti, "RENTI")                     \
  X(AAAARentiopen, "RENTIOPEN")             \
  X(AAAAOmikuzi, "OMIKUZI")                 \
  X(AAAAAIsu, "ISU")                        \
  X(AAAAAIsu2, "ISU2")                      \
  X(AAAAAIsuup, "ISUUP")

// With a sound: (handler, view, sound).
#define SOUND_HOTSPOTS(X)                  \
  X(AOmotyaopen, "OMOTYAOPEN", Ki_Oto)     \
  X(ATatamiopen2, "TATAMIOPEN2", Doke_Oto) \
  X(ATatamiopen3, "TATAMIOPEN3", Doke_Oto) \
  X(ATatamiopen4, "TATAMIOPEN4", Doke_Oto) \
  X(AAEura, "EURA", Ki_Oto)

// Blocked by the ladder: (handler, view).
#define LADDER_HOTSPOTS(X)  \
  X(AOmen, "OMEN")          \
  X(AWata, "WATA")          \
  X(AYo, "YO")              \
  X(ADriva, "DRIVA")        \
  X(ATourou, "TOUROU")      \
  X(AOmotya, "OMOTYA")      \
  X(ATatami, "TATAMI")      \
  X(AAWagasi1, "WAGASI1")   \
  X(AAWagasi2, "WAGASI2")   \
  X(AAYokopass, "YOKOPASS") \
  X(AAE, "E")               \
  X(AAKokesi, "KOKESI")     \
  X(AANakatourou, "NAKATOUROU")

// Blocked by the ladder, choosing by a flag: (handler, solved, solved view, view).
#define LADDER_FLAG_HOTSPOTS(X)                                     \
  X(AWatapass, t2open == 1, "WATAPASSOPEN", "WATAPASS")             \
  X(AATourounezi, items().nezi_In == 1, "TOUROUOPEN", "TOUROUNEZI") \
  X(AAPanelpass, t8open == 1, "PANELPASSOPEN", "PANELPASS")

// Choosing by a flag: (handler, solved, solved view, its sound, view, field
// zeroed on the way to the unsolved view).
#define FLAG_HOTSPOTS(X)                                                                     \
  X(ADrivaup, t1open == 1, "DRIVAOPEN1", Ki_Oto, "DRIVAUP", nullptr)                         \
  X(AAYokopassup, t3open == 1, "YOKOPASSOPEN", Ki_Oto, "YOKOPASSUP", nullptr)                \
  X(AAWagasipass, t4open == 1, "WAGASIPASSOPEN", nullptr, "WAGASIPASS", nullptr)             \
  X(AANidansita, t5open == 1, "NIDANSITAOPEN", Husuma_Oto, "NIDANSITAPASS", nullptr)         \
  X(AANidanue, t6open == 1, "NIDANUEOPEN", Husuma_Oto, "NIDANUEPASS", nullptr)               \
  X(AANakatouroupass, t7open == 1, "NAKATOUROUPASSOPEN", nullptr, "NAKATOUROUPASS", nullptr) \
  X(AAAMatopass, t9open == 1, "MATOPASSOPEN", nullptr, "MATOPASS", nullptr)                  \
  X(AAAHandlepass, t10open == 1, "HANDLEPASSOPEN", nullptr, "HANDLEPASS", &Handle_In)        \
  X(AAAAAIsupass, t13open == 1, "ISUPASSOPEN", nullptr, "ISUPASS", nullptr)

// Entering only under a condition: (handler, condition, view, sound).
#define CONDITION_HOTSPOTS(X)                                      \
  X(ADrivaopen2, items().haveItem9 == 0, "DRIVAOPEN2", Kusari_Oto) \
  X(ATatamiopen1, items().tama3_In == 1, "TATAMIOPEN1", nullptr)   \
  X(AAAAYane, t11open == 1, "YANE", nullptr)                       \
  X(AAAALastpassopen, items().key3_In == 1, "LASTPASSOPEN", nullptr)

#define DEFINE_PLAIN(H, view) \
  void MoveManager::H() { enterView(*this, view, nullptr); }
#define DEFINE_SOUND(H, view, sound) \
  void MoveManager::H() { enterView(*this, view, sound); }
#define DEFINE_LADDER(H, view) \
  void MoveManager::H() { enterUnlessLadder(*this, view); }
#define DEFINE_LADDER_FLAG(H, solved, solvedView, view) \
  void MoveManager::H() { enterByFlagUnlessLadder(*this, solved, solvedView, view); }
#define DEFINE_FLAG(H, solved, solvedView, sound, view, reset) \
  void MoveManager::H() { enterByFlag(*this, solved, solvedView, sound, view, reset); }
#define DEFINE_CONDITION(H, condition, view, sound) \
  void MoveManager::H() { enterIf(*this, condition, view, sound); }

PLAIN_HOTSPOTS(DEFINE_PLAIN)
SOUND_HOTSPOTS(DEFINE_SOUND)
LADDER_HOTSPOTS(DEFINE_LADDER)
LADDER_FLAG_HOTSPOTS(DEFINE_LADDER_FLAG)
FLAG_HOTSPOTS(DEFINE_FLAG)
CONDITION_HOTSPOTS(DEFINE_CONDITION)

#undef DEFINE_PLAIN
#undef DEFINE_SOUND
#undef DEFINE_LADDER
#undef DEFINE_LADDER_FLAG
#undef DEFINE_FLAG
#undef DEFINE_CONDITION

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

#define REGISTER(H, ...) t.handlers.push_back(FE_HANDLER(MoveManager, H));
  PLAIN_HOTSPOTS(REGISTER)
  SOUND_HOTSPOTS(REGISTER)
  LADDER_HOTSPOTS(REGISTER)
  LADDER_FLAG_HOTSPOTS(REGISTER)
  FLAG_HOTSPOTS(REGISTER)
  CONDITION_HOTSPOTS(REGISTER)
#undef REGISTER
  t.handlers.push_back(FE_HANDLER(MoveManager, AAKagiana));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAALastpass));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAEura2));
}

#undef PLAIN_HOTSPOTS
#undef SOUND_HOTSPOTS
#undef LADDER_HOTSPOTS
#undef LADDER_FLAG_HOTSPOTS
#undef FLAG_HOTSPOTS
#undef CONDITION_HOTSPOTS

}  // namespace game
