// The five symbol-dial panels: one rule, one row per panel.
#include <cstddef>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/puzzles/PanelRules.h"

namespace game {

namespace {

// These two sizes bound the loops and index arithmetic below and are also passed as the field
// minimums in describeDials, so the two uses change together.
constexpr std::size_t kDialsPerPanel = 4;
constexpr std::size_t kSymbols = 6;

// A handler's value: which panel, which dial.
constexpr int32_t kDialsPerValue = 16;
// Packs both numbers into the single int32_t a bound handler carries; turnSymbolDial splits it
// again with / and %. Panel 2, dial 3 gives 2 * 16 + 3 = 35, and 35 / 16 = 2, 35 % 16 = 3. This
// holds only while dial stays below 16.
constexpr int32_t panelDial(int32_t panel, int32_t dial) { return panel * kDialsPerValue + dial; }

}  // namespace

// Holds pointers to members rather than the lists themselves, so one static table serves every
// instance and each press reads the lists through this->*.
struct ButtonPassManager::SymbolPanel {
  std::vector<fe::ObjectRef> ButtonPassManager::*dials;
  std::vector<const fe::Sprite*> ButtonPassManager::*symbols;
};

const ButtonPassManager::SymbolPanel& ButtonPassManager::symbolPanel(int panel) {
  using P = ButtonPassManager;
  // Row order must match the panel numbers passed to panelDial in describeDials: row 0 is Change1,
  // row 4 is Change5.
  static const SymbolPanel kPanels[] = {
      {&P::Change1_Go, &P::Change1_Sp}, {&P::Change2_Go, &P::Change2_Sp}, {&P::Change3_Go, &P::Change3_Sp},
      {&P::Change4_Go, &P::Change4_Sp}, {&P::Change5_Go, &P::Change5_Sp},
  };
  // The index is used unchecked, so panel must be 0 to 4.
  return kPanels[panel];
}

// Every panel is frozen by the first lock and solved with all four dials on the
// last symbol.
void ButtonPassManager::turnSymbolDial(int32_t panelDial) {
  // A press on a frozen panel changes neither picture nor counter and makes no sound.
  if (moves().t1open != 0) return;
  const int32_t dial = panelDial % kDialsPerValue;
  const SymbolPanel& p = symbolPanel(panelDial / kDialsPerValue);
  const std::vector<fe::ObjectRef>& dials = this->*p.dials;
  const std::vector<const fe::Sprite*>& symbols = this->*p.symbols;
  // From symbol 5 the dial wraps to symbol 0. A picture that is none of the six stays as it is,
  // and the press still runs the test and plays the sound.
  panels::stepPicture(dials[static_cast<std::size_t>(dial)], symbols, kSymbols);
  bool solved = true;
  // Runs after the step, so it sees the new picture, and stops at the first dial that is not on
  // entry 5. With dials on 5, 5, 5, 4, a press on the fourth solves the panel.
  for (std::size_t i = 0; i < kDialsPerPanel && solved; ++i)
    solved = dials[i].sprite() == symbols[kSymbols - 1];
  // A press that leaves the panel unsolved does not write buttonNo.
  if (solved) buttonNo = 1;
  audioSource.playOneShot(push2);
}

void ButtonPassManager::describeDials(fe::ComponentType& t) {
  using P = ButtonPassManager;
  t.fields.push_back(FE_FIELD_MIN(P, Change1_Go, kDialsPerPanel));
  t.fields.push_back(FE_FIELD_MIN(P, Change2_Go, kDialsPerPanel));
  t.fields.push_back(FE_FIELD_MIN(P, Change3_Go, kDialsPerPanel));
  t.fields.push_back(FE_FIELD_MIN(P, Change4_Go, kDialsPerPanel));
  t.fields.push_back(FE_FIELD_MIN(P, Change5_Go, kDialsPerPanel));
  t.fields.push_back(FE_FIELD_MIN(P, Change1_Sp, kSymbols));
  t.fields.push_back(FE_FIELD_MIN(P, Change2_Sp, kSymbols));
  t.fields.push_back(FE_FIELD_MIN(P, Change3_Sp, kSymbols));
  t.fields.push_back(FE_FIELD_MIN(P, Change4_Sp, kSymbols));
  t.fields.push_back(FE_FIELD_MIN(P, Change5_Sp, kSymbols));
  // The names count panels and dials from 1, the packed values from 0: Push_Change1_1 is panel 0,
  // dial 0.
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change1_1", panelDial(0, 0)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change1_2", panelDial(0, 1)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change1_3", panelDial(0, 2)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change1_4", panelDial(0, 3)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change2_1", panelDial(1, 0)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change2_2", panelDial(1, 1)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change2_3", panelDial(1, 2)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change2_4", panelDial(1, 3)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change3_1", panelDial(2, 0)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change3_2", panelDial(2, 1)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change3_3", panelDial(2, 2)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change3_4", panelDial(2, 3)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change4_1", panelDial(3, 0)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change4_2", panelDial(3, 1)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change4_3", panelDial(3, 2)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change4_4", panelDial(3, 3)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change5_1", panelDial(4, 0)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change5_2", panelDial(4, 1)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change5_3", panelDial(4, 2)));
  t.handlers.push_back(fe::bind<&P::turnSymbolDial>("Push_Change5_4", panelDial(4, 3)));
}

}  // namespace game
