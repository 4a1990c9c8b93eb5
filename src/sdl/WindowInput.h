// Turns window events into game input: clicks and touches become taps on the
// reference screen, the back keys a tap on the back button, and H or a
// two-finger long press shows the hotspots. Tab, the arrows and a game
// controller move a focus ring over the buttons; Enter, Space and the
// controller's A tap the focused one, B is back and Start opens the menu.
// Every tap leaves a ripple. Keys that concern the window itself come back as
// actions for the caller.
#pragma once

#include <SDL.h>

#include <vector>

#include "sdl/FocusRing.h"
#include "sdl/GameSession.h"
#include "sdl/TapRipples.h"

namespace fe::sdl {

class WindowInput {
 public:
  // A press and release further apart than this (reference units) is a drag.
  static constexpr float kTapSlop = 24;
  // Two fingers held this long show the hotspots, and for kRevealLinger after.
  static constexpr double kLongPress = 0.5;
  static constexpr double kRevealLinger = 2.0;

  // A stick pushed this far moves the focus once; it moves again after it
  // came back within kStickRest.
  static constexpr Sint16 kStickPush = 20000, kStickRest = 8000;

  enum class Action { None, Quit, ToggleSound, ToggleFullscreen };

  // Window size in screen points and the renderer's output size in pixels
  // (they differ on high-density displays).
  struct Sizes {
    int windowW, windowH, outputW, outputH;
  };

  explicit WindowInput(GameSession& session) : session_(session) {}
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Handles one event at real time now (seconds).
  Action handle(const SDL_Event& event, double now, const Sizes& sizes);
  // Whether the hotspots are to be shown at real time now.
  bool revealing(double now);
  // Call after the game frames ran: the focus ring follows the view.
  void follow() { focus_.follow(session_.engine()); }
  // The overlay to draw at real time now: hotspots, focus ring, ripples.
  Overlay overlay(double now);
  FocusRing& focus() { return focus_; }

 private:
  Vec2 fromWindow(float x, float y, const Sizes& s) const;
  Vec2 fromTouch(float x, float y, const Sizes& s) const;
  void tap(std::optional<Vec2> at, double now);
  void move(FocusRing::Move move) { focus_.move(session_.engine(), move); }
  Action key(const SDL_KeyboardEvent& key, double now);
  void controllerButton(Uint8 button, double now);
  void stick(Uint8 axis, Sint16 value);

  GameSession& session_;
  FocusRing focus_;
  TapRipples ripples_;
  std::vector<SDL_GameController*> controllers_;
  Sint16 stickAt_[2] = {0, 0};  // left stick x and y, as last moved
  bool mouseDown_ = false;
  Vec2 mouseAt_{};
  int fingers_ = 0;
  bool gesture_ = false;  // this touch has had a second finger down
  SDL_FingerID soloFinger_ = 0;
  Vec2 fingerAt_{};
  double twoFingersSince_ = -1;
  double revealUntil_ = -1;
  bool revealKey_ = false;
};

}  // namespace fe::sdl
