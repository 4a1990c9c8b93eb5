// festival-explore on small fixtures whose faults are known (each an overlay
// in tests/data/explore_* over the game's scenes: a blocker covers the game's
// buttons and a few buttons of its own make a tiny game), and its reproducing
// scripts replayed by festival-console.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "console_process.h"
#include "explore/Explorer.h"
#include "headless/HeadlessGame.h"

namespace fe::test {
namespace {

namespace fs = std::filesystem;

using ExploreRun = ProgramRun;

ExploreRun runExplore(const fs::path& work, const std::string& options) {
  return runProgram(FE_EXPLORE_PATH, work, "explore", options);
}

// A folder of the test's own for the captured output (tests run side by side).
fs::path workDir(const std::string& test) {
  const fs::path dir = fs::temp_directory_path() / ("fe_explore_" + test + "_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// A folder with the game's data and the fixture's overlay on its game scene.
fs::path fixtureData(const std::string& fixture) {
  const fs::path dir =
      fs::temp_directory_path() / ("fe_explore_" + fixture + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(FE_TEST_DATA_DIR, dir / "data", fs::copy_options::recursive);
  fs::copy_file(fs::path(FE_TEST_SOURCE_DIR) / "data" / fixture / "99_fixture.json",
                dir / "data" / "scenes" / "GameScene" / "99_fixture.json");
  return dir;
}

// The fixture's data explored twice: with every merge, and with `merge` off.
std::pair<explore::Result, explore::Result> mergedAndApart(const fs::path& dir, bool explore::Options::*merge) {
  const auto scenes = HeadlessGame::readScenes((dir / "data").string());
  explore::Options merged, apart;
  merged.threads = apart.threads = 2;
  apart.*merge = false;
  return {explore::explore(scenes, merged), explore::explore(scenes, apart)};
}

struct Finding {
  std::string kind;  // "stuck" or "trap"
  std::string script;
};

// The "# stuck: state N" / "# trap: state N" blocks of the output.
std::vector<Finding> findingsOf(const std::string& out) {
  std::vector<Finding> found;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# stuck: ", 0) == 0 || line.rfind("# trap: ", 0) == 0) {
      found.push_back({line.substr(2, line.find(':') - 2), ""});
    } else if (!found.empty() && !line.empty() && line.rfind("states ", 0) != 0) {
      found.back().script += line + "\n";
    } else if (line.rfind("states ", 0) == 0) {
      break;
    }
  }
  return found;
}

std::string summaryOf(const std::string& out) {
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("states ", 0) == 0) return line;
  return "";
}

// Replays a finding's script as its author would: each part between quit
// lines in a new festival-console on one store file; `check` is appended to
// the last part and what it prints is returned.
std::string replay(const fs::path& dir, const std::string& script, const std::string& check) {
  std::vector<std::string> parts(1);
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    if (line == explore::kQuitLine)
      parts.emplace_back();
    else
      parts.back() += line + "\n";
  }
  // A finding on the title (just after a quit) is checked where continuing leads.
  if (std::count(parts.back().begin(), parts.back().end(), '\n') == 2)
    parts.back() += "tapon ContinueButton\nwait 6\n";
  parts.back() += check;
  const fs::path store = dir / "replay.db";
  fs::remove(store);
  std::string out;
  for (const std::string& part : parts) {
    const ConsoleRun run =
        runConsole(dir, "--data " + (dir / "data").string() + " --store " + store.string(), part);
    EXPECT_EQ(run.status, 0) << run.err << "\n" << part;
    out = run.out;
  }
  return out;
}

bool reachable(const std::string& buttons, const std::string& name) {
  return buttons.find("\n" + name + " ") != std::string::npos || buttons.rfind(name + " ", 0) == 0;
}

struct FixtureCase {
  const char* fixture;
  std::size_t stuck, traps;  // how many of each the fixture must show at least (0: none at all)
  bool needsQuitInSequence;  // every finding passes through a quit in the middle of a sequence
  const char* check;         // console lines run after each finding's script
  const char* expected;      // what they print
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.fixture; }

class ExploreFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ExploreFixture, FindsTheKnownFaultWithAScriptThatReproducesIt) {
  const FixtureCase& c = GetParam();
  const fs::path dir = fixtureData(c.fixture);
  const ExploreRun run = runExplore(dir, "--data " + (dir / "data").string() + " --threads 2");
  ASSERT_EQ(run.status, 1) << run.err;
  const std::string summary = summaryOf(run.out);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      summary, m,
      std::regex(
          R"(states (\d+) transitions (\d+) exhausted yes stuck (\d+) traps (\d+) dead (\d+) seconds \d+\.\d)")))
      << summary;
  const std::vector<Finding> findings = findingsOf(run.out);
  std::size_t stuck = 0, traps = 0;
  for (const Finding& f : findings) (f.kind == "stuck" ? stuck : traps)++;
  EXPECT_EQ(std::to_string(stuck), m[3].str());
  EXPECT_EQ(std::to_string(traps), m[4].str());
  if (c.stuck)
    EXPECT_GE(stuck, c.stuck);
  else
    EXPECT_EQ(stuck, 0u);
  if (c.traps)
    EXPECT_GE(traps, c.traps);
  else
    EXPECT_EQ(traps, 0u);
  EXPECT_NE(run.err.find("explore: level"), std::string::npos) << "progress on standard error: " << run.err;
  for (const Finding& f : findings) {
    if (c.needsQuitInSequence) {
      // A quit right after the pry's tap, before its sequence ended.
      EXPECT_TRUE(std::regex_search(f.script, std::regex("tapon Pry\nframes \\d+\n# ---- quit"))) << f.script;
    }
    EXPECT_EQ(replay(dir, f.script, c.check), c.expected) << f.kind << "\n" << f.script;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ExploreFixture,
    ::testing::Values(
        // The knob used on the lamp before the door that needs it.
        FixtureCase{"explore_softlock", 2, 0, false, "get ItemManager.tama5_In\nget MoveManager.door\n",
                    "1\n0\n"},
        // The token taken before the knob's use: slot 9 shows it, the lamp is not lit yet.
        FixtureCase{"explore_trap", 0, 2, false, "get ItemManager.haveItem19\nget ItemManager.tama5_In\n",
                    "1\n0\n"},
        // The tile taken at the pry and the game ended before the flap was recorded open.
        FixtureCase{"explore_quit", 2, 0, true, "get ItemManager.haveItem8\nget ItemManager.tama2_In\n",
                    "1\n0\n"},
        // The bell used at the candle: with the knob held too, only from the member of the class with
        // slot 5 selected.
        FixtureCase{"explore_selection", 2, 0, false, "get ItemManager.fire_In\nget MoveManager.door\n",
                    "1\n0\n"},
        // The knob spent (lamp 2 can no longer be switched) with the last row unsolved.
        FixtureCase{"explore_open", 2, 0, false, "get ItemManager.tama5_In\nget MoveManager.t12open\n",
                    "1\n0\n"}),
    [](const auto& info) { return std::string(info.param.fixture).substr(8); });

TEST(Explore, StuckStatesAreThoseWithoutTheDoor) {
  // In the soft-lock fixture, the states the explorer calls stuck are exactly
  // those where the lamp is lit; the door is never reachable in any of them.
  const fs::path dir = fixtureData("explore_softlock");
  const ExploreRun run = runExplore(dir, "--data " + (dir / "data").string() + " --threads 3");
  for (const Finding& f : findingsOf(run.out)) {
    const std::string buttons = replay(dir, f.script, "buttons\nget ItemManager.item_Flame_Set\n");
    EXPECT_FALSE(reachable(buttons, "Door")) << buttons;
  }
  fs::remove_all(dir);
}

TEST(Explore, PanelSettingsLeftBehindAreMergedOnlyWhenTheRowCanGetThemBack) {
  // Lamp 1 of the row can be switched only while the knob is held; once the
  // knob is spent, the row opens with lamps 2 to 4 only, and lamp 1 stays as
  // it was left. States that differ only in the closed row's settings must
  // not count as one: the run says which openings it cannot prove and is not
  // exhausted.
  const fs::path dir = fixtureData("explore_setting");
  const ExploreRun run = runExplore(dir, "--data " + (dir / "data").string() + " --threads 2");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(std::regex_search(summaryOf(run.out), std::regex(" exhausted no "))) << run.out;
  EXPECT_TRUE(std::regex_search(run.out, std::regex("\n# not exact: panel lamps 1: from state \\d+ ")))
      << run.out;
  fs::remove_all(dir);
}

TEST(Explore, MergedPanelSettingsGiveTheSameAnswers) {
  // Without the cover on lamp 1, and with a back button that clears the
  // count a solved row leaves, the row can always get back any setting it was
  // left in: the merges are proved, fewer states are visited, and every check
  // comes out as it does with every setting kept apart.
  const fs::path dir = fixtureData("explore_setting");
  const fs::path overlay = dir / "data" / "scenes" / "GameScene" / "99_fixture.json";
  std::ifstream in(overlay);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  text = std::regex_replace(
      text, std::regex(R"(\{"name": "Lamp1Cover"[^\n]*)"),
      R"({"name": "Back", "pos": [200, 150, 0], "size": [120, 120], "button": ["MoveManager.PushButtonBack"]},)");
  std::ofstream(overlay) << text;
  const auto [a, b] = mergedAndApart(dir, &explore::Options::mergePanels);
  EXPECT_TRUE(a.exhausted);
  EXPECT_TRUE(a.unproved.empty());
  EXPECT_TRUE(b.exhausted);
  EXPECT_LT(a.states, b.states);
  EXPECT_EQ(a.stuck.size() + a.traps.size() == a.states, b.stuck.size() + b.traps.size() == b.states);
  EXPECT_EQ(a.stuck.empty(), b.stuck.empty());
  EXPECT_EQ(a.traps.empty(), b.traps.empty());
  EXPECT_EQ(a.dead, b.dead);
  fs::remove_all(dir);
}

TEST(Explore, ATapFromAnotherMemberOfASelectionClassIsReplayedThroughItsSelector) {
  // With knob and bell held and the knob selected, the candle is lit only
  // from the class's member with the bell selected: the run must make that
  // tap, and its script selects the bell first. One thread, so that the
  // class is first reached with the knob selected.
  const fs::path dir = fixtureData("explore_selection");
  const ExploreRun run = runExplore(dir, "--data " + (dir / "data").string() + " --threads 1");
  bool throughMember = false;
  for (const Finding& f : findingsOf(run.out)) {
    const bool member = std::regex_search(
        f.script, std::regex("tapon SelectKnob\nframes \\d+\ntapon SelectBell\nframes \\d+\ntapon Candle\n"));
    if (member) {
      EXPECT_EQ(replay(dir, f.script, "get ItemManager.fire_In\n"), "1\n") << f.script;
    }
    throughMember = throughMember || member;
  }
  EXPECT_TRUE(throughMember) << run.out;
  fs::remove_all(dir);
}

TEST(Explore, MergedSelectionsGiveTheSameAnswers) {
  // Each fixture explored with the selection classes and with every
  // selection kept apart: the same checks, the same dead handlers, and
  // fewer states where two slots can be selected at once.
  for (const char* fixture : {"explore_selection", "explore_softlock", "explore_trap", "explore_quit"}) {
    SCOPED_TRACE(fixture);
    const fs::path dir = fixtureData(fixture);
    const auto [a, b] = mergedAndApart(dir, &explore::Options::mergeSelection);
    EXPECT_TRUE(a.exhausted);
    EXPECT_TRUE(a.unproved.empty()) << a.unproved.front();
    EXPECT_TRUE(b.exhausted);
    EXPECT_EQ(a.stuck.empty(), b.stuck.empty());
    EXPECT_EQ(a.traps.empty(), b.traps.empty());
    EXPECT_EQ(a.dead, b.dead);
    if (std::string(fixture) == "explore_selection")
      EXPECT_LT(a.states, b.states);
    else
      EXPECT_LE(a.states, b.states);
    fs::remove_all(dir);
  }
}

TEST(Explore, MergedOpenRowsGiveTheSameAnswers) {
  // Each fixture explored with the open lamp rows' classes and with every
  // setting of an open row kept apart: the same checks and dead handlers. In
  // explore_open the class leaves out only the lamps a finger can switch, so
  // the soft-lock (lamp 2 covered while out) is found both ways, in fewer
  // states.
  for (const char* fixture : {"explore_open", "explore_setting", "explore_selection", "explore_softlock"}) {
    SCOPED_TRACE(fixture);
    const fs::path dir = fixtureData(fixture);
    const auto [a, b] = mergedAndApart(dir, &explore::Options::mergeOpenPanels);
    EXPECT_EQ(a.exhausted, b.exhausted);
    EXPECT_EQ(a.unproved.empty(), b.unproved.empty()) << (a.unproved.empty() ? "" : a.unproved.front());
    EXPECT_EQ(a.stuck.empty(), b.stuck.empty());
    EXPECT_EQ(a.stuck.size() == a.states, b.stuck.size() == b.states);
    EXPECT_EQ(a.traps.empty(), b.traps.empty());
    EXPECT_EQ(a.dead, b.dead);
    if (std::string(fixture) == "explore_open") {
      EXPECT_TRUE(a.exhausted);
      EXPECT_FALSE(a.stuck.empty());
      EXPECT_LT(a.states, b.states);
    }
    fs::remove_all(dir);
  }
}

// Stopped just after the lamp is lit, the run has not seen a stuck state, yet
// the title the soft-locked store continues from has no way to the ending:
// that is reported with the way to the state, and replayed.
TEST(Explore, ABoundedRunProvesEachStoreItReachedAndNamesOneThatLeadsNowhere) {
  const fs::path dir = fixtureData("explore_softlock");
  const ExploreRun run =
      runExplore(dir, "--data " + (dir / "data").string() + " --threads 1 --max-states 12");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(summaryOf(run.out).find(" exhausted no stuck 0 traps 0 "), std::string::npos) << run.out;
  const std::string mark = "# not proven: state ";
  const std::size_t at = run.out.find(mark);
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::size_t begin = run.out.find('\n', at) + 1;
  const std::string script = run.out.substr(begin, run.out.find("\n\n", begin) + 1 - begin);
  EXPECT_EQ(replay(dir, script, "get ItemManager.tama5_In\nget MoveManager.door\n"), "1\n0\n") << script;
  const std::string buttons =
      replay(dir, script + explore::kQuitLine + "\nload TitleScene\nwait 6\n", "buttons\n");
  EXPECT_FALSE(reachable(buttons, "Door")) << buttons;
  fs::remove_all(dir);
}

TEST(Explore, BoundedRunOnTheGameIsNotExhausted) {
  const fs::path dir = workDir("bounded");
  const ExploreRun run =
      runExplore(dir, "--data " + std::string(FE_TEST_DATA_DIR) + " --threads 6 --max-states 300");
  EXPECT_EQ(run.status, 1);
  // The title of every store content reached leads to the ending.
  EXPECT_EQ(run.out.find("# not proven"), std::string::npos) << run.out;
  EXPECT_TRUE(std::regex_match(
      summaryOf(run.out),
      std::regex(R"(states 300 transitions \d+ exhausted no stuck 0 traps 0 dead \d+ seconds \d+\.\d)")))
      << run.out;
  // The summary line is followed by the dead handlers only.
  const std::string tail = run.out.substr(run.out.find("\nstates ") + 1);
  std::istringstream in(tail);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) EXPECT_TRUE(std::regex_match(line, std::regex(R"(\w+\.\w+)"))) << line;
  fs::remove_all(dir);
}

// With the committed playthrough replayed, a bounded run reaches every button
// of the game but those with a reason to be dead.
TEST(Explore, TheGameHasNoDeadHandlerButTheListedOnes) {
  const std::map<std::string, std::string> listed = {
      {"MoveManager.PushButtonLeft", "no view has a side neighbour, so no rule shows the arrows"},
      {"MoveManager.PushButtonRight", "no view has a side neighbour, so no rule shows the arrows"},
      {"TitleManager.NewGameCheck_No", "shown only over a stored game; a new game is a move of the first title"},
      {"TitleManager.NewGameCheck_Yes", "shown only over a stored game; a new game is a move of the first title"}};
  const fs::path dir = workDir("dead");
  const ExploreRun run = runExplore(dir, "--data " + std::string(FE_TEST_DATA_DIR) +
                                             " --threads 6 --max-states 300 --replay " + FE_TEST_SOURCE_DIR +
                                             "/scripts/playthrough.console");
  EXPECT_EQ(run.status, 1) << run.err;
  std::istringstream in(run.out.substr(run.out.find("\nstates ") + 1));
  std::string line;
  std::getline(in, line);
  std::set<std::string> dead;
  while (std::getline(in, line)) dead.insert(line);
  for (const std::string& d : dead) EXPECT_TRUE(listed.count(d)) << d << " is reached by no tap";
  for (const auto& [handler, reason] : listed) EXPECT_TRUE(dead.count(handler)) << handler << " (" << reason << ")";
  fs::remove_all(dir);
}

TEST(Explore, BadArgumentsAndDataExitWithTwo) {
  const fs::path dir = workDir("arguments");
  for (const char* args : {"--threads 0", "--threads x", "--max-states -3", "--max-states", "--frobnicate",
                           "--data /nonexistent/festival", "--replay /nonexistent/walk.console",
                           "--max-states 5 --replay " FE_TEST_SOURCE_DIR "/data/explore_softlock/99_fixture.json"}) {
    const ExploreRun run = runExplore(dir, args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find("error"), std::string::npos) << args << ": " << run.err;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fe::test
