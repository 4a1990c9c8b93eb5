#include "store/SqliteStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fe {
namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

SqliteStore::SqliteStore(std::string path, std::ostream& warnings) : path_(std::move(path)) {
  if (!open(warnings)) {
    if (!open(warnings))
      throw std::runtime_error("cannot open the save file " + path_ + ": " +
                               (db_ ? sqlite3_errmsg(db_) : "out of memory"));
  }
}

SqliteStore::~SqliteStore() {
  if (db_) {
    commit();
    sqlite3_close(db_);
  }
}

// Opens the file and reads every entry. On a broken file, moves it aside and
// returns false so the caller retries with a fresh file.
bool SqliteStore::open(std::ostream& warnings) {
  values_.clear();
  dirty_.clear();
  isDirty_.clear();
  cleared_ = false;
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) {
    moveAside(warnings, "it is a folder");
    return false;
  }
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (!std::filesystem::exists(path_, ec)) throw std::runtime_error("cannot create the save file " + path_ + ": " + why);
    moveAside(warnings, why);
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // A journal keeps every commit all-or-nothing even when the process is killed.
  exec(db_, "PRAGMA journal_mode=WAL");
  exec(db_, "PRAGMA synchronous=NORMAL");
  if (!exec(db_, kSchema)) {
    moveAside(warnings, sqlite3_errmsg(db_));
    return false;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &st, nullptr) != SQLITE_OK) {
    moveAside(warnings, sqlite3_errmsg(db_));
    return false;
  }
  int rc;
  bool bad = false;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
      bad = true;
      continue;
    }
    const sqlite3_int64 v = sqlite3_column_int64(st, 1);
    if (v < INT32_MIN || v > INT32_MAX) {
      bad = true;
      continue;
    }
    values_.insert(reinterpret_cast<const char*>(k), static_cast<int32_t>(v));
    isDirty_.push_back(0);
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    moveAside(warnings, sqlite3_errmsg(db_));
    return false;
  }
  if (bad) warnings << "warning: " << path_ << ": entries that are not 32-bit integers were ignored\n";
  // Probe that the file can be written, so a read-only save fails now, loudly.
  if (!exec(db_, "BEGIN IMMEDIATE") || !exec(db_, "COMMIT")) {
    warnings << "warning: " << path_ << ": cannot be written (" << sqlite3_errmsg(db_)
             << "); progress will not be kept\n";
  }
  return true;
}

void SqliteStore::moveAside(std::ostream& warnings, const std::string& why) {
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  std::error_code ec;
  std::string target = path_ + ".broken";
  for (int n = 1; std::filesystem::exists(target, ec); ++n) target = path_ + ".broken" + std::to_string(n);
  std::filesystem::rename(path_, target, ec);
  if (ec) {
    warnings << "warning: " << path_ << " is not a valid save (" << why << ") and could not be moved aside: "
             << ec.message() << "\n";
    throw std::runtime_error("cannot use the save file " + path_);
  }
  for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(path_ + side, ec);
  movedAside_ = target;
  warnings << "warning: " << path_ << " is not a valid save (" << why << "); moved it to " << target
           << " and started a new game store\n";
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
  if (!isDirty_[i]) {
    isDirty_[i] = 1;
    dirty_.push_back(i);
  }
}

void SqliteStore::deleteAll() {
  values_.clear();
  dirty_.clear();
  isDirty_.clear();
  cleared_ = true;
}

bool SqliteStore::contains(std::string_view key) const { return values_.find(key) != KeyTable::kNone; }

std::size_t SqliteStore::count() const { return values_.size(); }

void SqliteStore::commit() {
  if (!db_ || (dirty_.empty() && !cleared_)) return;
  if (!exec(db_, "BEGIN IMMEDIATE")) return;
  bool ok = true;
  if (cleared_) ok = exec(db_, "DELETE FROM kv");
  sqlite3_stmt* st = nullptr;
  if (ok && !dirty_.empty()) {
    ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)", -1, &st, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
      const KeyTable::Entry& e = values_[*it];
      sqlite3_bind_text(st, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
      sqlite3_bind_int64(st, 2, e.value);
      ok = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  if (ok && exec(db_, "COMMIT")) {
    for (uint32_t i : dirty_) isDirty_[i] = 0;
    dirty_.clear();
    cleared_ = false;
  } else {
    exec(db_, "ROLLBACK");
  }
}

}  // namespace fe
