/*
 * Moves a focus ring over the buttons that can be reached at the moment, for play without a
 * pointer. Each public operation that takes the engine and needs the button list rebuilds order_
 * from the current scene first, and focus_ counts only while its object is in that list. The
 * helpers first() and reachable() read order_ as it stands, so they are called after a rebuild.
 */
#include "sdl/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sdl/SceneQueries.h"
#include "sdl/Viewport.h"

namespace fe::sdl {
namespace {

Vec2 centre(const GameObject& o) {
  const Vec3 p = o.worldPosition();
  return worldToScreen(p.x, p.y);
}

}  // namespace

void FocusRing::readingOrder(const Engine& engine, std::vector<const GameObject*>& out) {
  reachableButtons(engine, out);
  std::stable_sort(out.begin(), out.end(),
                   [](const GameObject* a, const GameObject* b) { return centre(*a).y < centre(*b).y; });
  for (std::size_t row = 0; row < out.size();) {
    const float top = centre(*out[row]).y;
    // A row is measured from its topmost button, not from the previous one, so it cannot creep
    // downwards. If the slack were 20, heights 100, 115 and 130 would give the rows 100, 115 and
    // 130 alone.
    std::size_t end = row;
    while (end < out.size() && centre(*out[end]).y - top <= kRowSlack) ++end;
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(row),
                     out.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const GameObject* a, const GameObject* b) { return centre(*a).x < centre(*b).x; });
    row = end;
  }
}

bool FocusRing::reachable(const GameObject* o) const {
  return o && std::find(order_.begin(), order_.end(), o) != order_.end();
}

// Bar buttons are chosen only when there is nothing else; with no buttons the reference is empty.
ObjectRef FocusRing::first() const {
  for (const GameObject* o : order_)
    if (!isBarButton(*o)) return o->ref();
  return order_.empty() ? ObjectRef{} : order_.front()->ref();
}

void FocusRing::follow(const Engine& engine) {
  if (!shown_) return;
  readingOrder(engine, order_);
  // Focus stays put while its button is reachable, even if its place in the order changed.
  if (!reachable(focus_.get())) focus_ = first();
}

void FocusRing::move(const Engine& engine, Move move) {
  readingOrder(engine, order_);
  const GameObject* from = focus_.get();
  // The first move only reveals the ring, or re-places a lost one, without stepping. An empty list
  // also ends here, so n below is at least 1.
  if (!shown_ || !reachable(from)) {
    shown_ = true;
    focus_ = first();
    return;
  }
  const auto at = static_cast<std::size_t>(std::find(order_.begin(), order_.end(), from) - order_.begin());
  const std::size_t n = order_.size();
  switch (move) {
    case Move::Next:
      focus_ = order_[(at + 1) % n]->ref();
      return;
    case Move::Previous:
      // Adding n first keeps the unsigned index from wrapping below zero: at 0 of 5 gives 4.
      focus_ = order_[(at + n - 1) % n]->ref();
      return;
    default:
      break;
  }
  // The nearest button ahead in that direction (within about 60 degrees of
  // it), a sideways step counting double; none ahead keeps the ring where it
  // is.
  const Vec2 dir = move == Move::Left    ? Vec2{-1, 0}
                   : move == Move::Right ? Vec2{1, 0}
                   : move == Move::Up    ? Vec2{0, -1}
                                         : Vec2{0, 1};
  const Vec2 c = centre(*from);
  float best = std::numeric_limits<float>::infinity();
  for (const GameObject* o : order_) {
    if (o == from) continue;
    const Vec2 p = centre(*o);
    const float dx = p.x - c.x, dy = p.y - c.y;
    // Dot and cross products with the unit direction. Moving right, a button at dx 100, dy 30
    // scores 100 + 2 * 30 = 160 and loses to one at dx 150, dy 0, which scores 150.
    const float ahead = dx * dir.x + dy * dir.y, aside = std::fabs(dx * dir.y - dy * dir.x);
    if (ahead <= 1 || aside > 2 * ahead) continue;
    // Strictly less, so on a tie the button earlier in reading order wins.
    if (const float score = ahead + 2 * aside; score < best) {
      best = score;
      focus_ = o->ref();
    }
  }
}

// Unlike follow(), this leaves a lost focus as it is and answers null.
const GameObject* FocusRing::focused(const Engine& engine) {
  if (!shown_) return nullptr;
  readingOrder(engine, order_);
  const GameObject* o = focus_.get();
  return reachable(o) ? o : nullptr;
}

std::optional<Vec2> FocusRing::tapPoint(const Engine& engine) {
  const GameObject* o = focused(engine);
  if (!o) return std::nullopt;
  return centre(*o);
}

}  // namespace fe::sdl
