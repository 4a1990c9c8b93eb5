// The SQLite store: values survive a reopen, unchanged sets cost nothing,
// commits are whole, and a broken file is moved aside instead of crashing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "console_process.h"
#include "mount_support.h"
#include "platform/MemoryStore.h"
#include "progress_keys.h"
#include "store/SqliteStore.h"
#include "store_revision.h"

namespace {

namespace fs = std::filesystem;
using fe::SqliteStore;

// These tests run SqliteStore on real files and then look at the result from outside, either
// through a separate SQLite connection or through a second store opened on the same path. The
// StoreTest fixture gives a test its own folder, the path of a save that does not exist yet, and a
// stream for warnings. BrokenFileTest adds a table of damaged files to that fixture. One test also
// plays a console session on a hand-damaged save and reads the file afterwards. The MemoryStore
// tests at the end need no folder and check key lookup in memory.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // a table row's name holds its row
    // The process id and the test name keep test processes running side by side apart. Clearing
    // the folder first removes what an earlier run with the same id may have left.
    dir = fs::path(::testing::TempDir()) / ("fe_store_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "progress.db").string();
  }
  void TearDown() override {
    // The error_code overloads report failure without throwing, so cleanup cannot end the test
    // run. Owner rights come back first because a folder without them may refuse the removal of
    // its contents.
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  // Counts rows straight from the file, as a later process would see them.
  int rowsOnDisk() {
    sqlite3* db = nullptr;
    // A read-only open does not create a missing file, so looking cannot change what is being
    // tested. If the file or its table cannot be read, n stays -1, which differs from the 0 of an
    // empty table.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM kv", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    // The statement goes before the connection, since sqlite3_close refuses to close while a
    // statement is still open. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
  }
  fs::path dir;
  std::string path;
  std::ostringstream warnings;
};

TEST_F(StoreTest, ValuesSurviveAReopenAndOnlyCommitsReachTheFile) {
  {
    SqliteStore s(path, warnings);
    s.setInt("KEY_T1OPEN", 1);
    s.setInt("KEY_DATE2", 1);
    // Zero, not -1: the constructor has already created the table in the file, and only the rows
    // are waiting.
    EXPECT_EQ(rowsOnDisk(), 0);  // not committed yet
    s.commit();
    EXPECT_EQ(rowsOnDisk(), 2);
    s.setInt("KEY_T1OPEN", 0);
  }  // closing commits the rest
  SqliteStore again(path, warnings);
  // The default 7 differs from both stored values, so a lost entry cannot pass for a 0 or a 1 that
  // was read back.
  EXPECT_EQ(again.getInt("KEY_T1OPEN", 7), 0);
  EXPECT_EQ(again.getInt("KEY_DATE2", 7), 1);
  EXPECT_EQ(again.getInt("KEY_ABSENT", 7), 7);
  EXPECT_FALSE(again.contains("KEY_ABSENT"));
  EXPECT_EQ(again.count(), 2u);
  EXPECT_EQ(warnings.str(), "");
}

TEST_F(StoreTest, DeleteAllThenSetLeavesOnlyTheNewEntries) {
  SqliteStore s(path, warnings);
  s.setInt("A", 1);
  s.setInt("B", 1);
  s.commit();
  // The clearing and the new entry go out in one commit. The file must end with one row: three
  // would mean the old ones stayed, none that the clearing was applied after the set.
  s.deleteAll();
  s.setInt("KEY_DATE2", 1);
  s.commit();
  EXPECT_EQ(rowsOnDisk(), 1);
  SqliteStore again(path, warnings);
  EXPECT_FALSE(again.contains("A"));
  EXPECT_EQ(again.getInt("KEY_DATE2", 0), 1);
}

// Writes a whole store of n entries, as a game would leave it.
void writeStore(const std::string& path, int entries) {
  std::ostringstream ignored;
  SqliteStore s(path, ignored);
  // There is no commit here; the destructor writes the entries when s leaves scope. The values
  // alternate, 0 for even i and 1 for odd.
  for (int i = 0; i < entries; ++i) s.setInt("KEY_" + std::to_string(i), i % 2);
}

// One row of the table: make puts the damaged file, or whatever stands in its place, at the path
// it is given. The name becomes part of the test's name, so it must be unique and made of letters
// and digits.
struct BrokenFile {
  const char* name;
  std::function<void(const std::string&)> make;
  bool asNobody = false;  // opened by an unprivileged user: root reads and writes any file
};

// GoogleTest finds this by argument lookup and prints the row's name in messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const BrokenFile& f, std::ostream* os) { *os << f.name; }

// The row comes in through WithParamInterface because StoreTest already derives from Test;
// TestWithParam would bring in a second Test base.
class BrokenFileTest : public StoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
  const BrokenFile& c = GetParam();
  c.make(path);
  std::ostringstream w;
  // The result is 0 when the new store holds its entry and the old file still exists under its new
  // name, otherwise 1. As a plain number it can be handed back by runAsNobody.
  auto openAndCheck = [&] {
    SqliteStore s(path, w);
    EXPECT_EQ(s.count(), 0u);
    EXPECT_NE(w.str().find("moved it to " + path + ".broken"), std::string::npos) << w.str();
    EXPECT_TRUE(fs::exists(s.movedAside()));
    s.setInt("KEY_T1OPEN", 1);
    s.commit();
    return s.count() == 0 || !fs::exists(s.movedAside()) ? 1 : 0;
  };
  // Moving a file aside is a rename, which needs write permission on the folder and not on the
  // file. The folder is therefore given to the unprivileged user, while the save inside keeps its
  // owner and its empty mode.
  if (c.asNobody) {
    ::chown(dir.c_str(), 65534, 65534);
    EXPECT_EQ(fe::test::runAsNobody([&] {
                try {
                  return openAndCheck() == 0 && w.str().find("moved it to") != std::string::npos ? 0 : 1;
                } catch (...) {
                  // An exception gets a code of its own, so a failed run tells a throw (2) from a
                  // failed check (1).
                  return 2;
                }
              }),
              0);
  } else {
    openAndCheck();
  }
  // Opening once more proves that the replacement at the original path is a working save and that
  // the entry reached it.
  SqliteStore again(path, w);
  EXPECT_EQ(again.getInt("KEY_T1OPEN", 0), 1);
}

// The last argument names each test after its row, as in
// IsMovedAsideAndTheStoreStartsEmpty/AFolder, instead of by index.
INSTANTIATE_TEST_SUITE_P(
    Store, BrokenFileTest,
    ::testing::Values(BrokenFile{"RandomBytes",
                                 [](const std::string& p) { std::ofstream(p) << std::string(3000, '\x5a'); }},
                      BrokenFile{"AnotherSchema",
                                 [](const std::string& p) {
                                   // The mark decides the outcome. A marked file with a useless
                                   // table is moved aside, whereas store_blocked_test.cpp expects
                                   // a file with another application id to be refused and left in
                                   // place.
                                   sqlite3* db = nullptr;
                                   sqlite3_open(p.c_str(), &db);
                                   // A store of the game whose table was damaged.
                                   sqlite3_exec(db,
                                                "PRAGMA application_id=1178948419;"
                                                "CREATE TABLE kv (a TEXT, b BLOB, c REAL)",
                                                nullptr, nullptr, nullptr);
                                   sqlite3_close(db);
                                 }},
                      BrokenFile{"AFolder",
                                 [](const std::string& p) { fs::create_directories(p + "/inside"); }},
                      // A copy cut short, as a full disk or a half-finished transfer leaves it.
                      BrokenFile{"TruncatedToHalf",
                                 [](const std::string& p) {
                                   // The first half keeps the SQLite header, so the file still
                                   // looks like a database and only its missing pages give it
                                   // away.
                                   writeStore(p, 97);
                                   fs::resize_file(p, fs::file_size(p) / 2);
                                 }},
                      BrokenFile{"NoReadOrWriteRights",
                                 [](const std::string& p) {
                                   // The contents are whole and only the mode stands in the way,
                                   // which is why this row sets asNobody.
                                   writeStore(p, 97);
                                   fs::permissions(p, fs::perms::none);
                                 },
                                 true}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// Saves written before the game marked its files are the game's: they load
// and get the mark. A save of a later version is refused, untouched.
TEST_F(StoreTest, UnmarkedSavesOfTheGameLoadAndNewerOnesAreRefused) {
  auto pragma = [&](const char* name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int v = -1;
    if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
  };
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                         "INSERT INTO kv VALUES ('KEY_T1OPEN', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    SqliteStore s(path, warnings);
    EXPECT_EQ(s.getInt("KEY_T1OPEN", 0), 1);
  }
  EXPECT_EQ(warnings.str(), "");
  EXPECT_EQ(pragma("application_id"), SqliteStore::kApplicationId);
  EXPECT_EQ(pragma("user_version"), SqliteStore::kSchemaVersion);

  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The number must stay above kSchemaVersion. If that constant reaches 2, raise this one as well,
  // or the save no longer counts as newer.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_THROW(SqliteStore(path, warnings), fe::StoreRefused);
  // The version and the row are both as before, so the refusal came before any marking or clearing
  // of the file.
  EXPECT_EQ(pragma("user_version"), 2);
  EXPECT_EQ(rowsOnDisk(), 1);
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStore) {
  // SQLite accepts a file of zero bytes as an empty database, so the store has to create its table
  // here as it would for a missing file.
  std::ofstream(path).close();
  SqliteStore s(path, warnings);
  EXPECT_EQ(s.count(), 0u);
  s.setInt("X", 1);
  s.commit();
  EXPECT_EQ(rowsOnDisk(), 1);
}

TEST_F(StoreTest, OutOfRangeValuesAreIgnoredWithAWarning) {
  {
    SqliteStore s(path, warnings);
    s.setInt("KEY_T1OPEN", 1);
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // The first value is beyond the 32-bit maximum of 2147483647. The second stays text, because
  // SQLite keeps a string that it cannot convert even in an INTEGER column.
  sqlite3_exec(db, "INSERT INTO kv VALUES ('KEY_T2OPEN', 99999999999), ('KEY_T3OPEN', 'text')", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  SqliteStore s(path, warnings);
  EXPECT_EQ(s.getInt("KEY_T1OPEN", 0), 1);
  EXPECT_FALSE(s.contains("KEY_T2OPEN"));
  EXPECT_FALSE(s.contains("KEY_T3OPEN"));
  EXPECT_NE(warnings.str().find("ignored"), std::string::npos);
}

TEST_F(StoreTest, AFolderThatCannotBeWrittenIsAClearError) {
  // As a local of the test body, the mount is destroyed before TearDown removes the folder.
  fe::test::Mount readOnly;
  ASSERT_TRUE(readOnly.bind(dir, true));
  EXPECT_THROW(SqliteStore(path, warnings), std::runtime_error);
  EXPECT_FALSE(fs::exists(path));
}

// Values a hand-edited or damaged save may hold: none of them is "done".
TEST_F(StoreTest, FlagsOtherThanOneLoadAsZeroAndTheGamePlaysOn) {
  const std::vector<std::string> keys = fe::test::progressKeys();
  {
    SqliteStore s(path, warnings);  // the file and its table
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The first three fit in 32 bits but are not 1. 4294967297 is 2^32 + 1, which would turn into 1
  // if cut to 32 bits, and -2147483649 is one below the minimum. The rest are text, a fraction and
  // a blob.
  const char* bad[] = {"2", "-1", "99999", "4294967297", "-2147483649", "'yes'", "1.5", "X'01'"};
  std::string sql = "INSERT INTO kv VALUES ('KEY_DATE2', 1)";
  // The bad values repeat in turn, so key 8 gets "2" again. KEY_DATE2 is the one good entry and
  // must not be among the keys, or the primary key would reject the whole statement.
  for (std::size_t i = 0; i < keys.size(); ++i)
    sql += ", ('" + keys[i] + "', " + bad[i % std::size(bad)] + ")";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  const fe::test::ConsoleRun run = fe::test::runConsole(dir, "--data " FE_TEST_DATA_DIR " --store " + path,
                                                        "load TitleScene\n"
                                                        "wait 3\n"
                                                        "get TitleManager.Date2\n"
                                                        "tapon ContinueButton\n"
                                                        "wait 5.5\n"
                                                        "scene\n"
                                                        "get MoveManager.t1open\n"
                                                        "get MoveManager.hasigo_In\n"
                                                        "get ItemManager.haveItem1\n"
                                                        "get ItemManager.Panel2_In[2]\n"
                                                        "tapon Hot_AKawa\n"
                                                        "frames 2\n"
                                                        "get MoveManager.wallNo\n"
                                                        "tapon Btn_Back\n"
                                                        "tapon AAAAMenu_open\n"
                                                        "tapon AAAAMenu_close\n"
                                                        "frames 2\n"
                                                        "get MoveManager.wallNo\n"
                                                        "store get KEY_T1OPEN\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // One line per query, in order: Date2, the scene, the four flags, the wall after each of the two
  // moves, and the stored key.
  EXPECT_EQ(run.out, "1\nGameScene\n0\n0\n0\n0\nKAWA\nKEIDAI\n0\n");
  // The entries that are no 32-bit integers are named as ignored; values in
  // range are the game's to judge, and it judges them silently.
  EXPECT_EQ(run.err, "warning: " + path + ": entries that are not 32-bit integers were ignored\n");

  // After the session the file holds a full set again: entries that were ignored on loading are
  // back as 0. The default -7 is none of the planted values, so a missing key would show.
  SqliteStore after(path, warnings);
  EXPECT_EQ(after.count(), keys.size() + 1);
  for (const std::string& k : keys) EXPECT_EQ(after.getInt(k, -7), 0) << k;
  EXPECT_EQ(after.getInt(fe::test::kDate2Key, 0), 1);
}

TEST(MemoryStoreTest, SettingTheHeldValueKeepsTheEntry) {
  fe::MemoryStore s;
  s.setInt("K", 1);
  s.setInt("K", 1);
  EXPECT_EQ(s.count(), 1u);
  s.deleteAll();
  EXPECT_EQ(s.getInt("K", 5), 5);
}

}  // namespace

namespace {

// The stores find keys by the address of their text first; the same address
// holding another text must still find the right entry, or none.
TEST(MemoryStoreTest, AReusedKeyAddressWithOtherTextFindsTheRightEntry) {
  fe::MemoryStore s;
  // A writable array lets the text change while its address stays the same.
  char key[] = "KEY_T1OPEN";
  s.setInt(key, 1);
  key[5] = '2';  // now "KEY_T2OPEN", same address
  EXPECT_FALSE(s.contains(key));
  s.setInt(key, 7);
  EXPECT_EQ(s.getInt("KEY_T1OPEN", 0), 1);
  EXPECT_EQ(s.getInt(key, 0), 7);
  // The address was last used for the other key, so a lookup that trusted it without comparing the
  // text would return 7.
  key[5] = '1';
  EXPECT_EQ(s.getInt(key, 0), 1);
  // Many keys at once: every one reads back its own value.
  std::vector<std::string> keys;
  // All keys are built before the first is set, because a growing vector may move its strings and
  // change their addresses. The second round then repeats lookups on addresses already seen.
  for (int i = 0; i < 2000; ++i) keys.push_back("KEY_" + std::to_string(i));
  for (int i = 0; i < 2000; ++i) s.setInt(keys[static_cast<std::size_t>(i)], i);
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(s.getInt(keys[static_cast<std::size_t>(i)], -1), i);
}

}  // namespace

TEST_F(StoreTest, ARevisionNamesTheContents) {
  // This local hides the fixture's stream of the same name.
  std::ostringstream warnings;
  SqliteStore store(path, warnings);
  expectRevisionNamesContents(store);
}
