// Small rules shared by the code panels: pictures that step through a cycle,
// and keys that move the counter by a transition table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace game::panels {

// Steps the picture of `dial` to the next of cycle[0..count): at the first entry
// identical to the current picture, j, it shows entry j+1, or entry 0 after the
// last. Returns the entry now shown, or -1 (picture untouched) when the picture
// is none of the entries.
int stepPicture(const fe::ObjectRef& dial, const std::vector<const fe::Sprite*>& cycle, std::size_t count);

struct Transition {
  int32_t from;
  int32_t to;
};

// One key's row: the listed moves, and where every other value goes.
struct KeyTransitions {
  std::vector<Transition> listed;
  int32_t otherwise;
};

int32_t nextCounter(const KeyTransitions& key, int32_t counter);

}  // namespace game::panels
