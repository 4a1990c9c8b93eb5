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
  for (const Transition& t : key.listed)
    if (t.from == counter) return t.to;
  return key.otherwise;
}

}  // namespace game::panels
