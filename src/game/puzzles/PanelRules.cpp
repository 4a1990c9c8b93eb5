/*
 * Carries out the panels' shared steps without keeping any state: counter, lit entries and
 * pictures come from the caller. stepPicture and putOut change what they are given, while
 * nextCounter and firstMatch only look up a result that the caller then applies.
 */
#include "game/puzzles/PanelRules.h"

namespace game::panels {

int stepPicture(const fe::ObjectRef& dial, const std::vector<const fe::Sprite*>& cycle, std::size_t count) {
  const fe::Sprite* current = dial.sprite();
  for (std::size_t j = 0; j < count; ++j) {
    if (cycle[j] != current) continue;
    const std::size_t next = j + 1 == count ? 0 : j + 1;
    dial.setSprite(cycle[next]);
    return static_cast<int>(next);
  }
  return -1;
}

int32_t nextCounter(const KeyTransitions& key, int32_t counter) {
  // If a value were listed twice, the first entry would win.
  for (const Transition& t : key.listed)
    if (t.from == counter) return t.to;
  return key.otherwise;
}

const LightRule* firstMatch(const LightRule* rules, std::size_t ruleCount, const std::vector<int32_t>& lit,
                            std::size_t count, int32_t counter) {
  using B = LightRule::Before;
  for (std::size_t k = 0; k < ruleCount; ++k) {
    const LightRule& r = rules[k];
    bool same = true;
    // Needs at least count entries in lit, and count at most 6, the size of a rule's array.
    for (std::size_t i = 0; i < count && same; ++i) same = lit[i] == r.lit[i];
    if (!same) continue;
    if (r.when == B::Is && counter != r.before) continue;
    if (r.when == B::IsNot && counter == r.before) continue;
    return &r;
  }
  return nullptr;
}

void putOut(std::vector<int32_t>& lit, const std::vector<fe::ObjectRef>& pictures, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    lit[i] = 0;
    pictures[i].setActive(false);
  }
}

}  // namespace game::panels
