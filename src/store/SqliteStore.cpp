#include "store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

namespace fe {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// While opening, a save another program holds is waited for this long.
constexpr int kOpenWaitMs = 1000;
// A lock usually passes within moments: the player hears of it when it lasts
// this many commits (frames).
constexpr int kLockedCommitsBeforeNotice = 120;
// A full or read-only disk does not heal within a frame: after such a failure
// only every this many commits tries again.
constexpr int kRetryEvery = 30;

// What the player is told for a failed write, by SQLite's code (extended codes
// first, then primary ones).
struct Reason {
  int code;
  const char* text;
};
constexpr Reason kReasons[] = {
    {SQLITE_READONLY_DIRECTORY, "the save folder cannot be written"},
    {SQLITE_BUSY, "the save file is locked by another program"},
    {SQLITE_LOCKED, "the save file is locked by another program"},
    {SQLITE_READONLY, "the save file is read-only"},
    {SQLITE_FULL, "the disk is full"},
    {SQLITE_CANTOPEN, "the save folder cannot be written"},
    {SQLITE_PERM, "writing the save file is not permitted"},
    {SQLITE_IOERR, "the disk reports a write error"},
};

bool isLocked(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

int exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Runs sql and calls row for each result row; returns SQLITE_OK or the error.
int query(sqlite3* db, const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string text(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  return t ? reinterpret_cast<const char*>(t) : "";
}

bool sameWord(const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; }

// Why the table kv is not a table of progress ("" when it is): exactly the
// columns key TEXT and value INTEGER, and a unique key on key alone.
int kvProblem(sqlite3* db, std::string& problem) {
  int columns = 0;
  bool keyText = false, valueInteger = false;
  int rc = query(db, "PRAGMA table_info(kv)", [&](sqlite3_stmt* st) {
    ++columns;
    const std::string name = text(st, 1), type = text(st, 2);
    if (sameWord(name, "key")) keyText = sameWord(type, "TEXT");
    if (sameWord(name, "value")) valueInteger = sameWord(type, "INTEGER");
  });
  if (rc != SQLITE_OK) return rc;
  if (columns == 0) return problem = "it has no table of progress", SQLITE_OK;
  if (columns != 2 || !keyText || !valueInteger)
    return problem = "its table of progress has other columns", SQLITE_OK;
  std::vector<std::string> uniqueIndexes;
  rc = query(db, "PRAGMA index_list(kv)", [&](sqlite3_stmt* st) {
    if (sqlite3_column_int(st, 2) == 1 && sqlite3_column_int(st, 4) == 0)
      uniqueIndexes.push_back(text(st, 1));
  });
  if (rc != SQLITE_OK) return rc;
  for (const std::string& index : uniqueIndexes) {
    std::vector<std::string> on;
    char* sql = sqlite3_mprintf("PRAGMA index_info(%Q)", index.c_str());
    rc = query(db, sql, [&](sqlite3_stmt* st) { on.push_back(text(st, 2)); });
    sqlite3_free(sql);
    if (rc != SQLITE_OK) return rc;
    if (on.size() == 1 && sameWord(on[0], "key")) return SQLITE_OK;
  }
  problem = "its table of progress has no unique key";
  return SQLITE_OK;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, std::ostream& warnings)
    : path_(std::move(path)), notices_(warnings) {
  if (open() == Opened::Retry && open() == Opened::Retry)
    throw std::runtime_error("cannot open the save file " + path_ + ": " +
                             (db_ ? sqlite3_errmsg(db_) : "it keeps being unusable"));
}

SqliteStore::~SqliteStore() {
  if (db_) {
    flush();
    sqlite3_close(db_);
  }
}

// Opens the file, sorts it (ours, an empty or older store, broken, foreign,
// locked), reads every entry and tries a real write. Returns Retry after
// moving a broken file aside.
SqliteStore::Opened SqliteStore::open() {
  values_.clear();
  revision_ = freshRevision();
  dirty_.clear();
  isDirty_.clear();
  cleared_ = needsMark_ = false;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) {
    moveAside("it is a folder");
    return Opened::Retry;
  }
  const bool existed = std::filesystem::exists(path_, ec);
  if (!existed) {
    // The owner's only; SQLite gives its journal files the same mode.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
      throw std::runtime_error("cannot create the save file " + path_ + ": " + std::strerror(errno));
    if (fd >= 0) ::close(fd);
  }
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
    moveAside(why);
    return Opened::Retry;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kOpenWaitMs);
  // Until the file proves to be ours, closing must not fold another
  // program's write-ahead log into its database.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto readFailed = [&](int rc) {
    const std::string why = sqlite3_errmsg(db_);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) {
      moveAside(why);
      return Opened::Retry;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    if (isLocked(rc))
      throw StoreRefused(
          "the save file " + path_ +
          " is in use by another program (is another copy of the game running?); it was left as it is");
    throw StoreRefused("cannot read the save file " + path_ + ": " + why);
  };

  int32_t appId = 0, version = 0;
  std::vector<std::string> tables;
  auto readId = [&] {
    return query(db_, "PRAGMA application_id", [&](sqlite3_stmt* st) { appId = sqlite3_column_int(st, 0); });
  };
  int rc = readId();
  if ((rc & 0xff) == SQLITE_CANTOPEN) {
    // A save with a write-ahead log in a folder that cannot be written can
    // still be read through a read-only connection.
    sqlite3_close(db_);
    db_ = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kOpenWaitMs);
      rc = readId();
    }
  }
  if (rc == SQLITE_OK)
    rc = query(db_, "PRAGMA user_version", [&](sqlite3_stmt* st) { version = sqlite3_column_int(st, 0); });
  if (rc == SQLITE_OK)
    rc = query(db_,
               "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'",
               [&](sqlite3_stmt* st) { tables.push_back(text(st, 0)); });
  std::string problem;
  if (rc == SQLITE_OK && !tables.empty()) rc = kvProblem(db_, problem);
  if (rc != SQLITE_OK) return readFailed(rc);

  auto refuse = [&](const std::string& why) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreRefused(path_ + " is not a saved game of Festival Escape (" + why +
                       "); it was left untouched. Give another file");
  };
  if (appId == kApplicationId) {
    if (version > kSchemaVersion) {
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreRefused(path_ + " was saved by a newer version of the game; it was left untouched");
    }
    if (!problem.empty()) {
      moveAside(problem);
      return Opened::Retry;
    }
    needsMark_ = version != kSchemaVersion;
  } else if (appId != 0) {
    refuse("it belongs to another program");
  } else if (tables.empty()) {
    needsMark_ = true;  // a new file
  } else if (tables.size() == 1 && tables[0] == "kv" && problem.empty()) {
    needsMark_ = true;  // a save from before the game marked its files
  } else {
    refuse(problem.empty() || tables.size() > 1 || tables[0] != "kv" ? "it holds other tables" : problem);
  }

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (!tables.empty() && (rc = readValues()) != SQLITE_OK) return readFailed(rc);
  // A journal keeps every commit all-or-nothing even when the process is killed.
  exec(db_, "PRAGMA journal_mode=WAL");
  exec(db_, "PRAGMA synchronous=NORMAL");
  // A real write now, so a save that cannot be written is told at once.
  rc = write();
  sqlite3_busy_timeout(db_, 0);  // a frame never waits on the file
  if (rc != SQLITE_OK) failed(rc);
  return Opened::Ready;
}

int SqliteStore::readValues() {
  bool bad = false;
  const int rc = query(db_, "SELECT key, value FROM kv", [&](sqlite3_stmt* st) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    const sqlite3_int64 v = sqlite3_column_int64(st, 1);
    if (!k || sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) {
      bad = true;
      return;
    }
    values_.insert(reinterpret_cast<const char*>(k), static_cast<int32_t>(v));
    isDirty_.push_back(0);
  });
  if (rc == SQLITE_OK && bad) notices_.tell(path_ + ": entries that are not 32-bit integers were ignored");
  return rc;
}

void SqliteStore::moveAside(const std::string& why) {
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  std::error_code ec;
  std::string target = path_ + ".broken";
  for (int n = 1; std::filesystem::exists(target, ec); ++n) target = path_ + ".broken" + std::to_string(n);
  std::filesystem::rename(path_, target, ec);
  if (ec) {
    notices_.tell(path_ + " is not a valid save (" + why + ") and could not be moved aside: " + ec.message());
    throw std::runtime_error("cannot use the save file " + path_);
  }
  for (const char* side : {"-wal", "-shm", "-journal"}) std::filesystem::remove(path_ + side, ec);
  movedAside_ = target;
  notices_.tell(path_ + " is not a valid save (" + why + "); moved it to " + target +
                " and started a new game store");
}

// One transaction: the table and mark when still missing, the clear, the
// changed entries; with nothing to write, the version alone, which proves the
// file can be written. Returns SQLite's code.
int SqliteStore::write() {
  const bool probe = !unsaved() && !needsMark_;
  int rc = exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && needsMark_) {
    rc = exec(db_, kSchema);
    if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA application_id=" + std::to_string(kApplicationId));
  }
  if (rc == SQLITE_OK && (needsMark_ || probe))
    rc = exec(db_, "PRAGMA user_version=" + std::to_string(kSchemaVersion));
  if (rc == SQLITE_OK && cleared_) rc = exec(db_, "DELETE FROM kv");
  if (rc == SQLITE_OK && !dirty_.empty()) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)", -1, &st, nullptr);
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
      const KeyTable::Entry& e = values_[*it];
      sqlite3_bind_text(st, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
      sqlite3_bind_int64(st, 2, e.value);
      rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return rc;
  }
  for (uint32_t i : dirty_) isDirty_[i] = 0;
  dirty_.clear();
  cleared_ = needsMark_ = false;
  return SQLITE_OK;
}

void SqliteStore::failed(int rc) {
  ++failedCommits_;
  const bool locked = isLocked(rc);
  if (!locked) waitCommits_ = kRetryEvery - 1;
  lastCode_ = rc;
  // A file that can be written in a folder that cannot refuses its journal.
  if ((rc & 0xff) == SQLITE_READONLY && ::access(path_.c_str(), W_OK) == 0) rc = SQLITE_READONLY_DIRECTORY;
  failure_ = sqlite3_errstr(rc);
  for (const Reason& r : kReasons)
    if (r.code == rc || r.code == (rc & 0xff)) {
      failure_ = r.text;
      break;
    }
  if (told_ || (locked && failedCommits_ < kLockedCommitsBeforeNotice)) return;
  told_ = true;
  notices_.tell("cannot save progress: " + failure_ + " (" + path_ + "); the game keeps trying");
}

int32_t SqliteStore::getInt(std::string_view key, int32_t defaultValue) const {
  const uint32_t i = values_.find(key);
  return i == KeyTable::kNone ? defaultValue : values_[i].value;
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
  uint32_t i = values_.find(key);
  if (i == KeyTable::kNone) {
    i = values_.insert(key, value);
    isDirty_.push_back(0);
  } else if (values_[i].value == value) {
    return;
  }
  values_[i].value = value;
  revision_ = freshRevision();
  if (!isDirty_[i]) {
    isDirty_[i] = 1;
    dirty_.push_back(i);
  }
}

void SqliteStore::deleteAll() {
  if (values_.size() != 0) revision_ = freshRevision();
  values_.clear();
  dirty_.clear();
  isDirty_.clear();
  cleared_ = true;
}

bool SqliteStore::contains(std::string_view key) const { return values_.find(key) != KeyTable::kNone; }

std::size_t SqliteStore::count() const { return values_.size(); }

void SqliteStore::flush() {
  waitCommits_ = 0;
  if (db_) sqlite3_busy_timeout(db_, kOpenWaitMs);
  commit();
  if (db_) sqlite3_busy_timeout(db_, 0);
}

void SqliteStore::commit() {
  if (!db_ || (!unsaved() && !needsMark_)) return;
  if (waitCommits_ > 0) {
    --waitCommits_;
    return;
  }
  // A connection that found the file or folder read-only stays so: after such
  // a failure each try opens the file again.
  if (failedCommits_ > 0 && !isLocked(lastCode_)) {
    sqlite3* again = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &again, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_db_readonly(again, "main") == 0) {
      sqlite3_close(db_);
      db_ = again;
      sqlite3_extended_result_codes(db_, 1);
    } else {
      sqlite3_close(again);
    }
  }
  const int rc = write();
  if (rc != SQLITE_OK) return failed(rc);
  if (told_) notices_.tell("progress is being saved again (" + path_ + ")");
  told_ = false;
  failedCommits_ = 0;
  failure_.clear();
}

}  // namespace fe
