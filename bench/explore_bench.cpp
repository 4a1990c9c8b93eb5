// What one move of the explorer costs in a mid-game state: put the state back,
// tap a button, run the frame after it, take the identity of where it led.
// The state goes back whole (a full restore) or only where the tap changed
// it (what the explorer does between the taps of one state).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless/Console.h"
#include "headless/HeadlessGame.h"
#include "platform/MemoryStore.h"
#include "platform/Snapshot.h"

namespace {

// The first half of the committed playthrough, played by taps.
struct MidGame {
  MidGame() : game(std::make_unique<fe::MemoryStore>()) {
    std::ostringstream out, err;
    fe::Console console(game, out);
    std::ifstream in(std::filesystem::path(fe::defaultDataDir()).parent_path() / "tests" / "scripts" /
                     "playthrough_first_half.console");
    std::stringstream script;
    script << in.rdbuf();
    ok = console.run(script, err) == 0;
    for (int i = 0; i < 120; ++i) game.engine().runFrame();
    // The buttons a finger reaches whose tap keeps the scene.
    const fe::Snapshot here = fe::Snapshot::capture(game.engine(), &store());
    std::vector<fe::Vec2> reachable;
    for (const auto& o : game.engine().objects())
      if (console.reachable(*o)) reachable.push_back(fe::Console::centreOnScreen(*o));
    for (const fe::Vec2 at : reachable) {
      game.engine().tap(at.x, at.y);
      game.engine().runFrame();
      if (game.engine().sceneName() == here.sceneName()) buttons.push_back(at);
      here.restore(game.engine(), &store());
    }
  }
  fe::MemoryStore& store() { return static_cast<fe::MemoryStore&>(game.store()); }
  fe::HeadlessGame game;
  bool ok = false;
  std::vector<fe::Vec2> buttons;
};

void move(MidGame& m, std::size_t i, std::vector<uint8_t>& identity, fe::StateMarks* marks) {
  const fe::Vec2 at = m.buttons[i % m.buttons.size()];
  m.game.engine().tap(at.x, at.y);
  m.game.engine().runFrame();
  fe::Snapshot::identity(m.game.engine(), &m.store(), fe::IdentityFilter{}, identity, marks);
  m.game.audio.played.clear();
}

void BM_ExploredMove_FullRestore(benchmark::State& state) {
  MidGame m;
  if (!m.ok || m.buttons.empty())
    return state.SkipWithError("the first half of the playthrough does not play");
  const fe::Snapshot parent = fe::Snapshot::capture(m.game.engine(), &m.store());
  std::vector<uint8_t> identity;
  std::size_t i = 0;
  for (auto _ : state) {
    parent.restore(m.game.engine(), &m.store());
    move(m, i++, identity, nullptr);
    benchmark::DoNotOptimize(identity.data());
  }
  state.counters["state_bytes"] = static_cast<double>(identity.size());
}
BENCHMARK(BM_ExploredMove_FullRestore)->Repetitions(5);

void BM_ExploredMove_ChangedOnly(benchmark::State& state) {
  MidGame m;
  if (!m.ok || m.buttons.empty())
    return state.SkipWithError("the first half of the playthrough does not play");
  const fe::Snapshot parent = fe::Snapshot::capture(m.game.engine(), &m.store());
  std::vector<uint8_t> base, identity;
  fe::StateMarks baseMarks, marks;
  fe::Snapshot::captureParts(m.game.engine(), base, baseMarks);
  std::size_t i = 0;
  move(m, i++, identity, &marks);
  for (auto _ : state) {
    if (!parent.restoreChanged(m.game.engine(), &m.store(), base, baseMarks, identity, marks))
      return state.SkipWithError("the parts do not fit the snapshot");
    move(m, i++, identity, &marks);
    benchmark::DoNotOptimize(identity.data());
  }
}
BENCHMARK(BM_ExploredMove_ChangedOnly)->Repetitions(5);

}  // namespace
