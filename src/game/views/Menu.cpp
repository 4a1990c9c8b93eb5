// The in-game menu: the music switch and the walkthrough pages. Nothing here
// is stored; every visit of the game scene starts with music on, the question
// not yet answered and page 0.
#include "game/MoveManager.h"

namespace game {

void MoveManager::AAAAMenu_open() {
  Menu_Go.setActive(true);
  audioSource.playOneShot(Kan_Oto);
}

void MoveManager::AAAAMenu_close() {
  Menu_Go.setActive(false);
  audioSource.playOneShot(Kan_Oto);
}

// The music itself follows on the next frame (BGM shown while BGMOFF_In is 0).
void MoveManager::AAAABGM_ONOFF() {
  const bool turnOn = BGMOFF_In != 0;
  BGMOFF_In = turnOn ? 0 : 1;
  BGMON_Go.setActive(turnOn);
  BGMOFF_Go.setActive(!turnOn);
}

// Nothing reads BGM_In; the music follows BGMOFF_In alone.
void MoveManager::AABgmOnOff() { BGM_In = BGM_In == 0 ? 1 : 0; }

void MoveManager::AAAAKouryaku_Check() {
  if (Kouryaku_In == 1) {
    AAAAKouryaku_Open();
  } else {
    KouryakuCheck_Go.setActive(true);
  }
  audioSource.playOneShot(Kami_Oto);
}

void MoveManager::AAAAKouryaku_Minai() {
  KouryakuCheck_Go.setActive(false);
  audioSource.playOneShot(Kami_Oto);
}

// The question panel stays up, silent, through the wait.
void MoveManager::AAAAKouryaku_Miru() {
  NoBack_In = 1;
  FE_INVOKE(KOURYAKU, 2.5);
}

void MoveManager::KOURYAKU() {
  NoBack_In = 0;
  Kouryaku_In = 1;
  AAAAKouryaku_Open();
  KouryakuCheck_Go.setActive(false);
}

void MoveManager::AAAAKouryaku_Open() {
  Kouryaku_Go.setActive(true);
  audioSource.playOneShot(Kami_Oto);
}

void MoveManager::AAAAKouryaku_Close() {
  Kouryaku_Go.setActive(false);
  audioSource.playOneShot(Kami_Oto);
}

// The page buttons are hidden at the ends, but a press can still reach one
// (before the next frame hides it, or from a bound button elsewhere): such a
// press changes nothing, so no page outside 0..25 is ever read.
void MoveManager::turnKouryakuPage(int32_t step) {
  const int64_t page = static_cast<int64_t>(KouryakuPage_In) + step;
  if (page < 0 || page > kLastKouryakuPage || page >= static_cast<int64_t>(Kouryaku_Sp.size())) return;
  KouryakuPage_In = static_cast<int32_t>(page);
  Kouryaku_Go.setSprite(Kouryaku_Sp[static_cast<std::size_t>(page)]);
  audioSource.playOneShot(Kami_Oto);
}

void MoveManager::describeMenu(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, Menu_Go));
  t.fields.push_back(FE_FIELD(MoveManager, KouryakuCheck_Go));
  t.fields.push_back(FE_FIELD(MoveManager, BGMON_Go));
  t.fields.push_back(FE_FIELD(MoveManager, BGMOFF_Go));
  t.fields.push_back(FE_FIELD(MoveManager, Kouryaku_In));
  t.fields.push_back(FE_FIELD(MoveManager, KouryakuPage_In));
  t.fields.push_back(FE_FIELD(MoveManager, BGM_In));
  t.fields.push_back(FE_FIELD(MoveManager, Kan_Oto));
  t.fields.push_back(FE_FIELD(MoveManager, Kami_Oto));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAAMenu_open));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAAMenu_close));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAABGM_ONOFF));
  t.handlers.push_back(FE_HANDLER(MoveManager, AABgmOnOff));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAAKouryaku_Check));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAAKouryaku_Minai));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAAKouryaku_Miru));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAAKouryaku_Open));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAAKouryaku_Close));
  t.handlers.push_back(fe::bind<&MoveManager::turnKouryakuPage>("AAAAKouryakuPage1", -1));
  t.handlers.push_back(fe::bind<&MoveManager::turnKouryakuPage>("AAAAKouryakuPage2", +1));
}

}  // namespace game
