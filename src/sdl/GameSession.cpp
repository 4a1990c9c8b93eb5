/*
 * Drives the engine in fixed steps from uneven real time and logs frames and taps so that a script
 * can repeat them. Frames must go through GameSession::runFrame(), or the recorded count falls
 * behind the engine.
 */
#include "sdl/GameSession.h"

#include <cmath>

#include "sdl/Viewport.h"

namespace fe::sdl {

SessionRecorder::SessionRecorder(std::ostream& out, std::string_view startScene) : out_(out) {
  out_ << "load " << startScene << "\n";
  out_.flush();
}

void SessionRecorder::flushFrames() {
  if (frames_ > 0) out_ << "frames " << frames_ << "\n";
  frames_ = 0;
}

void SessionRecorder::tap(Vec2 screen) {
  flushFrames();
  out_ << "tap " << std::lround(screen.x) << " " << std::lround(screen.y) << "\n";
  out_.flush();
}

void SessionRecorder::finish() {
  flushFrames();
  out_.flush();
}

bool GameSession::tap(Vec2 screen) {
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || !onReferenceScreen(screen)) return false;
  const Vec2 whole{std::round(screen.x), std::round(screen.y)};
  // Applied at once, between frames, exactly as the console's `tap` does, so a
  // recording replays to the same frame.
  engine_.tap(whole.x, whole.y);
  if (recorder_) recorder_->tap(whole);
  ++taps_;
  return true;
}

void GameSession::runFrame() {
  engine_.runFrame();
  if (recorder_) recorder_->frameRan();
}

int GameSession::advance(double seconds) {
  const double step = engine_.step();
  // Written this way round so that NaN is refused along with zero and negative times.
  if (!(seconds > 0)) return 0;
  const double steps = seconds / step;
  const double whole = std::round(steps);
  // With a step of 0.02, a time of 0.0203 counts as exactly 0.02.
  if (whole >= 1 && std::fabs(seconds - whole * step) < kSnapTolerance) seconds = whole * step;
  pending_ += seconds;
  int ran = 0;
  // The margin lets a step run when rounding leaves pending_ a hair short; the subtraction can
  // then dip below zero, which is reset after the loop.
  while (pending_ + 1e-9 >= step && ran < kMaxFramesPerAdvance) {
    runFrame();
    pending_ -= step;
    ++ran;
  }
  if (pending_ < 0) pending_ = 0;
  if (pending_ >= step) pending_ = 0;  // fell behind: drop the time instead of spiralling
  return ran;
}

}  // namespace fe::sdl
