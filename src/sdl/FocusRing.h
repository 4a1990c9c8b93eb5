// Play without a pointer: a focus ring over the buttons a tap can reach now
// (the same set as the console's `buttons`), moved in reading order or to the
// nearest button in a direction. The ring shows once a key or the gamepad
// moves it and hides on the next touch or click; tapping the focused button
// is the caller's (a tap at its centre, hit-tested like a finger).
#pragma once

#include <optional>
#include <vector>

#include "platform/Engine.h"

namespace fe::sdl {

class FocusRing {
 public:
  enum class Move { Next, Previous, Left, Right, Up, Down };

  // The buttons a tap can reach now in reading order: rows from the top
  // (buttons whose centres lie within kRowSlack of a row's first are on that
  // row), each row from the left. Fills out (cleared first).
  static constexpr float kRowSlack = 40;  // reference units
  static void readingOrder(const Engine& engine, std::vector<const GameObject*>& out);

  // Shows the ring; when it was hidden (or its button is gone) it lands on the
  // first button of the view without moving further.
  void move(const Engine& engine, Move move);
  // Keeps the ring on a reachable button after the view changed: its button
  // while that stays reachable, else the view's first.
  void follow(const Engine& engine);
  void hide() { shown_ = false; }
  bool shown() const { return shown_; }
  // The focused button while the ring shows and it is reachable, else null.
  const GameObject* focused(const Engine& engine);
  // Reference-screen centre of the focused button, for a tap.
  std::optional<Vec2> tapPoint(const Engine& engine);

 private:
  // The view's first button: the first in reading order that is not the back
  // or menu button, else the very first.
  ObjectRef first() const;
  bool reachable(const GameObject* o) const;

  std::vector<const GameObject*> order_;
  ObjectRef focus_;
  bool shown_ = false;
};

}  // namespace fe::sdl
