// The web build's store over a fake localStorage: what reaches the storage and
// when, what a reload reads back, and that a refusing or missing storage
// leaves the game playing with one line on the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "store_revision.h"
#include "test_support.h"
#include "web/LocalStorageStore.h"

namespace {

using fe::web::LocalStorageStore;
using fe::web::TextStorage;

// localStorage as a map, with the browser's ways of saying no.
class FakeStorage : public TextStorage {
 public:
  std::map<std::string, std::string> items;
  std::string readError;   // not empty: every read fails so
  std::string writeError;  // not empty: every write fails so
  int writes = 0;

  ReadResult read(const std::string& key) override {
    if (!readError.empty()) return {std::nullopt, readError};
    auto it = items.find(key);
    return {it == items.end() ? std::nullopt : std::optional<std::string>(it->second), ""};
  }
  std::string write(const std::string& key, const std::string& text) override {
    ++writes;
    if (!writeError.empty()) return writeError;
    items[key] = text;
    return "";
  }
};

int lines(const std::ostringstream& log) {
  const std::string s = log.str();
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST(LocalStorageStore, WritesTheWholeStoreOnlyWhenACommitFollowsAChange) {
  FakeStorage storage;
  std::ostringstream log;
  LocalStorageStore store(storage, log);
  // Each step: what it does, then the writes and the text stored after it.
  struct Step {
    const char* what;
    std::function<void()> act;
    int writes;
    const char* stored;  // nullptr: nothing stored yet
  };
  const std::vector<Step> steps{
      {"a commit with nothing changed", [&] { store.commit(); }, 0, nullptr},
      {"a set without a commit", [&] { store.setInt("KEY_T1OPEN", 1); }, 0, nullptr},
      {"the commit", [&] { store.commit(); }, 1, R"({"KEY_T1OPEN":1})"},
      {"the same value again",
       [&] {
         store.setInt("KEY_T1OPEN", 1);
         store.commit();
       },
       1, R"({"KEY_T1OPEN":1})"},
      {"two changes, one commit",
       [&] {
         store.setInt("KEY_T1OPEN", 0);
         store.setInt("KEY_DATE2", 1);
         store.commit();
       },
       2, R"({"KEY_DATE2":1,"KEY_T1OPEN":0})"},
      {"delete all",
       [&] {
         store.deleteAll();
         store.commit();
       },
       3, "{}"},
      {"delete all of nothing",
       [&] {
         store.deleteAll();
         store.commit();
       },
       3, "{}"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(storage.writes, s.writes) << s.what;
    auto it = storage.items.find(LocalStorageStore::kDefaultKey);
    if (s.stored)
      EXPECT_TRUE(it != storage.items.end() && it->second == s.stored) << s.what;
    else
      EXPECT_TRUE(it == storage.items.end()) << s.what;
  }
  EXPECT_TRUE(store.saved());
  EXPECT_EQ(log.str(), "");
}

TEST(LocalStorageStore, AReloadReadsBackOnlyWhatIsOurs) {
  struct Row {
    const char* stored;
    std::map<std::string, int32_t> expected;
    bool copiedAside;
  };
  const std::vector<Row> rows{
      {R"({"KEY_T1OPEN":1,"KEY_HAVEITEM3":0,"KEY_DATE2":-7})",
       {{"KEY_T1OPEN", 1}, {"KEY_HAVEITEM3", 0}, {"KEY_DATE2", -7}},
       false},
      // Other types and values out of the 32-bit range are skipped, not guessed at.
      {R"({"KEY_A":"1","KEY_B":1.5,"KEY_C":4294967296,"KEY_D":null,"KEY_E":2147483647})",
       {{"KEY_E", 2147483647}},
       false},
      {"{}", {}, false},
      {R"({"KEY_T1OPEN":1)", {}, true},
      {"[1,2]", {}, true},
      {"", {}, true},
  };
  for (const Row& r : rows) {
    FakeStorage storage;
    storage.items[LocalStorageStore::kDefaultKey] = r.stored;
    std::ostringstream log;
    LocalStorageStore store(storage, log);
    EXPECT_EQ(store.count(), r.expected.size()) << r.stored;
    for (const auto& [key, value] : r.expected)
      EXPECT_EQ(store.getInt(key, 99), value) << r.stored << " " << key;
    const auto aside = storage.items.find(std::string(LocalStorageStore::kDefaultKey) + ".unreadable");
    EXPECT_EQ(aside != storage.items.end(), r.copiedAside) << r.stored;
    if (r.copiedAside) {
      EXPECT_EQ(aside->second, r.stored);
    }
    EXPECT_EQ(lines(log), r.copiedAside ? 1 : 0) << r.stored << ": " << log.str();
  }
}

TEST(LocalStorageStore, ARefusingOrMissingStorageKeepsTheGameInMemoryAndSaysSoOnce) {
  struct Row {
    const char* what;
    std::string readError, writeError;
    bool healsLater;  // the storage takes writes again after the first frames
  };
  const std::vector<Row> rows{
      {"full", "", "QuotaExceededError: the quota has been exceeded", true},
      {"blocked", "SecurityError: access is denied", "SecurityError: access is denied", false},
      {"missing", "localStorage is not available", "localStorage is not available", false},
  };
  for (const Row& r : rows) {
    FakeStorage storage;
    storage.readError = r.readError;
    storage.writeError = r.writeError;
    std::ostringstream log;
    LocalStorageStore store(storage, log);
    for (int frame = 0; frame < 5; ++frame) {
      store.setInt("KEY_T1OPEN", frame);
      store.setInt("KEY_T2OPEN", 1);
      store.commit();
      EXPECT_EQ(store.getInt("KEY_T1OPEN", -1), frame) << r.what;
    }
    EXPECT_FALSE(store.saved()) << r.what;
    EXPECT_EQ(lines(log), 1) << r.what << ": " << log.str();
    EXPECT_NE(log.str().find(r.writeError), std::string::npos) << r.what << ": " << log.str();
    // An unchanged store does not knock at a refusing storage on every frame.
    const int writes = storage.writes;
    for (int frame = 0; frame < 3; ++frame) store.commit();
    EXPECT_EQ(storage.writes, writes) << r.what;
    if (!r.healsLater) continue;
    storage.writeError.clear();
    store.setInt("KEY_T3OPEN", 1);
    store.commit();
    EXPECT_TRUE(store.saved()) << r.what;
    EXPECT_EQ(storage.items[LocalStorageStore::kDefaultKey],
              R"({"KEY_T1OPEN":4,"KEY_T2OPEN":1,"KEY_T3OPEN":1})");
    EXPECT_EQ(lines(log), 1) << r.what;
  }
}

struct SeenNotices : fe::NoticeSink {
  void notice(std::string_view text) override { seen.emplace_back(text); }
  std::vector<std::string> seen;
};

// A refused write stays pending: a storage that takes writes again gets it
// within a second of frames even when the player changes nothing more, and the
// player was told, on the page as on the log.
TEST(LocalStorageStore, ARefusedWriteIsRetriedWithoutAFurtherChange) {
  FakeStorage storage;
  storage.writeError = "QuotaExceededError: the quota has been exceeded";
  std::ostringstream log;
  SeenNotices shown;
  LocalStorageStore store(storage, log);
  store.setNoticeSink(&shown);
  store.setInt("KEY_T1OPEN", 1);
  store.commit();
  EXPECT_TRUE(store.unsaved());
  ASSERT_EQ(shown.seen.size(), 1u);
  EXPECT_NE(shown.seen[0].find("QuotaExceededError"), std::string::npos);
  storage.writeError.clear();
  for (int frame = 0; frame < 60 && store.unsaved(); ++frame) store.commit();
  EXPECT_FALSE(store.unsaved());
  EXPECT_EQ(storage.items[LocalStorageStore::kDefaultKey], R"({"KEY_T1OPEN":1})");
  // At the end of a session, one last try whatever the wait.
  storage.writeError = "QuotaExceededError";
  store.setInt("KEY_T2OPEN", 1);
  store.commit();
  storage.writeError.clear();
  store.flush();
  EXPECT_FALSE(store.unsaved());
  EXPECT_EQ(shown.seen.size(), 2u);
}

// What a console script prints when run on a game over the storage.
std::string play(FakeStorage& storage, std::ostringstream& log, const std::string& script) {
  fe::HeadlessGame game(std::make_unique<LocalStorageStore>(storage, log), fe::test::testScenes());
  std::ostringstream out, err;
  fe::Console console(game, out);
  std::istringstream in(script);
  EXPECT_EQ(console.run(in, err), 0) << err.str();
  return out.str();
}

// A page reload is a new game over the same localStorage.
TEST(LocalStorageStore, APickedUpItemIsBackAfterAReload) {
  FakeStorage storage;
  std::ostringstream log;
  EXPECT_EQ(play(storage, log,
                 "load GameScene\nframes 60\ntapon Hot_AYatai1\nwait 1\ntapon Hot_AOmen\nwait 1\ntapon "
                 "Item6_Ari\nframes 2\n"
                 "get ItemManager.haveItem6\n"),
            "1\n");
  EXPECT_NE(storage.items[LocalStorageStore::kDefaultKey].find("\"KEY_HAVEITEM6\":1"), std::string::npos);
  EXPECT_EQ(play(storage, log, "load GameScene\nframes 1\nget ItemManager.haveItem6\nobj #Item6_Icon\n"),
            "1\nactive=1 pos=-143,-339,0 alpha=1\n");
  EXPECT_EQ(log.str(), "");
}

// The game sets all its entries on every frame: with nothing changed, a frame
// of the store costs no allocation and no write.
TEST(LocalStorageStore, AGameFrameWithNothingChangedAllocatesNothing) {
  FakeStorage storage;
  std::ostringstream log;
  fe::HeadlessGame game(std::make_unique<LocalStorageStore>(storage, log), fe::test::testScenes());
  game.engine().loadSceneNow("GameScene");
  for (int i = 0; i < 3; ++i) game.engine().runFrame();
  const int writes = storage.writes;
  EXPECT_GT(writes, 0);
  fe::test::startCountingAllocations();
  for (int i = 0; i < 30; ++i) game.engine().runFrame();
  EXPECT_EQ(fe::test::stopCountingAllocations(), 0u);
  EXPECT_EQ(storage.writes, writes);
  EXPECT_NE(storage.items[LocalStorageStore::kDefaultKey].find("\"KEY_T1OPEN\":0"), std::string::npos);
}

}  // namespace

namespace {

TEST(LocalStorageStore, ARevisionNamesTheContents) {
  FakeStorage storage;
  std::ostringstream log;
  LocalStorageStore store(storage, log);
  expectRevisionNamesContents(store);
}

}  // namespace
