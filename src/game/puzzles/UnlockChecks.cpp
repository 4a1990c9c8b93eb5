// The thirteen unlock checks: one row per lock, read by one routine.
#include <array>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

namespace {

constexpr int32_t kCounterNotRead = -1;
constexpr double kDisplayDelay = 0.18;
constexpr double kFadeDelay = 1.0;
constexpr double kSequenceStepDelay = 3.0;

}  // namespace

struct MoveManager::UnlockCheck {
  int32_t MoveManager::*flag;
  // The counter value the panel leaves when solved; kCounterNotRead when the
  // lock is solved elsewhere (the coin sockets, the handle).
  int32_t counter;
  // A further condition on other progress; null when there is none.
  bool (*also)(const MoveManager&);
  // The opened view. Null for the two locks that open through a fade and a
  // later step (`sequence`) instead of a plain change of view.
  const char* view;
  std::array<const fe::SoundClip * MoveManager::*, 2> sounds;
  void (MoveManager::*sequence)();
  const char* sequenceName;
};

namespace {

// The further conditions of some locks.
bool secondBallIn(const MoveManager& m) { return m.items().tama2_In == 1; }
bool thirdBallIn(const MoveManager& m) { return m.items().tama3_In == 1; }
bool holdsItem10(const MoveManager& m) { return m.items().haveItem10 == 1; }
bool fireLit(const MoveManager& m) { return m.items().fire_In == 1; }
bool coinsInOrder(const MoveManager& m) {
  const std::vector<int32_t>& coins = m.items().Coin_In;
  return coins[0] == 1 && coins[1] == 3 && coins[2] == 2;
}
bool handleTurnedHome(const MoveManager& m) { return m.Handle_In == 5; }
bool holdsItem21(const MoveManager& m) { return m.items().haveItem21 == 1; }
bool fireworksOpen(const MoveManager& m) { return m.t11open == 1; }

}  // namespace

const MoveManager::UnlockCheck& MoveManager::unlockCheck(int number) {
  using M = MoveManager;
  constexpr int32_t kAny = kCounterNotRead;
  // clang-format off
  static const UnlockCheck kChecks[] = {
      {&M::t1open,  8,    nullptr,          "DRIVAOPEN1",         {&M::unlock, &M::Ki_Oto}, nullptr,       nullptr},
      {&M::t2open,  8,    secondBallIn,     "WATAPASSOPEN",       {&M::unlock, nullptr},    nullptr,       nullptr},
      {&M::t3open,  5,    thirdBallIn,      "YOKOPASSOPEN",       {&M::unlock, nullptr},    nullptr,       nullptr},
      {&M::t4open,  1,    nullptr,          "WAGASIPASSOPEN",     {&M::unlock, nullptr},    nullptr,       nullptr},
      {&M::t5open,  1,    nullptr,          "NIDANSITAOPEN",      {&M::unlock, nullptr},    nullptr,       nullptr},
      {&M::t6open,  1,    holdsItem10,      "NIDANUEOPEN",        {&M::unlock, nullptr},    nullptr,       nullptr},
      {&M::t7open,  1,    fireLit,          "NAKATOUROUPASSOPEN", {&M::unlock, nullptr},    nullptr,       nullptr},
      {&M::t8open,  kAny, coinsInOrder,     "PANELPASSOPEN",      {&M::unlock, nullptr},    nullptr,       nullptr},
      {&M::t9open,  4,    nullptr,          nullptr,              {nullptr, nullptr},       &M::T9OPEN,    "T9OPEN"},
      {&M::t10open, kAny, handleTurnedHome, "HANDLEPASSOPEN",     {&M::unlock, nullptr},    nullptr,       nullptr},
      {&M::t11open, 1,    holdsItem21,      nullptr,              {&M::unlock, nullptr},    &M::T11OPEN_1, "T11OPEN_1"},
      {&M::t12open, 1,    nullptr,          "MONHIKI",            {&M::lastunlock, nullptr}, nullptr,      nullptr},
      {&M::t13open, 5,    fireworksOpen,    "ISUPASSOPEN",        {&M::unlock, nullptr},    nullptr,       nullptr},
  };
  // clang-format on
  return kChecks[number - 1];
}

void MoveManager::tryUnlock(int number) {
  const UnlockCheck& c = unlockCheck(number);
  int32_t& counter = buttons().buttonNo;
  if (c.counter != kCounterNotRead && counter != c.counter) return;
  if (this->*c.flag != 0) return;
  if (c.also && !c.also(*this)) return;
  if (c.view) {
    wallNo = c.view;
    FE_INVOKE(Display, kDisplayDelay);
  } else {
    // The view is left alone here: the fade swaps it at its darkest picture,
    // and the sequence's later step shows the result.
    NoBack_In = 1;
    FE_INVOKE(AAAFADE_0, kFadeDelay);
    invoke(c.sequence, kSequenceStepDelay, c.sequenceName);
  }
  for (const fe::SoundClip* MoveManager::*sound : c.sounds)
    if (sound) audioSource.playOneShot(this->*sound);
  this->*c.flag = 1;
  counter = 0;
}

void MoveManager::T9OPEN() {
  audioSource.playOneShot(unlock);
  wallNo = "MATOPASSOPEN";
  Display();
  NoBack_In = 0;
}

void MoveManager::T11OPEN_1() {
  HANABI_0();
  FE_INVOKE(T11OPEN_2, 2.0);
}

void MoveManager::T11OPEN_2() { NoBack_In = 0; }

void MoveManager::AButton_Pass_Open1() { tryUnlock(1); }
void MoveManager::AButton_Pass_Open2() { tryUnlock(2); }
void MoveManager::AButton_Pass_Open3() { tryUnlock(3); }
void MoveManager::AButton_Pass_Open4() { tryUnlock(4); }
void MoveManager::AButton_Pass_Open5() { tryUnlock(5); }
void MoveManager::AButton_Pass_Open6() { tryUnlock(6); }
void MoveManager::AButton_Pass_Open7() { tryUnlock(7); }
void MoveManager::AButton_Pass_Open8() { tryUnlock(8); }
void MoveManager::AButton_Pass_Open9() { tryUnlock(9); }
void MoveManager::AButton_Pass_Open10() { tryUnlock(10); }
void MoveManager::AButton_Pass_Open11() { tryUnlock(11); }
void MoveManager::AButton_Pass_Open12() { tryUnlock(12); }
void MoveManager::AButton_Pass_Open13() { tryUnlock(13); }

void MoveManager::describeChecks(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, unlock));
  t.fields.push_back(FE_FIELD(MoveManager, lastunlock));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open1));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open2));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open3));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open4));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open5));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open6));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open7));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open8));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open9));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open10));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open11));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open12));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Pass_Open13));
}

}  // namespace game
