// Conditions over ItemManager's flags (and MoveManager's lock flags) written as
// table rows: the spent marks, the pickup spots, the world objects and the
// close-up rules are tables of these, each read by one routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game::rules {

// One comparison. An unused term (Source::None) takes no part in a condition.
struct Term {
  enum class Source : uint8_t { None, Item, Lock, Panel1, Panel2, Socket };
  Source source = Source::None;
  bool equal = true;  // false: holds when the value differs
  int32_t value = 0;
  int32_t ItemManager::*item = nullptr;
  int32_t MoveManager::*lock = nullptr;
  std::size_t index = 0;
};

constexpr Term is(int32_t ItemManager::*f, int32_t v) { return {Term::Source::Item, true, v, f, nullptr, 0}; }
constexpr Term isNot(int32_t ItemManager::*f, int32_t v) {
  return {Term::Source::Item, false, v, f, nullptr, 0};
}
constexpr Term lockIs(int32_t MoveManager::*f, int32_t v) {
  return {Term::Source::Lock, true, v, nullptr, f, 0};
}
constexpr Term panel1Is(std::size_t i, int32_t v) {
  return {Term::Source::Panel1, true, v, nullptr, nullptr, i};
}
constexpr Term panel2Is(std::size_t i, int32_t v) {
  return {Term::Source::Panel2, true, v, nullptr, nullptr, i};
}
// Any of the three coin sockets holds v.
constexpr Term socketHolds(int32_t v) { return {Term::Source::Socket, true, v, nullptr, nullptr, 0}; }

// Every used term of `all` holds and, when `any` has used terms, at least one
// of them holds. A condition without any used term never holds.
struct Condition {
  Term all[4] = {};
  Term any[2] = {};
};

bool holds(const ItemManager& im, const Condition& c);

// Element i of an array the scene supplies; an empty handle or 0 past its end.
inline fe::ObjectRef at(const std::vector<fe::ObjectRef>& v, std::size_t i) {
  return i < v.size() ? v[i] : fe::ObjectRef();
}
inline int32_t at(const std::vector<int32_t>& v, std::size_t i) { return i < v.size() ? v[i] : 0; }
inline const fe::Sprite* at(const std::vector<const fe::Sprite*>& v, std::size_t i) {
  return i < v.size() ? v[i] : nullptr;
}

}  // namespace game::rules
