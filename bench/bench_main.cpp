// Speed of the hot paths, with straightforward stores as the reference.
// Run: build/ci/bench/fe_bench   (scripts/bench.sh builds and runs it)
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "headless/Console.h"
#include "headless/HeadlessGame.h"
#include "loader/SceneLoader.h"
#include "game/Registry.h"
#include "platform/MemoryStore.h"
#include "store/SqliteStore.h"

namespace {

// The 96 progress keys, as the game writes them every frame.
const std::vector<std::string>& progressKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int n = 1; n <= 25; ++n) k.push_back("KEY_T" + std::to_string(n) + "OPEN");
    k.push_back("KEY_KAKURE");
    k.push_back("KEY_HASIGO");
    for (int n = 1; n <= 30; ++n) {
      if (n == 18) {
        k.push_back("KEY_HAVEITEM18A");
        k.push_back("KEY_HAVEITEM18B");
      } else {
        k.push_back("KEY_HAVEITEM" + std::to_string(n));
      }
    }
    while (k.size() < 96) k.push_back("KEY_FLAG" + std::to_string(k.size()));
    return k;
  }();
  return keys;
}

std::string tempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".db")).string();
}

// The reference store that builds a std::string key on every call.
struct MapStore {
  std::map<std::string, int> values;
  void setInt(const std::string& key, int v) { values[key] = v; }
};

void BM_GameFrame(benchmark::State& state) {
  fe::HeadlessGame game(std::make_unique<fe::MemoryStore>());
  game.engine().loadSceneNow("GameScene");
  fe::Console console(game, std::cout);
  for (const char* line : {"set MoveManager.t1open 1", "set MoveManager.t2open 1", "set ItemManager.haveItem1 1"})
    try {
      console.execute(line);
    } catch (const std::exception&) {
    }
  for (int i = 0; i < 10; ++i) game.engine().runFrame();
  for (auto _ : state) game.engine().runFrame();
}
BENCHMARK(BM_GameFrame);

void BM_Store96_Unchanged(benchmark::State& state) {
  const std::string path = tempPath("fe_bench_a");
  std::ostringstream warnings;
  {
    fe::SqliteStore store(path, warnings);
    const auto& keys = progressKeys();
    for (const auto& k : keys) store.setInt(k, 0);
    store.commit();
    std::vector<const char*> literals;
    for (const auto& k : keys) literals.push_back(k.c_str());
    for (auto _ : state) {
      for (const char* k : literals) store.setInt(k, 0);
      store.commit();
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_Store96_Unchanged);

void BM_Store96_OneChanged(benchmark::State& state) {
  const std::string path = tempPath("fe_bench_b");
  std::ostringstream warnings;
  {
    fe::SqliteStore store(path, warnings);
    const auto& keys = progressKeys();
    std::vector<const char*> literals;
    for (const auto& k : keys) literals.push_back(k.c_str());
    int flip = 0;
    for (auto _ : state) {
      flip ^= 1;
      for (std::size_t i = 0; i < literals.size(); ++i) store.setInt(literals[i], i == 5 ? flip : 0);
      store.commit();
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_Store96_OneChanged);

void BM_Reference_MapStore96(benchmark::State& state) {
  MapStore store;
  std::vector<const char*> literals;
  for (const auto& k : progressKeys()) literals.push_back(k.c_str());
  for (auto _ : state) {
    for (const char* k : literals) store.setInt(k, 0);
    benchmark::DoNotOptimize(store.values.size());
  }
}
BENCHMARK(BM_Reference_MapStore96);

void BM_Reference_SqliteEverySet96(benchmark::State& state) {
  const std::string path = tempPath("fe_bench_c");
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                   "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value INTEGER)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES (?, ?)", -1, &st, nullptr);
  for (auto _ : state) {
    for (const auto& k : progressKeys()) {
      sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 2, 0);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  std::filesystem::remove(path);
}
BENCHMARK(BM_Reference_SqliteEverySet96)->Iterations(50);

void BM_LoadGameScene(benchmark::State& state) {
  fe::ComponentRegistry registry;
  game::registerComponents(registry);
  fe::SceneLibrary library;
  library.loadDirectory(fe::defaultDataDir(), registry);
  fe::MemoryStore store;
  fe::RecordingAudio audio;
  fe::RecordingBrowser browser;
  fe::RecordingAds ads;
  fe::Engine engine(library, {&store, &audio, &browser, &ads});
  for (auto _ : state) engine.loadSceneNow("GameScene");
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

void BM_ReadSceneData(benchmark::State& state) {
  fe::ComponentRegistry registry;
  game::registerComponents(registry);
  for (auto _ : state) {
    fe::SceneLibrary library;
    library.loadDirectory(fe::defaultDataDir(), registry);
    benchmark::DoNotOptimize(library.scene("GameScene"));
  }
}
BENCHMARK(BM_ReadSceneData)->Unit(benchmark::kMillisecond);

// A whole playthrough through the console, as fast as it runs: the playthrough
// script of the tests when there is one, otherwise the tour in bench/. The
// counter sim_s_per_wall_s is how many seconds of game time pass per second
// of wall time.
std::string playthroughScript() {
  const std::filesystem::path source = std::filesystem::path(fe::defaultDataDir()).parent_path();
  for (const char* candidate : {"tests/scripts/playthrough.console", "bench/tour.console"}) {
    std::ifstream in(source / candidate);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return {};
}

void BM_PlaythroughScript(benchmark::State& state) {
  const std::string script = playthroughScript();
  if (script.empty()) return state.SkipWithError("no playthrough script found");
  const auto scenes = fe::HeadlessGame::readScenes(fe::defaultDataDir());
  double simulated = 0;
  for (auto _ : state) {
    fe::HeadlessGame game(std::make_unique<fe::MemoryStore>(), scenes);
    std::ostringstream out, err;
    fe::Console console(game, out);
    std::istringstream in(script);
    if (console.run(in, err) != 0) return state.SkipWithError(err.str().c_str());
    simulated += game.engine().time();
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_s_per_run"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlaythroughScript)->Unit(benchmark::kMillisecond)->UseRealTime();

// Collects each benchmark's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) nanos[r.benchmark_name()] = r.GetAdjustedRealTime() * multiplier(r.time_unit);
  }
  static double multiplier(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
  std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& n = reporter.nanos;
  auto ratio = [&](const char* a, const char* b) {
    if (n.count(a) && n.count(b) && n[b] > 0) std::printf("  %-44s %10.1f\n", (std::string(a) + " / " + b).c_str(), n[a] / n[b]);
  };
  std::printf("\nRatios (higher is better for us):\n");
  ratio("BM_Reference_MapStore96", "BM_Store96_Unchanged");
  ratio("BM_Reference_SqliteEverySet96/iterations:50", "BM_Store96_OneChanged");
  ratio("BM_Reference_SqliteEverySet96/iterations:50", "BM_Store96_Unchanged");
  benchmark::Shutdown();
  return 0;
}
