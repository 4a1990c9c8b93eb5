/*
 * Evaluates table conditions against the item flags, panel elements, coin sockets and lock flags.
 * A caller with many rows builds the facts once through factsOf and passes them to holds; the
 * overload taking an ItemManager builds them for a single condition. Both end in termHolds, which
 * decides one term. Nothing here changes game state.
 */
#include "game/items/ItemRules.h"

namespace game::rules {
namespace {

bool termHolds(const Facts& f, const Term& t) {
  int32_t v = 0;
  switch (t.source) {
    case Term::Source::Item:
      v = f.items.*t.item;
      break;
    case Term::Source::Lock:
      v = f.moves ? f.moves->*t.lock : 0;
      break;
    case Term::Source::Panel1:
      v = f.items.Panel1_In[t.index];
      break;
    case Term::Source::Panel2:
      v = f.items.Panel2_In[t.index];
      break;
    case Term::Source::Socket: {
      const std::vector<int32_t>& c = f.items.Coin_In;
      // Needs at least three elements in Coin_In; `equal` plays no part for this source.
      return c[0] == t.value || c[1] == t.value || c[2] == t.value;
    }
    case Term::Source::None:
      break;
  }
  // With value 1 and `equal` false, a flag of 0 gives false == false, so the term holds.
  return (v == t.value) == t.equal;
}

bool readsLock(const Condition& c) {
  for (const Term& t : c.all)
    if (t.source == Term::Source::Lock) return true;
  for (const Term& t : c.any)
    if (t.source == Term::Source::Lock) return true;
  return false;
}

}  // namespace

Facts factsOf(const ItemManager& im) { return {im, im.conect.getComponent<MoveManager>()}; }

bool holds(const Facts& f, const Condition& c) {
  bool used = false;
  for (const Term& t : c.all) {
    if (t.source == Term::Source::None) continue;
    used = true;
    if (!termHolds(f, t)) return false;
  }
  bool anyUsed = false, anyHeld = false;
  for (const Term& t : c.any) {
    if (t.source == Term::Source::None) continue;
    anyUsed = true;
    anyHeld = anyHeld || termHolds(f, t);
  }
  if (anyUsed && !anyHeld) return false;
  return used || anyUsed;
}

bool holds(const ItemManager& im, const Condition& c) {
  // The view controller is looked up only for rules that read a lock.
  return holds(Facts{im, readsLock(c) ? im.conect.getComponent<MoveManager>() : nullptr}, c);
}

}  // namespace game::rules
