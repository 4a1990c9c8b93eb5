// The game as the window drives it, without the window: taps go in between
// frames as engine taps, real time comes in and whole engine frames of the fixed step
// come out, and a recorder (optional) writes the session as a console script.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "platform/Engine.h"

namespace fe::sdl {

// Writes a session as console lines: "load SCENE" first, then for each tap the
// frames run since the previous line ("frames N", left out when 0) and
// "tap X Y". Lines go out as they happen, so a crash keeps what came before.
class SessionRecorder {
 public:
  SessionRecorder(std::ostream& out, std::string_view startScene);
  void frameRan() { ++frames_; }
  void tap(Vec2 screen);
  // Writes the frames run after the last tap; call once at the end.
  void finish();

 private:
  void flushFrames();
  std::ostream& out_;
  int64_t frames_ = 0;
};

class GameSession {
 public:
  // Never more than this many engine frames per advance(): after a stall the
  // game slows down instead of racing to catch up.
  static constexpr int kMaxFramesPerAdvance = 4;
  // Real-time steps this close to the engine step count as one step, so the
  // display's own jitter neither drops nor doubles frames.
  static constexpr double kSnapTolerance = 0.0005;

  GameSession(Engine& engine, SessionRecorder* recorder) : engine_(engine), recorder_(recorder) {}

  // Taps at reference-screen coordinates, rounded to whole units (so a
  // recording replays exactly). Taps off the reference screen are dropped.
  // Returns whether the tap was taken.
  bool tap(Vec2 screen);
  // How many taps were taken so far.
  int64_t tapsTaken() const { return taps_; }
  // Adds real time and runs the engine frames it covers; returns how many ran.
  int advance(double seconds);
  void runFrame();

  Engine& engine() { return engine_; }

 private:
  Engine& engine_;
  SessionRecorder* recorder_;
  double pending_ = 0;
  int64_t taps_ = 0;
};

}  // namespace fe::sdl
