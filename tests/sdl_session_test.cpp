// The window's game loop without the window: the fixed step over real time,
// taps, and the recording that festival-console replays to the same state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "headless/Console.h"
#include "headless/HeadlessGame.h"
#include "platform/MemoryStore.h"
#include "sdl/GameSession.h"
#include "sdl/SceneQueries.h"
#include "sdl/Viewport.h"

namespace {

using namespace fe;

// Length in seconds of one engine frame, against which the times below are measured.
constexpr double kStep = 1.0 / 60;

// Frames are counted up and written as one line when a tap or the end comes. A count of zero
// writes nothing, so the two taps in a row in the third row have no "frames 0" between them. The
// load line is there even when nothing happened.
TEST(SessionRecorder, WritesFramesBetweenTapsAsAConsoleScript) {
  struct Row {
    const char* events;  // f = a frame ran, t = a tap at (10, 20), e = end
    const char* script;
  } rows[] = {
      {"e", "load TitleScene\n"},
      {"fffe", "load TitleScene\nframes 3\n"},
      {"tfftte", "load TitleScene\ntap 10 20\nframes 2\ntap 10 20\ntap 10 20\n"},
      {"ffftfe", "load TitleScene\nframes 3\ntap 10 20\nframes 1\n"},
  };
  for (const Row& r : rows) {
    std::ostringstream out;
    sdl::SessionRecorder rec(out, "TitleScene");
    for (const char* c = r.events; *c; ++c) {
      if (*c == 'f') rec.frameRan();
      if (*c == 't') rec.tap({10, 20});
      if (*c == 'e') rec.finish();
    }
    EXPECT_EQ(out.str(), r.script) << r.events;
  }
}

class Session : public ::testing::Test {
 protected:
  Session() : game(std::make_unique<MemoryStore>(), FE_TEST_DATA_DIR) {}
  HeadlessGame game;
};

// Time left over from one call counts towards the next. In the jitter row the first two calls add
// up to 0.0001 s less than two steps and still must give two frames, so a step that is a hair
// short is accepted. The stall of 0.5 s holds 30 steps, but only kMaxFramesPerAdvance run, and the
// single frame after it shows that the rest was not carried over.
TEST_F(Session, RunsWholeFixedStepsOfRealTime) {
  struct Row {
    const char* what;
    std::vector<double> seconds;
    std::vector<int> frames;
  } rows[] = {
      {"one step", {kStep}, {1}},
      {"half steps add up", {kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0}},
      {"a 120 Hz display", {1.0 / 120, 1.0 / 120, 1.0 / 120, 1.0 / 120}, {0, 1, 0, 1}},
      {"jitter around the step", {kStep + 0.0003, kStep - 0.0004, kStep + 0.0002, kStep}, {1, 1, 1, 1}},
      {"a stall runs a few frames and drops the rest",
       {0.5, kStep},
       {sdl::GameSession::kMaxFramesPerAdvance, 1}},
      {"no time, no frame", {0, -1}, {0, 0}},
  };
  for (const Row& r : rows) {
    // A new session for each row, so that no leftover time leaks from one row into the next.
    sdl::GameSession session(game.engine(), nullptr);
    std::vector<int> ran;
    for (double s : r.seconds) ran.push_back(session.advance(s));
    EXPECT_EQ(ran, r.frames) << r.what;
  }
  sdl::GameSession session(game.engine(), nullptr);
  const int64_t before = game.engine().frameCount();
  // The wobble cancels out over each pair of calls, so 600 calls hold 600 steps. The engine's own
  // counter is compared with its earlier value because the rows above ran frames on the same
  // engine.
  for (int i = 0; i < 600; ++i) session.advance(kStep + (i % 2 ? 0.0004 : -0.0004));
  EXPECT_EQ(game.engine().frameCount() - before, 600);
}

// Rounding turns (10.4, 20.6) into (10, 21). The edges 0, 720 and 1280 still count as on the
// screen, while 1281, -1 and NaN do not. A dropped tap must not reach the recording either, or the
// replay would press something the live game never did.
TEST_F(Session, TapsAreRoundedToWholeUnitsAndDroppedOffScreen) {
  std::ostringstream out;
  sdl::SessionRecorder rec(out, "GameScene");
  sdl::GameSession session(game.engine(), &rec);
  struct Row {
    Vec2 at;
    bool queued;
  } rows[] = {{{10.4f, 20.6f}, true}, {{0, 0}, true},      {{720, 1280}, true},
              {{-1, 10}, false},      {{10, 1281}, false}, {{NAN, 3}, false}};
  for (const Row& r : rows) EXPECT_EQ(session.tap(r.at), r.queued) << r.at.x << "," << r.at.y;
  rec.finish();
  EXPECT_EQ(out.str(), "load GameScene\ntap 10 21\ntap 0 0\ntap 720 1280\n");
}

// Runs festival-console on a script; returns what it printed.
std::string replay(const std::string& script, int& status) {
  const std::string dir = ::testing::TempDir();
  // The process id keeps test processes that run side by side from overwriting each other's files.
  const std::string tag = std::to_string(::getpid());
  const std::string in = dir + "/fe_replay" + tag + ".console", out = dir + "/fe_replay" + tag + ".out";
  // The unnamed stream is closed at the end of this statement, so the script is completely on disk
  // before the console opens it.
  std::ofstream(in) << script;
  // Error output goes into the same file, so a failed run's messages appear in the returned text.
  const std::string cmd = std::string("'") + FE_CONSOLE_PATH + "' --data '" + FE_TEST_DATA_DIR + "' '" + in +
                          "' > '" + out + "' 2>&1";
  status = std::system(cmd.c_str());
  std::ifstream result(out);
  std::stringstream text;
  text << result.rdbuf();
  return text.str();
}

// Console lines that print the whole visible state: every object's place and
// alpha, every field of the controllers, the store and the scene.
std::string stateQueries(HeadlessGame& g) {
  // The lines depend on the game's present state, so they are built after play has ended. The
  // count comes along with the keys because a key that exists only on the other side would
  // otherwise go unnoticed.
  std::string q = "scene\nstore count\n";
  // The cast holds because the fixture builds its game on a MemoryStore.
  for (const auto& [key, value] : static_cast<MemoryStore&>(g.store()).values())
    q += "store get " + key + "\n";
  for (const auto& o : g.engine().objects()) {
    q += "obj #" + o->name() + "\n";
    for (const auto& c : o->components())
      for (const FieldInfo& f : c->componentType().fields) q += "get " + o->name() + "." + f.name + "\n";
  }
  return q;
}

TEST_F(Session, ARecordingReplaysThroughTheConsoleToTheSameState) {
  std::ostringstream recording;
  const std::string start(sdl::kGameScene);
  {
    sdl::SessionRecorder rec(recording, start);
    Engine& e = game.engine();
    // Loads the scene live just as the recording's first line does, so both runs start from the
    // same point.
    ASSERT_TRUE(e.loadSceneNow(start));
    sdl::GameSession session(e, &rec);
    std::vector<const GameObject*> buttons;
    // Tap whatever a player could reach, plus a few fixed spots, at uneven
    // times, with real-time steps that wobble around the engine step.
    const Vec2 spots[] = {{360, 410}, {60, 1000}, {650, 1200}, {360, 1240}};
    for (int round = 0; round < 24; ++round) {
      for (int i = 0; i < 20 + round % 7; ++i) session.advance(kStep + ((i + round) % 3 - 1) * 0.0003);
      sdl::reachableButtons(e, buttons);
      // Every third round uses a fixed spot, as does any round without a reachable button.
      // Otherwise round * 7 modulo the list's size spreads the choice: with 10 buttons, round 4
      // takes index 28 % 10 = 8.
      if (!buttons.empty() && round % 3 != 2) {
        const Vec3 p = buttons[static_cast<std::size_t>(round * 7) % buttons.size()]->worldPosition();
        session.tap(sdl::worldToScreen(p.x, p.y));
      } else {
        session.tap(spots[round % 4]);
      }
      // This comes with no frame after the tap above, so the recording also has to keep two taps
      // in a row in their order.
      if (round % 5 == 0) {
        if (std::optional<Vec2> back = sdl::backButtonTapPoint(e)) session.tap(*back);
      }
    }
    // Ten seconds of play without taps, which also give the last taps their frames before the
    // state is compared.
    for (int i = 0; i < 600; ++i) session.advance(kStep);
    rec.finish();
  }
  std::ostringstream here;
  Console console(game, here);
  std::istringstream queries(stateQueries(game));
  std::ostringstream errors;
  ASSERT_EQ(console.run(queries, errors), 0) << errors.str();

  // Searching backwards from position 0 can only match at the very start, so this is a test for a
  // prefix.
  ASSERT_EQ(recording.str().rfind("load " + start + "\n", 0), 0u);
  int status = 0;
  // The same queries follow the recorded play. As the two outputs must be equal, the load, tap and
  // frames lines may print nothing themselves.
  const std::string there = replay(recording.str() + stateQueries(game), status);
  ASSERT_EQ(status, 0) << there;
  EXPECT_EQ(there, here.str());
}

}  // namespace
