/*
 * Turns the title's button presses into a started game. Start() reads the stored mark into Date2,
 * and the buttons decide by that copy instead of asking the store again. Both ways into the game
 * end in startGame(), which leaves the scene change to a delayed call of GAMESCENE().
 */
#include "title/TitleManager.h"

namespace game {
namespace {

constexpr char kDate2Key[] = "KEY_DATE2";
constexpr double kGameSceneDelay = 5;
constexpr double kFadeinDelay = 2.5;

}  // namespace

const fe::ComponentType& TitleManager::type() {
  static const fe::ComponentType t{
      "TitleManager",
      [] { return std::unique_ptr<fe::Component>(new TitleManager); },
      {
          FE_FIELD(TitleManager, GAME),
          FE_FIELD(TitleManager, push2),
          FE_FIELD(TitleManager, song1),
          FE_FIELD(TitleManager, Date2),
          FE_FIELD(TitleManager, Fadewall),
          FE_FIELD(TitleManager, NewGameCheck),
          FE_FIELD(TitleManager, Fadeinwall),
          // A link that leads nowhere is a scene fault, so the address is required.
          FE_FIELD_IMPL(TitleManager, privacyUrl, true, 0),
      },
      {
          FE_HANDLER(TitleManager, PushNewGame),
          FE_HANDLER(TitleManager, NewGameCheck_Yes),
          FE_HANDLER(TitleManager, NewGameCheck_No),
          FE_HANDLER(TitleManager, PushLoadGame),
          FE_HANDLER(TitleManager, AAPush_Puraibasi),
          FE_HANDLER(TitleManager, Song1),
          FE_HANDLER(TitleManager, GAMESCENE),
          FE_HANDLER(TitleManager, FadeinDelete),
      }};
  return t;
}

void TitleManager::Start() {
  // Only 1 counts as a stored game; any other stored value leaves Date2 at 0.
  if (store().getInt(kDate2Key, 0) == 1) Date2 = 1;
  audioSource = soundPlayer();
  FE_INVOKE(FadeinDelete, kFadeinDelay);
}

// The sound, the scene change and the cover, shared by new game and continue.
void TitleManager::startGame() {
  audioSource.playOneShot(GAME);
  FE_INVOKE(GAMESCENE, kGameSceneDelay);
  Fadewall.setActive(true);
}

void TitleManager::startFreshGame() {
  // The wipe comes before the mark is written below; the other way round it would delete the mark,
  // and the next Start() would find no stored game.
  store().deleteAll();
  startGame();
  Date2 = 1;
  store().setInt(kDate2Key, 1);
}

void TitleManager::PushNewGame() {
  if (Date2 != 0) {
    NewGameCheck.setActive(true);
    audioSource.playOneShot(push2);
    return;
  }
  startFreshGame();
}

void TitleManager::NewGameCheck_Yes() {
  startFreshGame();
  NewGameCheck.setActive(false);
}

void TitleManager::NewGameCheck_No() {
  NewGameCheck.setActive(false);
  audioSource.playOneShot(push2);
}

void TitleManager::PushLoadGame() {
  // Stricter than PushNewGame(), which asks at any value but 0: with Date2 at 2, a new game asks
  // first and continue does nothing.
  if (Date2 != 1) return;
  startGame();
  NewGameCheck.setActive(false);
}

void TitleManager::AAPush_Puraibasi() { browser().openUrl(privacyUrl); }

void TitleManager::Song1() { audioSource.playOneShot(song1); }

void TitleManager::GAMESCENE() { loadScene("GameScene"); }

// Needed because the fade components only change the image's alpha and leave their object active,
// even when it is fully clear.
void TitleManager::FadeinDelete() { Fadeinwall.setActive(false); }

}  // namespace game
