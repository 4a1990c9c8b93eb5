// Conditions over ItemManager's flags (and MoveManager's lock flags) written as
// table rows: the spent marks, the pickup spots, the world objects and the
// close-up rules are tables of these, each read by one routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/RuleInputs.h"
#include "platform/Engine.h"

namespace game::rules {

// One comparison. An unused term (Source::None) takes no part in a condition.
struct Term {
  enum class Source : uint8_t { None, Item, Lock, Panel1, Panel2, Socket };
  Source source = Source::None;
  bool equal = true;  // false: holds when the value differs
  uint8_t index = 0;  // panel element
  int32_t value = 0;
  int32_t ItemManager::*item = nullptr;
  int32_t MoveManager::*lock = nullptr;
};

constexpr Term is(int32_t ItemManager::*f, int32_t v) { return {Term::Source::Item, true, 0, v, f, nullptr}; }
constexpr Term isNot(int32_t ItemManager::*f, int32_t v) {
  return {Term::Source::Item, false, 0, v, f, nullptr};
}
constexpr Term lockIs(int32_t MoveManager::*f, int32_t v) {
  return {Term::Source::Lock, true, 0, v, nullptr, f};
}
constexpr Term panel1Is(uint8_t i, int32_t v) { return {Term::Source::Panel1, true, i, v, nullptr, nullptr}; }
constexpr Term panel2Is(uint8_t i, int32_t v) { return {Term::Source::Panel2, true, i, v, nullptr, nullptr}; }
// Any of the three coin sockets holds v.
constexpr Term socketHolds(int32_t v) { return {Term::Source::Socket, true, 0, v, nullptr, nullptr}; }

// Every used term of `all` holds and, when `any` has used terms, at least one
// of them holds. A condition without any used term never holds.
struct Condition {
  Term all[4] = {};
  Term any[2] = {};
};

// What the terms read: the item controller and the view controller it links
// to (null without one: every lock then reads closed).
struct Facts {
  const ItemManager& items;
  const MoveManager* moves;
};

// The facts of the item controller, its view controller looked up once.
Facts factsOf(const ItemManager& im);

bool holds(const Facts& f, const Condition& c);
// The same, looking up the view controller only when a term reads a lock.
bool holds(const ItemManager& im, const Condition& c);

// Lists each lock flag the condition reads as an input of the rules.
inline void addLocksRead(RuleInputs& in, const MoveManager& moves, const Condition& c) {
  for (const Term& t : c.all)
    if (t.source == Term::Source::Lock) in.add(&(moves.*t.lock), sizeof(int32_t));
  for (const Term& t : c.any)
    if (t.source == Term::Source::Lock) in.add(&(moves.*t.lock), sizeof(int32_t));
}

// Watches the object a handle names, when there is one (see Engine::watch).
inline void watch(fe::Engine& engine, const fe::ObjectRef& r) {
  if (fe::GameObject* o = r.get()) engine.watch(*o);
}

}  // namespace game::rules
