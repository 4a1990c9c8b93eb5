// festival-escape as a program: its command line, a headless screenshot run,
// a window run with SDL's dummy drivers (and under Xvfb when it is there), the
// save folder errors, and a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "sdl/Options.h"

namespace {

using fe::sdl::parseOptions;

TEST(Options, ParsesTheCommandLine) {
  struct Row {
    // The arguments after the program name, which the loop puts in front.
    std::vector<const char*> args;
    std::string error;  // part of the message; empty: valid
    std::string store, record, script;
    bool headless;
    double quitAfter;
  } rows[] = {
      {{}, "", "", "", "", false, 0},
      {{"--store", "s.db", "--record", "r.txt", "--quit-after", "2.5"}, "", "s.db", "r.txt", "", false, 2.5},
      {{"--headless", "--script", "a.console"}, "", "", "", "a.console", true, 0},
      {{"--store"}, "--store needs a value", "", "", "", false, 0},
      {{"--quit-after", "0"}, "--quit-after must be", "", "", "", false, 0},
      {{"--quit-after", "soon"}, "--quit-after must be", "", "", "", false, 0},
      {{"--script", "a.console"}, "--script needs --headless", "", "", "", false, 0},
      {{"--headless", "--record", "r"}, "does not go with --headless", "", "", "", true, 0},
      {{"--fullscreen"}, "unknown argument --fullscreen", "", "", "", false, 0},
  };
  for (const Row& r : rows) {
    std::vector<const char*> argv{"festival-escape"};
    argv.insert(argv.end(), r.args.begin(), r.args.end());
    const auto parsed = parseOptions(static_cast<int>(argv.size()), argv.data());
    std::string line;
    for (const char* a : r.args) line += std::string(a) + " ";
    // A row that expects an error is compared by its message alone; the option values written in
    // that row are not looked at.
    if (!r.error.empty()) {
      EXPECT_NE(parsed.error.find(r.error), std::string::npos) << line << "-> '" << parsed.error << "'";
      continue;
    }
    EXPECT_EQ(parsed.error, "") << line;
    EXPECT_EQ(parsed.options.store, r.store) << line;
    EXPECT_EQ(parsed.options.record, r.record) << line;
    EXPECT_EQ(parsed.options.script, r.script) << line;
    EXPECT_EQ(parsed.options.headless, r.headless) << line;
    EXPECT_DOUBLE_EQ(parsed.options.quitAfter, r.quitAfter) << line;
  }
}

// Each test gets a new folder that is also the program's working folder, so a relative name such
// as save.db lands there. The folder is not removed afterwards, so its files can be read after a
// failure.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "/fe_app_XXXXXX";
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and dir
    // may be set only after it succeeds.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // Runs festival-escape with the environment prefix; returns the exit status.
  int run(const std::string& env, const std::string& args, const std::string& wrapper = "") {
    // The prefix comes after SDL_AUDIODRIVER=dummy because env lets the last assignment of a name
    // win; that is how a test names another driver. The wrapper stands between env and the
    // program, so it starts the program with the same environment. Each run overwrites out.txt and
    // err.txt, so they must be read before the next one.
    const std::string cmd = "cd '" + dir + "' && env SDL_AUDIODRIVER=dummy " + env + " " + wrapper + " '" +
                            FE_GAME_PATH + "' --data '" + FE_TEST_DATA_DIR + "' " + args +
                            " > out.txt 2> err.txt";
    const int status = std::system(cmd.c_str());
    // Anything but a normal exit becomes -1, a status no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that cannot be opened reads as an empty string, so a search in it fails instead of
  // stopping the test.
  std::string read(const std::string& name) const {
    std::ifstream in(dir + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the program starts.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir + "/" + name) << text;
  }
  // Takes a full path, unlike read and write, which add dir themselves.
  bool exists(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }
  std::string dir;
};

TEST_F(Program, HelpAndVersion) {
  EXPECT_EQ(run("", "--help"), 0);
  EXPECT_NE(read("out.txt").find("--store FILE"), std::string::npos);
  EXPECT_EQ(run("", "--version"), 0);
  // rfind from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(read("out.txt").rfind("festival-escape ", 0), 0u);
  // Status 2 is for a bad command line or script; an unusable save folder gives 1.
  EXPECT_EQ(run("", "--no-such-option"), 2);
  EXPECT_NE(read("err.txt").find("usage:"), std::string::npos);
}

TEST_F(Program, HeadlessScreenshotsAreWholeScreens) {
  write("shots.console", "load GameScene\nframes 2\nscreenshot game.png\nsounds\n");
  // Neither folder is created here, so if one exists after the run, the program made it.
  const std::string home = "HOME='" + dir + "/home' XDG_DATA_HOME='" + dir + "/xdg'";
  ASSERT_EQ(run(home, "--headless --script shots.console"), 0) << read("err.txt");
  int w = 0, h = 0, channels = 0;
  // The last argument asks for three bytes a pixel whatever the file holds, which is what makes w
  // * h * 3 the length of the buffer; channels receives the file's own count.
  unsigned char* png = stbi_load((dir + "/game.png").c_str(), &w, &h, &channels, 3);
  ASSERT_NE(png, nullptr) << "no PNG written";
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 1280);
  bool allBlack = true;
  // Stops at the first byte that is not 0, so usually only a small part of the picture is read.
  for (int i = 0; i < w * h * 3 && allBlack; ++i) allBlack = png[i] == 0;
  stbi_image_free(png);
  EXPECT_FALSE(allBlack);
  EXPECT_FALSE(exists(dir + "/home") || exists(dir + "/xdg"))
      << "a headless run without --store keeps no file";

  write("bad.console", "load GameScene\nscreenshot\n");
  EXPECT_EQ(run("", "--headless --script bad.console"), 2);
  EXPECT_NE(read("err.txt").find("error: line 2: usage: screenshot FILE.png"), std::string::npos)
      << read("err.txt");
}

TEST_F(Program, AWindowRunKeepsItsSaveInAnOwnerOnlyFolder) {
  ASSERT_EQ(
      run("SDL_VIDEODRIVER=dummy XDG_DATA_HOME='" + dir + "/xdg'", "--quit-after 0.3 --record rec.console"),
      0)
      << read("err.txt");
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/xdg/festival-escape").c_str(), &st), 0);
  // The mask drops the file type and keeps the permission bits: 0700 gives the owner everything
  // and group and others nothing.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(exists(dir + "/xdg/festival-escape/progress.db"));
  EXPECT_EQ(read("rec.console").rfind("load TitleScene\n", 0), 0u) << read("rec.console");
  // No sound device at all: the game plays on, silent.
  EXPECT_EQ(run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver", "--store save.db --quit-after 0.3"),
            0)
      << read("err.txt");
  const std::string err = read("err.txt");
  EXPECT_NE(err.find("sound is off"), std::string::npos) << err;
  // The first and last place being the same means the message occurs once; the check above rules
  // out that it is absent.
  EXPECT_EQ(err.find("sound is off"), err.rfind("sound is off")) << "said once: " << err;
}

TEST_F(Program, AnUnusableSaveFolderStopsWithAMessage) {
  // A plain file where a folder is needed makes creation fail even for root, which a folder
  // without write permission would not.
  write("blocker", "not a folder");
  // --quit-after only bounds the run in case the program starts after all.
  EXPECT_EQ(run("SDL_VIDEODRIVER=dummy XDG_DATA_HOME='" + dir + "/blocker'", "--quit-after 5"), 1);
  EXPECT_NE(read("err.txt").find("cannot create the save folder " + dir + "/blocker/festival-escape"),
            std::string::npos)
      << read("err.txt");
  EXPECT_EQ(run("SDL_VIDEODRIVER=dummy", "--store '" + dir + "/blocker/x.db' --quit-after 5"), 1);
  // Said once, not "cannot open the save file X: cannot create the save file X: ...".
  const std::string err = read("err.txt"), file = dir + "/blocker/x.db";
  EXPECT_NE(err.find("cannot create the save file " + file + ": "), std::string::npos) << err;
  EXPECT_EQ(err.find(file), err.rfind(file)) << err;
}

TEST_F(Program, SigtermQuitsCleanly) {
  // Without --quit-after the signal is what ends the run. --preserve-status hands on the program's
  // own status instead of timeout's 124, and a program killed by the signal would show 143, so 0
  // means it caught SIGTERM and left normally.
  EXPECT_EQ(
      run("SDL_VIDEODRIVER=dummy", "--store save.db --record rec.console",
          "timeout --preserve-status -s TERM 10"),  // time to start, even under a sanitizer on a busy machine
      0)
      << read("err.txt");
  EXPECT_TRUE(exists(dir + "/save.db"));
  EXPECT_NE(read("rec.console").find("\nframes "), std::string::npos) << "the recording was not finished";
}

TEST_F(Program, AWindowUnderXvfb) {
  // Skipped rather than failed where the tool is missing. The -a below lets xvfb-run pick a free
  // server number, so runs side by side do not collide.
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  // The desktop's own libraries (D-Bus, X11) keep memory until exit; leaks of
  // our code show in the dummy-driver runs above.
  EXPECT_EQ(
      run("SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0", "--store save.db --quit-after 1", "xvfb-run -a"),
      0)
      << read("err.txt");
  EXPECT_TRUE(exists(dir + "/save.db"));
}

}  // namespace
