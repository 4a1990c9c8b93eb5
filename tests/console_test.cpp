// festival-console as maintainers use it: the command language, its printing,
// its error exits, and a store file carried from one process to the next.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs festival-console as a child process and compares its exit status, standard output and
// standard error with exact text. The fixture gives each test its own folder, into which run()
// writes the script and from which it reads the captured output. A store file in that folder
// outlives a single run, which lets one test pass progress between two processes. The printing
// test instead uses GameFixture inside the test process.
struct ProcessResult {
  int status;
  std::string out, err;
};

// A file that can't be opened reads as an empty string, not as a failure.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ConsoleProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders.
    dir = fs::path(::testing::TempDir()) / ("fe_console_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an earlier run may already be here.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  ProcessResult run(const std::string& script, const std::string& args = "") {
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program starts.
    std::ofstream(dir / "script") << script;
    // The shell splits this line at spaces, so no path in it may contain one.
    const std::string cmd = std::string(FE_CONSOLE_PATH) + " --data " + FE_TEST_DATA_DIR + " " + args + " " +
                            (dir / "script").string() + " >" + (dir / "out").string() + " 2>" +
                            (dir / "err").string();
    int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
  }
  fs::path dir;
};

TEST_F(ConsoleProcess, ErrorsStopTheScriptWithTheLineAndStatus2) {
  struct Case {
    const char* script;
    const char* err;
  };
  const std::vector<Case> cases = {
      {"load GameScene\n\nfly away\nscene\n", "error: line 3: unknown command 'fly'\n"},
      {"load NoScene\n", "error: line 1: unknown scene 'NoScene'\n"},
      {"load GameScene\ncall Nobody.AYatai1\n", "error: line 2: unknown object 'Nobody'\n"},
      {"load GameScene\n# comment\ncall MoveManager.NoSuchHandler\n",
       "error: line 3: unknown handler 'NoSuchHandler' on object 'MoveManager'\n"},
      {"load GameScene\nget MoveManager.noSuchField\n",
       "error: line 2: unknown field 'noSuchField' on object 'MoveManager'\n"},
      {"load GameScene\nget ItemManager.Panel1_In[3]\n",
       "error: line 2: index 3 out of range for 'ItemManager.Panel1_In' of length 3\n"},
      {"frames many\n", "error: line 1: N must be an integer: 'many'\n"},
      {"store get\n", "error: line 1: usage: store get KEY\n"},
      // Four billion frames, which would stall the run for days.
      {"load GameScene\nwait 7E7\n",
       "error: line 2: S must be at most 3600 seconds (an hour of game time): '7E7'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ProcessResult r = run(c.script);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    // Only the first script has a command after the failing one; its "scene" would print GameScene
    // if the script went on.
    EXPECT_EQ(r.out.find("GameScene"), std::string::npos);  // nothing after the error ran
  }
}

TEST_F(ConsoleProcess, AStoreFileCarriesProgressToTheNextProcess) {
  const std::string db = (dir / "progress.db").string();
  ProcessResult first = run(
      "load GameScene\nframes 1\nstore count\nget MoveManager.wallNo\nobj MoveManager.move\n"
      "set MoveManager.t3open 1\nframes 1\nstore get KEY_T3OPEN\n",
      "--store " + db);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "96\nKEIDAI\nactive=1 pos=-700,0,0\n1\n");
  // The first get runs before any scene is loaded, so its 1 can only come from the file; the
  // second shows that loading puts it back into the field.
  ProcessResult second = run("store get KEY_T3OPEN\nload GameScene\nget MoveManager.t3open\nscene\n", "--store " + db);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, "1\n1\nGameScene\n");
}

TEST(ConsoleLanguage, PrintingCommandsPrintOneLineEach) {
  fe::test::GameFixture f;
  // Eight commands give seven lines, as "store set" prints nothing. An empty result prints as "-",
  // a missing key as "absent".
  EXPECT_EQ(f.console("scene\nstore count\nstore get K\nstore set K 5\nstore get K\nsounds\nurls\nads\n"),
            "-\n0\nabsent\n5\n-\n-\n-\n");
  EXPECT_EQ(f.console("load GameScene\nset MoveManager.wallNo DANGO4\nget MoveManager.wallNo\n"
                      "set ItemManager.Panel1_In[2] 1\nget ItemManager.Panel1_In[2]\nget ItemManager.Panel1_In\n"),
            "DANGO4\n1\n0 0 1\n");
  // Here # belongs to the object's name and does not start a comment.
  EXPECT_EQ(f.console("obj #ViewCanvas\n"), "active=1 pos=-700,0,0\n");
}

}  // namespace
