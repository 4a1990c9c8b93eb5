// The SQLite store: values survive a reopen, unchanged sets cost nothing,
// commits are whole, and a broken file is moved aside instead of crashing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "platform/MemoryStore.h"
#include "store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using fe::SqliteStore;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("fe_store_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "progress.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  // Counts rows straight from the file, as a later process would see them.
  int rowsOnDisk() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM kv", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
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
    EXPECT_EQ(rowsOnDisk(), 0);  // not committed yet
    s.commit();
    EXPECT_EQ(rowsOnDisk(), 2);
    s.setInt("KEY_T1OPEN", 0);
  }  // closing commits the rest
  SqliteStore again(path, warnings);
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
  s.deleteAll();
  s.setInt("KEY_DATE2", 1);
  s.commit();
  EXPECT_EQ(rowsOnDisk(), 1);
  SqliteStore again(path, warnings);
  EXPECT_FALSE(again.contains("A"));
  EXPECT_EQ(again.getInt("KEY_DATE2", 0), 1);
}

struct BrokenFile {
  const char* what;
  std::function<void(const std::string&)> make;
};

TEST_F(StoreTest, BrokenFilesAreMovedAsideAndTheStoreStartsEmpty) {
  const std::vector<BrokenFile> cases = {
      {"random bytes", [](const std::string& p) { std::ofstream(p) << std::string(3000, '\x5a'); }},
      {"another schema",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE kv (a TEXT, b BLOB, c REAL)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
  };
  for (const BrokenFile& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(path);
    std::ostringstream w;
    SqliteStore s(path, w);
    EXPECT_EQ(s.count(), 0u);
    EXPECT_NE(w.str().find("moved it to " + path + ".broken"), std::string::npos) << w.str();
    EXPECT_TRUE(fs::exists(s.movedAside()));
    s.setInt("KEY_T1OPEN", 1);
    s.commit();
    SqliteStore again(path, w);
    EXPECT_EQ(again.getInt("KEY_T1OPEN", 0), 1);
  }
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStore) {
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
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(SqliteStore(path, warnings), std::runtime_error);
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
