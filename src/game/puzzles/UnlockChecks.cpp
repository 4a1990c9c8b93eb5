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
  fe::Handler<MoveManager> sequence;  // its routine null when there is none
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
  constexpr fe::Handler<M> kNone{};
  constexpr fe::Handler<M> kT9 = fe::bind<&M::T9OPEN>("T9OPEN");
  constexpr fe::Handler<M> kT11 = fe::bind<&M::T11OPEN_1>("T11OPEN_1");
  // clang-format off
  static const UnlockCheck kChecks[] = {
      {&M::t1open,  8,    nullptr,          "DRIVAOPEN1",         {&M::unlock, &M::Ki_Oto}, kNone},
      {&M::t2open,  8,    secondBallIn,     "WATAPASSOPEN",       {&M::unlock, nullptr},    kNone},
      {&M::t3open,  5,    thirdBallIn,      "YOKOPASSOPEN",       {&M::unlock, nullptr},    kNone},
      {&M::t4open,  1,    nullptr,          "WAGASIPASSOPEN",     {&M::unlock, nullptr},    kNone},
      {&M::t5open,  1,    nullptr,          "NIDANSITAOPEN",      {&M::unlock, nullptr},    kNone},
      {&M::t6open,  1,    holdsItem10,      "NIDANUEOPEN",        {&M::unlock, nullptr},    kNone},
      {&M::t7open,  1,    fireLit,          "NAKATOUROUPASSOPEN", {&M::unlock, nullptr},    kNone},
      {&M::t8open,  kAny, coinsInOrder,     "PANELPASSOPEN",      {&M::unlock, nullptr},    kNone},
      {&M::t9open,  4,    nullptr,          nullptr,              {nullptr, nullptr},       kT9},
      {&M::t10open, kAny, handleTurnedHome, "HANDLEPASSOPEN",     {&M::unlock, nullptr},    kNone},
      {&M::t11open, 1,    holdsItem21,      nullptr,              {&M::unlock, nullptr},    kT11},
      {&M::t12open, 1,    nullptr,          "MONHIKI",            {&M::lastunlock, nullptr}, kNone},
      {&M::t13open, 5,    fireworksOpen,    "ISUPASSOPEN",        {&M::unlock, nullptr},    kNone},
  };
  // clang-format on
  return kChecks[number - 1];
}

void MoveManager::tryUnlock(int32_t number) {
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
    invoke(*this, kFadeCalls[kFirstFade], kFadeDelay);
    invoke(*this, c.sequence, kSequenceStepDelay);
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
  fireworkStep(0);
  FE_INVOKE(T11OPEN_2, 2.0);
}

void MoveManager::T11OPEN_2() { NoBack_In = 0; }

void MoveManager::describeChecks(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, unlock));
  t.fields.push_back(FE_FIELD(MoveManager, lastunlock));
  // Lock n's check.
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open1", 1));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open2", 2));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open3", 3));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open4", 4));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open5", 5));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open6", 6));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open7", 7));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open8", 8));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open9", 9));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open10", 10));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open11", 11));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open12", 12));
  t.handlers.push_back(fe::bind<&MoveManager::tryUnlock>("AButton_Pass_Open13", 13));
}

}  // namespace game
