// The five symbol-dial panels: one rule, one row per panel.
#include <cstddef>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/puzzles/PanelRules.h"

namespace game {

namespace {

constexpr std::size_t kDialsPerPanel = 4;
constexpr std::size_t kSymbols = 6;

}  // namespace

struct ButtonPassManager::SymbolPanel {
  std::vector<fe::ObjectRef> ButtonPassManager::*dials;
  std::vector<const fe::Sprite*> ButtonPassManager::*symbols;
};

const ButtonPassManager::SymbolPanel& ButtonPassManager::symbolPanel(int panel) {
  using P = ButtonPassManager;
  static const SymbolPanel kPanels[] = {
      {&P::Change1_Go, &P::Change1_Sp}, {&P::Change2_Go, &P::Change2_Sp}, {&P::Change3_Go, &P::Change3_Sp},
      {&P::Change4_Go, &P::Change4_Sp}, {&P::Change5_Go, &P::Change5_Sp},
  };
  return kPanels[panel];
}

// Every panel is frozen by the first lock and solved with all four dials on the
// last symbol.
void ButtonPassManager::turnSymbolDial(int panel, int32_t dial) {
  if (moves().t1open != 0) return;
  const SymbolPanel& p = symbolPanel(panel);
  const std::vector<fe::ObjectRef>& dials = this->*p.dials;
  const std::vector<const fe::Sprite*>& symbols = this->*p.symbols;
  panels::stepPicture(dials[static_cast<std::size_t>(dial)], symbols, kSymbols);
  bool solved = true;
  for (std::size_t i = 0; i < kDialsPerPanel && solved; ++i)
    solved = dials[i].sprite() == symbols[kSymbols - 1];
  if (solved) buttonNo = 1;
  audioSource.playOneShot(push2);
}

void ButtonPassManager::Push_Change1_1() { turnSymbolDial(0, 0); }
void ButtonPassManager::Push_Change1_2() { turnSymbolDial(0, 1); }
void ButtonPassManager::Push_Change1_3() { turnSymbolDial(0, 2); }
void ButtonPassManager::Push_Change1_4() { turnSymbolDial(0, 3); }
void ButtonPassManager::Push_Change2_1() { turnSymbolDial(1, 0); }
void ButtonPassManager::Push_Change2_2() { turnSymbolDial(1, 1); }
void ButtonPassManager::Push_Change2_3() { turnSymbolDial(1, 2); }
void ButtonPassManager::Push_Change2_4() { turnSymbolDial(1, 3); }
void ButtonPassManager::Push_Change3_1() { turnSymbolDial(2, 0); }
void ButtonPassManager::Push_Change3_2() { turnSymbolDial(2, 1); }
void ButtonPassManager::Push_Change3_3() { turnSymbolDial(2, 2); }
void ButtonPassManager::Push_Change3_4() { turnSymbolDial(2, 3); }
void ButtonPassManager::Push_Change4_1() { turnSymbolDial(3, 0); }
void ButtonPassManager::Push_Change4_2() { turnSymbolDial(3, 1); }
void ButtonPassManager::Push_Change4_3() { turnSymbolDial(3, 2); }
void ButtonPassManager::Push_Change4_4() { turnSymbolDial(3, 3); }
void ButtonPassManager::Push_Change5_1() { turnSymbolDial(4, 0); }
void ButtonPassManager::Push_Change5_2() { turnSymbolDial(4, 1); }
void ButtonPassManager::Push_Change5_3() { turnSymbolDial(4, 2); }
void ButtonPassManager::Push_Change5_4() { turnSymbolDial(4, 3); }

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
  t.handlers.push_back(FE_HANDLER(P, Push_Change1_1));
  t.handlers.push_back(FE_HANDLER(P, Push_Change1_2));
  t.handlers.push_back(FE_HANDLER(P, Push_Change1_3));
  t.handlers.push_back(FE_HANDLER(P, Push_Change1_4));
  t.handlers.push_back(FE_HANDLER(P, Push_Change2_1));
  t.handlers.push_back(FE_HANDLER(P, Push_Change2_2));
  t.handlers.push_back(FE_HANDLER(P, Push_Change2_3));
  t.handlers.push_back(FE_HANDLER(P, Push_Change2_4));
  t.handlers.push_back(FE_HANDLER(P, Push_Change3_1));
  t.handlers.push_back(FE_HANDLER(P, Push_Change3_2));
  t.handlers.push_back(FE_HANDLER(P, Push_Change3_3));
  t.handlers.push_back(FE_HANDLER(P, Push_Change3_4));
  t.handlers.push_back(FE_HANDLER(P, Push_Change4_1));
  t.handlers.push_back(FE_HANDLER(P, Push_Change4_2));
  t.handlers.push_back(FE_HANDLER(P, Push_Change4_3));
  t.handlers.push_back(FE_HANDLER(P, Push_Change4_4));
  t.handlers.push_back(FE_HANDLER(P, Push_Change5_1));
  t.handlers.push_back(FE_HANDLER(P, Push_Change5_2));
  t.handlers.push_back(FE_HANDLER(P, Push_Change5_3));
  t.handlers.push_back(FE_HANDLER(P, Push_Change5_4));
}

}  // namespace game
