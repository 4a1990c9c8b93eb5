// Where the window front end keeps the save file, and making its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "mount_support.h"
#include "sdl/StorePath.h"

namespace {

using fe::sdl::defaultStoreLocation;
using fe::sdl::prepareStoreFolder;

// XDG_DATA_HOME counts only if it is an absolute path; unset, empty and relative values fall back
// to HOME. A trailing slash must not be doubled, and "/" alone gives "/festival-escape". With
// neither variable usable there is no path, only an error.
TEST(StorePath, FollowsXdgDataHomeElseHome) {
  struct Row {
    const char* xdg;
    const char* home;
    std::string file;  // empty: an error
  } rows[] = {
      {"/data", "/home/a", "/data/festival-escape/progress.db"},
      {"/data/", "/home/a", "/data/festival-escape/progress.db"},
      {nullptr, "/home/a", "/home/a/.local/share/festival-escape/progress.db"},
      {"", "/home/a/", "/home/a/.local/share/festival-escape/progress.db"},
      {"relative/path", "/home/a", "/home/a/.local/share/festival-escape/progress.db"},
      {"/", "/home/a", "/festival-escape/progress.db"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Row& r : rows) {
    const auto at = defaultStoreLocation(r.xdg, r.home);
    const std::string what = std::string("XDG_DATA_HOME=") + (r.xdg ? r.xdg : "(unset)") +
                             " HOME=" + (r.home ? r.home : "(unset)");
    EXPECT_EQ(at.file, r.file) << what;
    if (r.file.empty()) {
      // The message has to name the option with which the player can give a place by hand.
      EXPECT_NE(at.error.find("--store"), std::string::npos) << what;
    } else {
      EXPECT_EQ(at.error, "") << what;
      // The folder is what gets created and the file is what gets opened, so the two must always
      // agree.
      EXPECT_EQ(at.folder + "/progress.db", at.file) << what;
    }
  }
}

class StoreFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer, and root is
    // taken from it only afterwards. Each test thus gets a folder of its own.
    std::string pattern = ::testing::TempDir() + "/fe_store_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  // Gives 0 when the path cannot be read, so a missing folder fails the comparison with 0700
  // instead of passing unseen. The mask leaves only the permission bits.
  static unsigned mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  }
  std::string root;
};

TEST_F(StoreFolder, CreatesMissingFoldersForTheOwnerOnly) {
  // Neither share nor the folder in it exists yet, so two levels have to be made. An empty string
  // means success.
  const std::string folder = root + "/share/festival-escape";
  EXPECT_EQ(prepareStoreFolder(folder), "");
  EXPECT_EQ(mode(root + "/share"), 0700u);
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(prepareStoreFolder(folder), "");  // a second time is fine

  // An existing game folder open to others is closed; its parents are not the game's.
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  ASSERT_EQ(::chmod((root + "/share").c_str(), 0755), 0);
  EXPECT_EQ(prepareStoreFolder(folder), "");
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(mode(root + "/share"), 0755u);
}

// In the first row a plain file stands where a parent folder should be, in the second it stands in
// the place of the folder itself. Both must end in a message the player can act on, with the path
// in it.
TEST_F(StoreFolder, ABlockedPathGivesAMessageNamingIt) {
  std::ofstream(root + "/file") << "x";
  struct Row {
    std::string folder, mentions;
  } rows[] = {
      {root + "/file/festival-escape", root + "/file/festival-escape"},
      {root + "/file", root + "/file"},
  };
  for (const Row& r : rows) {
    const std::string error = prepareStoreFolder(r.folder);
    EXPECT_NE(error.find(r.mentions), std::string::npos) << error;
    EXPECT_NE(error.find("save folder"), std::string::npos) << error;
  }
}

TEST_F(StoreFolder, AnUnwritableFolderIsRefused) {
  const std::string folder = root + "/locked";
  // Made before the mount and with the right mode, so the refusal below can only come from the
  // mount being read-only.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  fe::test::Mount readOnly;  // real even for the superuser, unlike a mode
  ASSERT_TRUE(readOnly.bind(folder, true));
  // An existing folder passes the creation step and fails on writing, while a missing one below it
  // already fails on creation. The two messages keep these cases apart.
  EXPECT_NE(prepareStoreFolder(folder).find("cannot write"), std::string::npos);
  EXPECT_NE(prepareStoreFolder(folder + "/festival-escape").find("cannot create"), std::string::npos);
}

}  // namespace
