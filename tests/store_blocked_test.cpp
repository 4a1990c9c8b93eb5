// Saves that cannot be written, are held by another program or are not the
// game's: for each, what the player is told, what stays on disk, and that no
// valid save is moved aside. The blocks are real: read-only mounts, a small
// mounted file system, locks held by another process. Tests run as root,
// which ignores file modes, so modes alone would prove nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "console_process.h"
#include "mount_support.h"
#include "store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using fe::SqliteStore;
using fe::test::Mount;

std::string slurp(const fs::path& p) {
  std::ostringstream os;
  os << std::ifstream(p, std::ios::binary).rdbuf();
  return os.str();
}

void sql(const std::string& path, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Every kv row as a later process reads it ("" on error).
std::map<std::string, int> onDisk(const std::string& path) {
  std::map<std::string, int> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Another process that takes and releases a lock on the save on command. It
// is forked before the test opens any database, so it shares no SQLite state.
class LockHolder {
 public:
  LockHolder() {
    int toChild[2], toParent[2];
    if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(toParent[0]);
      serve(toChild[0], toParent[1]);
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    in_ = toParent[0];
    out_ = toChild[1];
  }
  ~LockHolder() {
    if (pid_ <= 0) return;
    ::close(out_);
    ::close(in_);
    ::waitpid(pid_, nullptr, 0);
  }
  // Opens path in the other process and runs statements there, keeping the
  // connection (and its locks) until release().
  bool lock(const std::string& path, const std::string& statements) {
    return ask("L" + path + '\n' + statements + '\n');
  }
  bool release() { return ask("R\n"); }

 private:
  bool ask(const std::string& message) {
    if (::write(out_, message.data(), message.size()) != static_cast<ssize_t>(message.size())) return false;
    char reply = 0;
    return ::read(in_, &reply, 1) == 1 && reply == 'k';
  }
  static std::string line(int fd) {
    std::string s;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') s += c;
    return s;
  }
  static void serve(int in, int out) {
    sqlite3* db = nullptr;
    char command;
    while (::read(in, &command, 1) == 1) {
      bool ok = true;
      if (command == 'L') {
        const std::string path = line(in), statements = line(in);
        ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
             sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
      } else {
        line(in);
        sqlite3_close(db);
        db = nullptr;
      }
      const char reply = ok ? 'k' : 'e';
      if (::write(out, &reply, 1) != 1) break;
    }
    sqlite3_close(db);
  }
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

struct Notices : fe::NoticeSink {
  void notice(std::string_view text) override { seen.emplace_back(text); }
  std::vector<std::string> seen;
};

// Everything a case needs; the lock holder is forked first.
struct Bench {
  LockHolder other;
  fs::path dir;
  std::string path;
  Mount folderMount, fileMount;
  std::vector<std::string> fillers;
};

enum class Outcome {
  Plays,    // the store opens with the progress; changes wait until the block goes
  Refused,  // the store is not opened; the file is left exactly as it was
};

struct BlockedSave {
  const char* name;
  std::function<void(Bench&)> prepare;  // the file as it is before the game starts
  std::function<void(Bench&)> block;    // before the game opens the file
  std::function<void(Bench&)> duringPlay;
  std::function<void(Bench&)> unblock;
  Outcome outcome;
  const char* told;  // in the one notice, or in the refusal
};

void PrintTo(const BlockedSave& c, std::ostream* os) { *os << c.name; }

void none(Bench&) {}

// A save of this game holding KEY_T1OPEN = 1, in either journal mode.
void gameSave(Bench& b, const char* journal) {
  {
    std::ostringstream ignored;
    SqliteStore s(b.path, ignored);
    s.setInt("KEY_T1OPEN", 1);
  }
  sql(b.path, std::string("PRAGMA journal_mode=") + journal);
}
void walSave(Bench& b) { gameSave(b, "WAL"); }
void rollbackSave(Bench& b) { gameSave(b, "DELETE"); }

void lockWith(Bench& b, const char* statements) { ASSERT_TRUE(b.other.lock(b.path, statements)); }
void releaseLock(Bench& b) { ASSERT_TRUE(b.other.release()); }

// The folder cannot be written (no journal or log can be made in it); the
// file itself stays writable.
void readOnlyFolder(Bench& b) {
  ASSERT_TRUE(b.folderMount.bind(b.dir, true));
  ASSERT_TRUE(b.fileMount.bind(b.path, false));
}
void writableFolder(Bench& b) {
  b.fileMount.undo();
  b.folderMount.undo();
}

// Fills the small file system until not one more byte fits.
void fillDisk(Bench& b) {
  for (int n = 0;; ++n) {
    const std::string filler = (b.dir / ("filler" + std::to_string(n))).string();
    std::ofstream out(filler, std::ios::binary);
    b.fillers.push_back(filler);
    const std::string block(4096, 'x');
    bool full = false;
    for (int i = 0; i < 64 && !full; ++i) full = !out.write(block.data(), block.size()).flush();
    if (full || n > 1000) break;
  }
}

const BlockedSave kBlockedSaves[] = {
    {"ReadOnlyFile", walSave, [](Bench& b) { ASSERT_TRUE(b.fileMount.bind(b.path, true)); }, none,
     [](Bench& b) { b.fileMount.undo(); }, Outcome::Plays, "the save file is read-only"},
    {"ReadOnlyFolderRollbackJournal", rollbackSave, readOnlyFolder, none, writableFolder, Outcome::Plays,
     "the save folder cannot be written"},
    {"ReadOnlyFolderWal", walSave, readOnlyFolder, none, writableFolder, Outcome::Plays,
     "the save folder cannot be written"},
    // Another program holds the file so that it cannot even be read.
    {"HeldByAnotherProcessWal", walSave,
     [](Bench& b) {
       lockWith(b, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value=value;");
     },
     none, releaseLock, Outcome::Refused, "is in use by another program"},
    {"HeldByAnotherProcessRollback", rollbackSave,
     [](Bench& b) { lockWith(b, "BEGIN EXCLUSIVE; UPDATE kv SET value=value;"); }, none, releaseLock,
     Outcome::Refused, "is in use by another program"},
    // Another program writes (or, with a rollback journal, reads) while the game plays.
    {"WriterLockDuringPlayWal", walSave, none, [](Bench& b) { lockWith(b, "BEGIN IMMEDIATE;"); }, releaseLock,
     Outcome::Plays, "the save file is locked by another program"},
    {"WriterLockDuringPlayRollback", rollbackSave, none, [](Bench& b) { lockWith(b, "BEGIN IMMEDIATE;"); },
     releaseLock, Outcome::Plays, "the save file is locked by another program"},
    {"FullDisk",
     [](Bench& b) {
       Mount* m = &b.folderMount;
       ASSERT_TRUE(m->tmpfs(b.dir, "size=256k,mode=0700"));
       walSave(b);
     },
     none, fillDisk,
     [](Bench& b) {
       for (const std::string& f : b.fillers) fs::remove(f);
     },
     Outcome::Plays, "the disk is full"},
    {"ForeignSchema",
     [](Bench& b) {
       sql(b.path, "CREATE TABLE photos (name TEXT, taken INTEGER); INSERT INTO photos VALUES ('a', 1)");
     },
     none, none, none, Outcome::Refused, "it holds other tables"},
    {"KvWithoutUniqueKey",
     [](Bench& b) {
       sql(b.path, "CREATE TABLE kv (key TEXT, value INTEGER); INSERT INTO kv VALUES ('KEY_T1OPEN', 1)");
     },
     none, none, none, Outcome::Refused, "its table of progress has no unique key"},
    {"UnrelatedSqliteFile",
     [](Bench& b) {
       sql(b.path,
           "PRAGMA application_id=1234; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
           "NULL)");
     },
     none, none, none, Outcome::Refused, "it belongs to another program"},
};

class BlockedSaveTest : public ::testing::TestWithParam<BlockedSave> {
 protected:
  void SetUp() override {
    b.dir =
        fs::path(::testing::TempDir()) / ("fe_blocked_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::remove_all(b.dir);
    fs::create_directories(b.dir);
    b.path = (b.dir / "progress.db").string();
  }
  void TearDown() override {
    b.fileMount.undo();
    b.folderMount.undo();
    std::error_code ec;
    fs::remove_all(b.dir, ec);
  }
  Bench b;
};

bool nothingMovedAside(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".broken") != std::string::npos) return false;
  return true;
}

TEST_P(BlockedSaveTest, ThePlayerIsToldAndNothingValidIsLostOrMovedAside) {
  const BlockedSave& c = GetParam();
  c.prepare(b);
  const std::map<std::string, int> before = onDisk(b.path);
  const std::string bytesBefore = slurp(b.path);
  c.block(b);
  if (HasFatalFailure()) return;
  std::ostringstream warnings;
  Notices shown;

  if (c.outcome == Outcome::Refused) {
    try {
      SqliteStore s(b.path, warnings);
      ADD_FAILURE() << "opened";
    } catch (const fe::StoreRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(b.path), std::string::npos) << e.what();
    }
    c.unblock(b);
    EXPECT_EQ(slurp(b.path), bytesBefore) << "the file was changed";
    EXPECT_EQ(onDisk(b.path), before);
    EXPECT_TRUE(nothingMovedAside(b.dir));
    return;
  }

  {
    SqliteStore s(b.path, warnings);
    s.setNoticeSink(&shown);
    EXPECT_EQ(s.getInt("KEY_T1OPEN", 0), 1) << "the progress was not loaded";
    EXPECT_EQ(s.movedAside(), "");
    c.duringPlay(b);
    if (HasFatalFailure()) return;
    // Frames go on, each a commit that must not wait for the block.
    s.setInt("KEY_T2OPEN", 1);
    for (int i = 0; i < 200; ++i) {
      s.setInt("KEY_FRAME", i);
      s.commit();
    }
    EXPECT_TRUE(s.unsaved());
    ASSERT_EQ(shown.seen.size(), 1u) << warnings.str();
    EXPECT_NE(shown.seen[0].find(c.told), std::string::npos) << shown.seen[0];
    EXPECT_NE(warnings.str().find(c.told), std::string::npos) << warnings.str();
    c.unblock(b);
    // The pending changes land within a few frames once the block is gone.
    for (int i = 0; i < 40 && s.unsaved(); ++i) s.commit();
    EXPECT_FALSE(s.unsaved()) << s.lastFailure();
    ASSERT_EQ(shown.seen.size(), 2u);
    EXPECT_NE(shown.seen[1].find("saved again"), std::string::npos) << shown.seen[1];
  }
  const std::map<std::string, int> after = onDisk(b.path);
  EXPECT_EQ(after.at("KEY_T1OPEN"), 1);
  EXPECT_EQ(after.at("KEY_T2OPEN"), 1);
  EXPECT_EQ(after.at("KEY_FRAME"), 199);
  EXPECT_TRUE(nothingMovedAside(b.dir));
}

INSTANTIATE_TEST_SUITE_P(Store, BlockedSaveTest, ::testing::ValuesIn(kBlockedSaves),
                         [](const ::testing::TestParamInfo<BlockedSave>& info) {
                           return std::string(info.param.name);
                         });

// The console player sees the warning at once, and at the end that the
// progress is lost, with a failing exit status.
TEST(BlockedSaveConsole, AReadOnlySaveIsToldAtOnceAndAtTheEnd) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("fe_blocked_console_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  const std::string path = (dir / "save" / "progress.db").string();
  {
    std::ostringstream ignored;
    SqliteStore s(path, ignored);
    s.setInt("KEY_T1OPEN", 1);
  }
  {
    Mount readOnly;
    ASSERT_TRUE(readOnly.bind(path, true));
    const fe::test::ConsoleRun run = fe::test::runConsole(dir, "--data " FE_TEST_DATA_DIR " --store " + path,
                                                          "store set KEY_T2OPEN 1\nframes 2\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("warning: cannot save progress: the save file is read-only"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("error: the latest progress could not be saved"), std::string::npos) << run.err;
    EXPECT_EQ(onDisk(path), (std::map<std::string, int>{{"KEY_T1OPEN", 1}}));
  }
  // A session with nothing to save says nothing at its end.
  const fe::test::ConsoleRun run =
      fe::test::runConsole(dir, "--data " FE_TEST_DATA_DIR " --store " + path, "store get KEY_T1OPEN\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1\n");
  EXPECT_EQ(run.err, "");
  fs::remove_all(dir);
}

// The game's own files are the owner's only.
TEST(StoreFileMode, ANewSaveIsTheOwnersOnly) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("fe_mode_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ostringstream ignored;
    SqliteStore s((dir / "progress.db").string(), ignored);
    s.setInt("K", 1);
    s.commit();
  }
  EXPECT_EQ(fs::status(dir / "progress.db").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  fs::remove_all(dir);
}

}  // namespace
