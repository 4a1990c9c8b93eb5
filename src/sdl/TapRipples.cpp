/*
 * Keeps recent taps with their start times and turns them into ripple progress from 0 to 1.
 */
#include "sdl/TapRipples.h"

#include <algorithm>

namespace fe::sdl {

void TapRipples::add(Vec2 at, double now) {
  if (taps_.size() >= kMax) taps_.erase(taps_.begin());
  taps_.push_back({at, now});
}

const std::vector<Ripple>& TapRipples::at(double now) {
  // A tap later than now is dropped too. One made at 10.0 has progress 0.2 at 10.07.
  std::erase_if(taps_, [now](const Tap& t) { return now - t.since >= kDuration || now < t.since; });
  showing_.clear();
  for (const Tap& t : taps_)
    showing_.push_back({t.at, static_cast<float>(std::clamp((now - t.since) / kDuration, 0.0, 1.0))});
  return showing_;
}

}  // namespace fe::sdl
