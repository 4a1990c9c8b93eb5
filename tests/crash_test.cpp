// A console process killed at random moments never leaves a broken or mixed
// store: after every kill the file opens, and its entries are those of some
// whole frame of the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "store/SqliteStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kKeys = 96;
constexpr int kFrames = 200;
constexpr int kKills = 120;

// Frame f sets all 96 keys to f, so a whole frame is a store whose entries
// all hold one value.
std::string writeScript(const fs::path& dir) {
  const fs::path p = dir / "frames.console";
  std::ofstream out(p);
  for (int f = 1; f <= kFrames; ++f) {
    for (int k = 0; k < kKeys; ++k) out << "store set KEY_" << k << " " << f << "\n";
    out << "frames 1\n";
  }
  return p.string();
}

TEST(CrashSafety, KilledConsoleLeavesAStoreOfSomeWholeFrame) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("fe_crash_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string script = writeScript(dir);
  const std::string db = (dir / "progress.db").string();
  auto spawn = [&](const std::string& store) {
    std::string console = FE_CONSOLE_PATH, data = "--data", dataDir = FE_TEST_DATA_DIR, storeFlag = "--store";
    std::vector<char*> argv = {console.data(), data.data(), dataDir.data(), storeFlag.data(),
                               const_cast<char*>(store.c_str()), const_cast<char*>(script.c_str()), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
  };
  // One whole run first, to spread the kills over the time a run takes on
  // this machine and build (start-up included).
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(spawn((dir / "timing.db").string()), &status, 0);
  const auto runUs =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<long> delayUs(0, runUs);
  std::set<int> seen;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t pid = spawn(db);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);

    std::ostringstream warnings;
    fe::SqliteStore s(db, warnings);
    EXPECT_EQ(warnings.str(), "") << "kill " << kill;
    EXPECT_TRUE(s.movedAside().empty());
    if (s.count() == 0) continue;
    ASSERT_EQ(s.count(), static_cast<std::size_t>(kKeys)) << "kill " << kill;
    const int value = s.getInt("KEY_0", -1);
    for (int k = 1; k < kKeys; ++k)
      ASSERT_EQ(s.getInt("KEY_" + std::to_string(k), -1), value) << "kill " << kill << " key " << k;
    seen.insert(value);
  }
  // The kills landed at different moments, not all before the first commit.
  EXPECT_GT(seen.size(), 3u);
  fs::remove_all(dir);
}

}  // namespace
