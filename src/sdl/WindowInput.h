// Turns window events into game input: clicks and touches become taps on the
// reference screen, the back keys a tap on the back button, and H or a
// two-finger long press shows the hotspots. Keys that concern the window
// itself come back as actions for the caller.
#pragma once

#include <SDL.h>

#include "sdl/GameSession.h"

namespace fe::sdl {

class WindowInput {
 public:
  // A press and release further apart than this (reference units) is a drag.
  static constexpr float kTapSlop = 24;
  // Two fingers held this long show the hotspots, and for kRevealLinger after.
  static constexpr double kLongPress = 0.5;
  static constexpr double kRevealLinger = 2.0;

  enum class Action { None, Quit, ToggleMute, ToggleFullscreen };

  // Window size in screen points and the renderer's output size in pixels
  // (they differ on high-density displays).
  struct Sizes {
    int windowW, windowH, outputW, outputH;
  };

  explicit WindowInput(GameSession& session) : session_(session) {}

  // Handles one event at real time now (seconds).
  Action handle(const SDL_Event& event, double now, const Sizes& sizes);
  // Whether the hotspots are to be shown at real time now.
  bool revealing(double now);

 private:
  Vec2 fromWindow(float x, float y, const Sizes& s) const;
  Vec2 fromTouch(float x, float y, const Sizes& s) const;

  GameSession& session_;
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
