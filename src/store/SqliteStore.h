// The key-value store kept in an SQLite file.
//
// Values live in memory; setInt only marks what changed. commit() writes the
// changed entries in one transaction, so a process killed at any moment leaves
// the file as it was after some whole commit. A commit never waits: when the
// file is locked by another program, full, or cannot be written, the changes
// stay pending and later commits try again; the player is told once.
//
// The game's files carry its application id and schema version. On opening:
// - a file that is not an SQLite database, or a game store whose table is
//   damaged, is moved aside (its name plus a suffix) and the store starts empty;
// - another program's database (no game mark, other tables, a table of
//   progress without a unique key) is refused and left untouched;
// - a save locked by another program is waited for a short while, then
//   refused ("in use"); a valid save is never moved aside.
// Stores from before the mark (only a well-formed table of progress) are
// marked and used.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/KeyTable.h"
#include "platform/Notices.h"
#include "platform/Services.h"

struct sqlite3;

namespace fe {

// The file cannot be used and was left as it is; what() says why.
class StoreRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqliteStore : public KeyValueStore {
 public:
  static constexpr int32_t kApplicationId = 0x46455343;  // "FESC"
  static constexpr int32_t kSchemaVersion = 1;

  // Opens or creates the file (created 0600). Warnings and notices go to
  // warnings at once. Throws StoreRefused as described above, and
  // std::runtime_error when the file cannot be created at all.
  explicit SqliteStore(std::string path, std::ostream& warnings);
  ~SqliteStore() override;

  int32_t getInt(std::string_view key, int32_t defaultValue) const override;
  void setInt(std::string_view key, int32_t value) override;
  void deleteAll() override;
  bool contains(std::string_view key) const override;
  std::size_t count() const override;
  void commit() override;
  // At the end of a session a lock is waited for a moment.
  void flush() override;
  bool unsaved() const override { return !dirty_.empty() || cleared_; }
  void setNoticeSink(NoticeSink* sink) override { notices_.setSink(sink); }
  uint64_t revision() const override { return revision_; }

  // Where a broken file was moved, if one was.
  const std::string& movedAside() const { return movedAside_; }
  // Why the last commit failed ("" when it did not).
  const std::string& lastFailure() const { return failure_; }

 private:
  enum class Opened { Ready, Retry };
  Opened open();
  void moveAside(const std::string& why);
  int readValues();
  int write();
  void failed(int code);

  std::string path_;
  std::string movedAside_;
  NoticeRelay notices_;
  sqlite3* db_ = nullptr;
  KeyTable values_;
  std::vector<uint8_t> isDirty_;  // by entry index
  std::vector<uint32_t> dirty_;   // entry indices changed since the last commit
  bool cleared_ = false;
  bool needsMark_ = false;  // the table and mark are still to be written
  std::string failure_;
  int failedCommits_ = 0;  // in a row
  int lastCode_ = 0;
  int waitCommits_ = 0;  // commits to skip before the next try
  bool told_ = false;    // the player heard about the current failure
  uint64_t revision_ = freshRevision();
};

}  // namespace fe
