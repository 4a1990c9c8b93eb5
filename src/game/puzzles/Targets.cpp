// The targets: hit one by one with the bow set, in order.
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

// The delay before a wrong set of hits is put out, so the fourth target is still seen lit for a
// moment.
constexpr double kTargetMissDelay = 0.2;
constexpr int32_t kBowSetSlot = 8;
constexpr int32_t kTargetsSolved = 4;
constexpr std::size_t kTargets = 4;

// Targets must be hit 3, 2, 4, 1.
const LightRule kTargetRules[] = {
    {{0, 0, 1, 0}, B::Is, 0, 1},
    {{0, 1, 1, 0}, B::Is, 1, 2},
    {{0, 1, 1, 1}, B::Is, 2, 3},
    {{1, 1, 1, 1}, B::Is, 3, 4},
};

bool allLit(const std::vector<int32_t>& lit, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (lit[i] == 0) return false;
  return true;
}

// Slot 8 selected while it holds both halves of the bow set.
bool bowSetSelected(const ItemManager& im) {
  return im.item_Flame_Set == kBowSetSlot && im.haveItem18a == 1 && im.haveItem18b == 1;
}

}  // namespace

// Takes a target number from 0 to 3 and uses it as an index without a check. buttonNo counts
// correct hits: the order 3, 2, 4, 1 takes it through 1, 2, 3, 4.
void ButtonPassManager::Tentou2_Change(int32_t tentou2No) {
  // Solving lock 9 zeroes buttonNo but leaves the targets lit; without this return, a further hit
  // would look like a miss and put them out.
  if (moves().t9open != 0) return;
  const auto k = static_cast<std::size_t>(tentou2No);
  if (Tentou2_In[k] == 0) {
    Tentou2_Go[k].setActive(true);
    Tentou2_In[k] = 1;
  }
  if (const LightRule* rule =
          panels::firstMatch(kTargetRules, std::size(kTargetRules), Tentou2_In, kTargets, buttonNo))
    buttonNo = rule->after;
  // A wrong order shows only once all four are lit. Hitting target 2 first matches no row, so the
  // count stays 0 and the fourth hit schedules the reset.
  if (allLit(Tentou2_In, kTargets) && buttonNo != kTargetsSolved) FE_INVOKE(Tentou2_Miss, kTargetMissDelay);
  audioSource.playOneShot(Ya_oto);
}

// Lights and count are cleared together because the first rule needs target 3 alone lit and a
// count of 0.
void ButtonPassManager::Tentou2_Miss() {
  panels::putOut(Tentou2_In, Tentou2_Go, kTargets);
  buttonNo = 0;
}

void ButtonPassManager::hitTarget(int32_t tentou2No) {
  if (bowSetSelected(items())) Tentou2_Change(tentou2No);
}

void ButtonPassManager::describeTargets(fe::ComponentType& t) {
  using P = ButtonPassManager;
  // A target is unhit (0) or hit (1); the rules reach no other state.
  t.fields.push_back(FE_FIELD_STATES(P, Tentou2_In, 4, 0, 1));
  t.fields.push_back(FE_FIELD_MIN(P, Tentou2_Go, 4));
  t.fields.push_back(FE_FIELD(P, Ya_oto));
  // The handler names count from 1, the bound indexes from 0.
  t.handlers.push_back(fe::bind<&P::hitTarget>("AAPush_Tentou2_1", 0));
  t.handlers.push_back(fe::bind<&P::hitTarget>("AAPush_Tentou2_2", 1));
  t.handlers.push_back(fe::bind<&P::hitTarget>("AAPush_Tentou2_3", 2));
  t.handlers.push_back(fe::bind<&P::hitTarget>("AAPush_Tentou2_4", 3));
  t.handlers.push_back(FE_HANDLER(P, Tentou2_Miss));
}

}  // namespace game
