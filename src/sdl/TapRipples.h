// The brief ring drawn where a tap lands, so every tap is seen to be heard.
// Front end only: it is no scene object, makes no sound and runs on real
// time, so the game and its console never see it.
#pragma once

#include <vector>

#include "sdl/SceneRenderer.h"

namespace fe::sdl {

class TapRipples {
 public:
  static constexpr double kDuration = 0.35;  // seconds a ripple shows
  static constexpr std::size_t kMax = 8;     // the oldest goes first beyond this

  // A tap at the reference-screen point at real time now (seconds).
  void add(Vec2 at, double now);
  // The ripples showing at real time now (forgets the finished ones).
  const std::vector<Ripple>& at(double now);
  bool any() const { return !taps_.empty(); }

 private:
  struct Tap {
    Vec2 at;
    double since;
  };
  std::vector<Tap> taps_;
  std::vector<Ripple> showing_;
};

}  // namespace fe::sdl
