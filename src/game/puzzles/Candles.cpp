// The candle row: candles lit one by one, in order.
#include <cstddef>
#include <iterator>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/puzzles/PanelRules.h"

namespace game {

namespace {

using panels::kMiss;
using panels::LightRule;
using B = LightRule::Before;

constexpr double kCandleMissDelay = 0.38;
constexpr std::size_t kCandles = 6;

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

}  // namespace

void ButtonPassManager::Candle_Change(int32_t candleNo) {
  if (moves().t1open != 0 || items().item_Flame_Set != 0) return;
  const auto k = static_cast<std::size_t>(candleNo);
  if (Candle_In[k] == 0) {
    Candle_Go[k].setActive(true);
    Candle_In[k] = 1;
    audioSource.playOneShot(fire);
  }
  const LightRule* rule =
      panels::firstMatch(kCandleRules, std::size(kCandleRules), Candle_In, kCandles, buttonNo);
  if (!rule) return;
  if (rule->after == kMiss) {
    FE_INVOKE(Candle_Miss, kCandleMissDelay);
  } else {
    buttonNo = rule->after;
  }
}

void ButtonPassManager::Candle_Miss() {
  panels::putOut(Candle_In, Candle_Go, kCandles);
  buttonNo = 0;
}

void ButtonPassManager::describeCandles(fe::ComponentType& t) {
  using P = ButtonPassManager;
  // A candle is out (0) or lit (1); the rules reach no other state.
  t.fields.push_back(FE_FIELD_STATES(P, Candle_In, 6, 0, 1));
  t.fields.push_back(FE_FIELD_MIN(P, Candle_Go, 6));
  t.fields.push_back(FE_FIELD(P, fire));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_1", 0));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_2", 1));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_3", 2));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_4", 3));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_5", 4));
  t.handlers.push_back(fe::bind<&P::Candle_Change>("Push_Candle_6", 5));
  t.handlers.push_back(FE_HANDLER(P, Candle_Miss));
}

}  // namespace game
