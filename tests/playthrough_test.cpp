// Whole games by taps alone, through festival-console as a maintainer would run
// them: the committed scripts use only load, tapon, wait and the checks (get,
// scene), and their printed checks must match the committed expectations.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts";

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Playthrough : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("fe_play_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script on the store file and checks its output against NAME.expected.
  void play(const std::string& name) {
    SCOPED_TRACE(name);
    const fs::path script = kScripts / (name + ".console");
    for (std::istringstream lines(slurp(script)); !lines.eof();) {
      std::string line;
      std::getline(lines, line);
      const std::string word = line.substr(0, line.find(' '));
      EXPECT_TRUE(word.empty() || word[0] == '#' || word == "load" || word == "tapon" || word == "wait" ||
                  word == "get" || word == "scene")
          << "a playthrough plays by taps only: " << line;
    }
    const std::string cmd = std::string(FE_CONSOLE_PATH) + " --data " + FE_TEST_DATA_DIR + " --store " +
                            (dir / "progress.db").string() + " " + script.string() + " >" +
                            (dir / "out").string() + " 2>" + (dir / "err").string();
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0) << slurp(dir / "err");
    EXPECT_EQ(slurp(dir / "out"), slurp(kScripts / (name + ".expected")));
  }
  fs::path dir;
};

TEST_F(Playthrough, FromANewGameToTheEndingTwice) { play("playthrough"); }

// The first half stops on the shrine grounds with lock 8 open and the cat
// figurine just taken: the first moment the ladder can come down. A new
// process on the same store continues, lowers the ladder at once (which
// blocks sixteen tap areas for good) and still reaches the ending.
TEST_F(Playthrough, StoppedHalfWayAndContinuedByANewProcessWithTheLadderDownAtOnce) {
  play("playthrough_first_half");
  play("playthrough_second_half");
}

}  // namespace
