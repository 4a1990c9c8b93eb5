// The candle row, the three lamp rows and the targets.
#include <array>
#include <cstddef>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

namespace {

constexpr double kCandleMissDelay = 0.38;
constexpr double kTargetMissDelay = 0.2;
constexpr int32_t kBowSetSlot = 8;
constexpr int32_t kTargetsSolved = 4;

// A rule of the candle row or the targets: which pictures are lit, what the
// counter must hold before, and what it becomes. The first matching rule of
// a table applies.
struct LightRule {
  enum class Before { Any, Is, IsNot };
  std::array<int32_t, 6> lit;  // the first entries of the row are compared
  Before when;
  int32_t before;
  int32_t after;  // kMiss: schedule the row's miss step instead
};
constexpr int32_t kMiss = -1;

using B = LightRule::Before;

// Candles must be lit 1 to 6, each extending the run from candle 1. A full row
// reached any other way goes dark again.
// clang-format off
const LightRule kCandleRules[] = {
    {{1, 0, 0, 0, 0, 0}, B::Any,   0, 1},
    {{1, 1, 0, 0, 0, 0}, B::Is,    1, 2},
    {{1, 1, 1, 0, 0, 0}, B::Is,    2, 3},
    {{1, 1, 1, 1, 0, 0}, B::Is,    3, 4},
    {{1, 1, 1, 1, 1, 0}, B::Is,    4, 5},
    {{1, 1, 1, 1, 1, 1}, B::Is,    5, 6},
    {{1, 1, 1, 1, 1, 1}, B::IsNot, 5, kMiss},
};
// clang-format on

// Targets must be hit 3, 2, 4, 1.
const LightRule kTargetRules[] = {
    {{0, 0, 1, 0}, B::Is, 0, 1},
    {{0, 1, 1, 0}, B::Is, 1, 2},
    {{0, 1, 1, 1}, B::Is, 2, 3},
    {{1, 1, 1, 1}, B::Is, 3, 4},
};

template <std::size_t N>
const LightRule* firstMatch(const LightRule (&rules)[N], const std::vector<int32_t>& lit, std::size_t count,
                            int32_t counter) {
  for (const LightRule& r : rules) {
    bool same = true;
    for (std::size_t i = 0; i < count && same; ++i) same = lit[i] == r.lit[i];
    if (!same) continue;
    if (r.when == B::Is && counter != r.before) continue;
    if (r.when == B::IsNot && counter == r.before) continue;
    return &r;
  }
  return nullptr;
}

bool allLit(const std::vector<int32_t>& lit, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (lit[i] == 0) return false;
  return true;
}

void putOut(std::vector<int32_t>& lit, const std::vector<fe::ObjectRef>& pictures, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    lit[i] = 0;
    pictures[i].setActive(false);
  }
}

// Slot 8 selected while it holds both halves of the bow set.
bool bowSetSelected(const ItemManager& im) {
  return im.item_Flame_Set == kBowSetSlot && im.haveItem18a == 1 && im.haveItem18b == 1;
}

constexpr std::size_t kCandles = 6;
constexpr std::size_t kTargets = 4;

enum LampRowIndex { kTentou1, kTentou3, kTentou4 };

// A lamp handler's value: which row, which lamp.
constexpr int32_t kLampsPerRow = 16;
constexpr int32_t rowLamp(int32_t row, int32_t lamp) { return row * kLampsPerRow + lamp; }

}  // namespace

// A row of lamps that each press switches on or off; solved when the lamps
// show the row's pattern.
struct ButtonPassManager::LampRow {
  std::vector<int32_t> ButtonPassManager::*lamps;
  std::vector<fe::ObjectRef> ButtonPassManager::*pictures;
  int32_t MoveManager::*freeze;
  std::vector<int32_t> pattern;  // lamp 1 first; its size is the number of lamps
  const fe::SoundClip* ButtonPassManager::*sound;
};

const ButtonPassManager::LampRow& ButtonPassManager::lampRow(int row) {
  using P = ButtonPassManager;
  static const LampRow kRows[] = {
      {&P::Tentou1_In, &P::Tentou1_Go, &MoveManager::t6open, {1, 1, 0, 1}, &P::push1},
      {&P::Tentou3_In, &P::Tentou3_Go, &MoveManager::t7open, {1, 0, 1, 0, 1, 0}, &P::Ki_oto},
      {&P::Tentou4_In, &P::Tentou4_Go, &MoveManager::t12open, {0, 1, 1, 0, 1, 0, 0, 1}, &P::Ki_oto},
  };
  return kRows[row];
}

void ButtonPassManager::toggleLamp(int32_t rowLamp) {
  const int32_t lamp = rowLamp % kLampsPerRow;
  const LampRow& r = lampRow(rowLamp / kLampsPerRow);
  if (moves().*r.freeze != 0) return;
  std::vector<int32_t>& lamps = this->*r.lamps;
  const fe::ObjectRef& picture = (this->*r.pictures)[static_cast<std::size_t>(lamp)];
  int32_t& entry = lamps[static_cast<std::size_t>(lamp)];
  entry = entry != 0 ? 0 : 1;
  picture.setActive(entry == 1);
  bool solved = true;
  for (std::size_t i = 0; i < r.pattern.size() && solved; ++i) solved = lamps[i] == r.pattern[i];
  if (solved) buttonNo = 1;
  audioSource.playOneShot(this->*r.sound);
}

void ButtonPassManager::Candle_Change(int32_t candleNo) {
  if (moves().t1open != 0 || items().item_Flame_Set != 0) return;
  const auto k = static_cast<std::size_t>(candleNo);
  if (Candle_In[k] == 0) {
    Candle_Go[k].setActive(true);
    Candle_In[k] = 1;
    audioSource.playOneShot(fire);
  }
  const LightRule* rule = firstMatch(kCandleRules, Candle_In, kCandles, buttonNo);
  if (!rule) return;
  if (rule->after == kMiss) {
    FE_INVOKE(Candle_Miss, kCandleMissDelay);
  } else {
    buttonNo = rule->after;
  }
}

void ButtonPassManager::Candle_Miss() {
  putOut(Candle_In, Candle_Go, kCandles);
  buttonNo = 0;
}

void ButtonPassManager::Tentou2_Change(int32_t tentou2No) {
  if (moves().t9open != 0) return;
  const auto k = static_cast<std::size_t>(tentou2No);
  if (Tentou2_In[k] == 0) {
    Tentou2_Go[k].setActive(true);
    Tentou2_In[k] = 1;
  }
  if (const LightRule* rule = firstMatch(kTargetRules, Tentou2_In, kTargets, buttonNo))
    buttonNo = rule->after;
  if (allLit(Tentou2_In, kTargets) && buttonNo != kTargetsSolved) FE_INVOKE(Tentou2_Miss, kTargetMissDelay);
  audioSource.playOneShot(Ya_oto);
}

void ButtonPassManager::Tentou2_Miss() {
  putOut(Tentou2_In, Tentou2_Go, kTargets);
  buttonNo = 0;
}




void ButtonPassManager::hitTarget(int32_t tentou2No) {
  if (bowSetSelected(items())) Tentou2_Change(tentou2No);
}

void ButtonPassManager::describeCandles(fe::ComponentType& t) {
  using P = ButtonPassManager;
  // A lamp or candle is out (0) or lit (1); the rules reach no other state.
  t.fields.push_back(FE_FIELD_STATES(P, Candle_In, 6, 0, 1));
  t.fields.push_back(FE_FIELD_MIN(P, Candle_Go, 6));
  t.fields.push_back(FE_FIELD_STATES(P, Tentou1_In, 4, 0, 1));
  t.fields.push_back(FE_FIELD_STATES(P, Tentou2_In, 4, 0, 1));
  t.fields.push_back(FE_FIELD_STATES(P, Tentou3_In, 6, 0, 1));
  t.fields.push_back(FE_FIELD_STATES(P, Tentou4_In, 8, 0, 1));
  t.fields.push_back(FE_FIELD_MIN(P, Tentou1_Go, 4));
  t.fields.push_back(FE_FIELD_MIN(P, Tentou2_Go, 4));
  t.fields.push_back(FE_FIELD_MIN(P, Tentou3_Go, 6));
  t.fields.push_back(FE_FIELD_MIN(P, Tentou4_Go, 8));
  t.fields.push_back(FE_FIELD(P, fire));
  t.fields.push_back(FE_FIELD(P, Ya_oto));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_1", 0));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_2", 1));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_3", 2));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_4", 3));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_5", 4));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_6", 5));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou1_1", rowLamp(kTentou1, 0)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou1_2", rowLamp(kTentou1, 1)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou1_3", rowLamp(kTentou1, 2)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou1_4", rowLamp(kTentou1, 3)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_1", rowLamp(kTentou3, 0)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_2", rowLamp(kTentou3, 1)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_3", rowLamp(kTentou3, 2)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_4", rowLamp(kTentou3, 3)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_5", rowLamp(kTentou3, 4)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_6", rowLamp(kTentou3, 5)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_1", rowLamp(kTentou4, 0)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_2", rowLamp(kTentou4, 1)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_3", rowLamp(kTentou4, 2)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_4", rowLamp(kTentou4, 3)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_5", rowLamp(kTentou4, 4)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_6", rowLamp(kTentou4, 5)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_7", rowLamp(kTentou4, 6)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_8", rowLamp(kTentou4, 7)));
  t.handlers.push_back(fe::bind<&P::hitTarget>("AAPush_Tentou2_1", 0));
  t.handlers.push_back(fe::bind<&P::hitTarget>("AAPush_Tentou2_2", 1));
  t.handlers.push_back(fe::bind<&P::hitTarget>("AAPush_Tentou2_3", 2));
  t.handlers.push_back(fe::bind<&P::hitTarget>("AAPush_Tentou2_4", 3));
  t.handlers.push_back(FE_HANDLER(P, Candle_Miss));
  t.handlers.push_back(FE_HANDLER(P, Tentou2_Miss));
}

}  // namespace game
