#include "game/items/ItemRules.h"

namespace game::rules {
namespace {

int32_t valueOf(const ItemManager& im, const MoveManager* moves, const Term& t) {
  switch (t.source) {
    case Term::Source::Item:
      return im.*t.item;
    // Without the view controller (a scene without it) every lock reads closed.
    case Term::Source::Lock:
      return moves ? moves->*t.lock : 0;
    case Term::Source::Panel1:
      return at(im.Panel1_In, t.index);
    case Term::Source::Panel2:
      return at(im.Panel2_In, t.index);
    case Term::Source::Socket:
      break;
    case Term::Source::None:
      break;
  }
  return 0;
}

bool termHolds(const ItemManager& im, const MoveManager* moves, const Term& t) {
  if (t.source == Term::Source::Socket) {
    bool held = false;
    for (std::size_t n = 0; n < 3; ++n) held = held || at(im.Coin_In, n) == t.value;
    return held;
  }
  return (valueOf(im, moves, t) == t.value) == t.equal;
}

}  // namespace

bool holds(const ItemManager& im, const Condition& c) {
  // The view controller is looked up only for rules that read a lock: most
  // rules read item flags alone, and this runs for every rule every frame.
  bool readsLock = false;
  for (const Term& t : c.all) readsLock = readsLock || t.source == Term::Source::Lock;
  for (const Term& t : c.any) readsLock = readsLock || t.source == Term::Source::Lock;
  const MoveManager* moves = readsLock ? im.conect.getComponent<MoveManager>() : nullptr;
  bool used = false;
  for (const Term& t : c.all) {
    if (t.source == Term::Source::None) continue;
    used = true;
    if (!termHolds(im, moves, t)) return false;
  }
  bool anyUsed = false, anyHeld = false;
  for (const Term& t : c.any) {
    if (t.source == Term::Source::None) continue;
    anyUsed = true;
    anyHeld = anyHeld || termHolds(im, moves, t);
  }
  if (anyUsed && !anyHeld) return false;
  return used || anyUsed;
}

}  // namespace game::rules
