// Speed of the hot paths, with straightforward stores as the reference.
// Run: build/ci/bench/fe_bench   (scripts/bench.sh builds and runs it)
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "alloc_counter.h"
#include "headless/Console.h"
#include "headless/HeadlessGame.h"
#include "loader/SceneLoader.h"
#include "platform/MemoryStore.h"
#include "registry/Registry.h"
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

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path scriptsDir() {
  return std::filesystem::path(fe::defaultDataDir()).parent_path() / "tests" / "scripts";
}

// Runs frames of a game left idle, and counts the heap allocations they make.
void runIdleFrames(benchmark::State& state, fe::Engine& engine) {
  for (int i = 0; i < 10; ++i) engine.runFrame();
  std::size_t allocations = 0;
  for (auto _ : state) {
    fe::test::startCountingAllocations();
    engine.runFrame();
    allocations += fe::test::stopCountingAllocations();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// An early frame: the shrine grounds with two locks open and one item held.
void BM_GameFrame_Early(benchmark::State& state) {
  fe::HeadlessGame game(std::make_unique<fe::MemoryStore>());
  game.engine().loadSceneNow("GameScene");
  fe::Console console(game, std::cout);
  for (const char* line : {"set MoveManager.t1open 1", "set MoveManager.t2open 1", "set ItemManager.haveItem1 1"})
    console.execute(line);
  runIdleFrames(state, game.engine());
}
BENCHMARK(BM_GameFrame_Early)->Repetitions(5);

// A mid-game frame: the first half of the committed playthrough played by taps
// (eight locks open, a full inventory, the cat figurine just taken), then idle.
void BM_GameFrame_MidGame(benchmark::State& state) {
  fe::HeadlessGame game(std::make_unique<fe::MemoryStore>());
  std::ostringstream out, err;
  fe::Console console(game, out);
  std::istringstream script(slurp(scriptsDir() / "playthrough_first_half.console"));
  if (console.run(script, err) != 0) return state.SkipWithError(("first half: " + err.str()).c_str());
  runIdleFrames(state, game.engine());
}
BENCHMARK(BM_GameFrame_MidGame)->Repetitions(5);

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
BENCHMARK(BM_Store96_Unchanged)->Repetitions(5);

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
BENCHMARK(BM_Reference_MapStore96)->Repetitions(5);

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
  registry::registerComponents(registry);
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
  registry::registerComponents(registry);
  for (auto _ : state) {
    fe::SceneLibrary library;
    library.loadDirectory(fe::defaultDataDir(), registry);
    benchmark::DoNotOptimize(library.scene("GameScene"));
  }
}
BENCHMARK(BM_ReadSceneData)->Unit(benchmark::kMillisecond);

// A whole playthrough through the console, as fast as it runs: the playthrough
// script of the tests when there is one, otherwise a tour written here. The
// counter sim_s_per_wall_s is how many seconds of game time pass per second
// of wall time.

// Writes a tour by playing: a new game, then every tap area of every view a
// tap reaches, going back after each view not seen yet; then the same again
// from the title with every lock open. Written against the scene data as it
// is, so it stays valid when the scenes change.
class TourWriter {
 public:
  explicit TourWriter(std::shared_ptr<const fe::SceneLibrary> scenes)
      : game_(std::make_unique<fe::MemoryStore>(), std::move(scenes)), console_(game_, sink_) {}

  std::string write() {
    for (const char* line : {"load TitleScene", "wait 3", "tapon NewGameButton", "wait 5.5"}) run(line);
    explore();
    run("load TitleScene");
    for (int n = 1; n <= 13; ++n) run("store set KEY_T" + std::to_string(n) + "OPEN 1");
    for (const char* key : {"KEY_KEY", "KEY_KEY2", "KEY_KEY3", "KEY_HAVEITEM9", "KEY_NEZI", "KEY_TAMA3"})
      run(std::string("store set ") + key + " 1");
    for (const char* line : {"wait 3", "tapon ContinueButton", "wait 5.5"}) run(line);
    seen_.clear();
    explore();
    return script_;
  }

 private:
  static constexpr std::size_t kMaxLines = 1500;

  void run(const std::string& line) {
    console_.execute(line);
    script_ += line + "\n";
    ++lines_;
  }
  std::string view() { return console_.valueOf("MoveManager.wallNo"); }
  bool reachable(const std::string& name) {
    fe::GameObject* o = game_.engine().find(name).get();
    return o && console_.reachable(*o);
  }
  // Tap areas of the picture and pickups a tap reaches now.
  std::vector<std::string> spots() {
    std::vector<std::string> names;
    for (const auto& o : game_.engine().objects()) {
      const std::string& n = o->name();
      const bool spot = n.rfind("Hot_", 0) == 0 || (n.size() > 4 && n.compare(n.size() - 4, 4, "_ari") == 0);
      if (spot && console_.reachable(*o)) names.push_back(n);
    }
    return names;
  }

  void explore() {
    const std::string here = view();
    seen_.insert(here);
    for (const std::string& spot : spots()) {
      if (lines_ > kMaxLines) return;
      if (!reachable(spot)) continue;
      run("tapon " + spot);
      run("wait 1");
      const std::string there = view();
      if (there == here) continue;
      if (!seen_.count(there)) explore();
      for (int tries = 0; tries < 3 && view() != here; ++tries)
        run(reachable("Btn_Back") ? "tapon Btn_Back" : "wait 2");
      if (view() != here) return;
    }
  }

  std::ostringstream sink_;
  fe::HeadlessGame game_;
  fe::Console console_;
  std::string script_;
  std::size_t lines_ = 0;
  std::set<std::string> seen_;
};

std::string playthroughScript(const std::shared_ptr<const fe::SceneLibrary>& scenes) {
  const std::filesystem::path script = scriptsDir() / "playthrough.console";
  if (!std::filesystem::exists(script)) return TourWriter(scenes).write();
  return slurp(script);
}

void BM_PlaythroughScript(benchmark::State& state) {
  const auto scenes = fe::HeadlessGame::readScenes(fe::defaultDataDir());
  std::string script;
  try {
    script = playthroughScript(scenes);
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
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

// Collects each benchmark's time per iteration, one figure per repetition, to
// print the ratios of the medians at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_report_aggregates_only only the aggregates arrive.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const double ns = r.GetAdjustedRealTime() * multiplier(r.time_unit);
      if (r.run_type == Run::RT_Iteration) nanos[r.run_name.function_name].push_back(ns);
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") medians[r.run_name.function_name] = ns;
    }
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
  // The median of a benchmark's repetitions, or 0 when it did not run.
  double median(const std::string& name) const {
    if (auto m = medians.find(name); m != medians.end()) return m->second;
    auto it = nanos.find(name);
    if (it == nanos.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  std::map<std::string, std::vector<double>> nanos;
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions interleaved by default, so that a ratio compares figures
  // taken over the same stretch of a shared machine's drifting speed; a flag
  // given later on the command line wins.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* a, const char* b) {
    const double na = reporter.median(a), nb = reporter.median(b);
    if (na > 0 && nb > 0)
      std::printf("  %-64s %10.1f\n", (std::string(a) + " / " + b).c_str(), na / nb);
  };
  std::printf("\nRatios of the medians (higher is better for us):\n");
  ratio("BM_Reference_MapStore96", "BM_GameFrame_MidGame");
  ratio("BM_Reference_MapStore96", "BM_GameFrame_Early");
  ratio("BM_Reference_MapStore96", "BM_Store96_Unchanged");
  ratio("BM_Reference_SqliteEverySet96", "BM_Store96_OneChanged");
  ratio("BM_Reference_SqliteEverySet96", "BM_Store96_Unchanged");
  benchmark::Shutdown();
  return 0;
}
