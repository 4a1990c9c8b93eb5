// Small rules shared by the code panels: pictures that step through a cycle,
// keys that move the counter by a transition table, and rows of pictures lit
// one by one (the candles and the targets).
#pragma once

#include <array>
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

// A rule of a row lit one by one: which pictures are lit, what the counter
// must hold before, and what it becomes. The first matching rule of a table
// applies.
struct LightRule {
  enum class Before { Any, Is, IsNot };
  std::array<int32_t, 6> lit;  // the first entries of the row are compared
  Before when;
  int32_t before;
  int32_t after;  // kMiss: schedule the row's miss step instead
};
inline constexpr int32_t kMiss = -1;

// The first rule whose first `count` lit entries and counter test match; null
// when none does.
const LightRule* firstMatch(const LightRule* rules, std::size_t ruleCount, const std::vector<int32_t>& lit,
                            std::size_t count, int32_t counter);

// Puts out the first `count` entries and hides their pictures.
void putOut(std::vector<int32_t>& lit, const std::vector<fe::ObjectRef>& pictures, std::size_t count);

}  // namespace game::panels
