// The key-value store kept in an SQLite file.
//
// Values live in memory; setInt only marks what changed. commit() writes the
// changed entries in one transaction, so a process killed at any moment leaves
// the file as it was after some whole commit. A file that is not a valid store
// is moved aside (its name plus a suffix) with a warning on standard error, and
// the store starts empty.
#pragma once

#include <memory>
#include <ostream>
#include <vector>
#include <string>

#include "platform/KeyTable.h"
#include "platform/Services.h"

struct sqlite3;

namespace fe {

class SqliteStore : public KeyValueStore {
 public:
  // Opens or creates the file; never throws for a broken file (see above).
  // Throws std::runtime_error when the file cannot be created at all.
  explicit SqliteStore(std::string path, std::ostream& warnings);
  ~SqliteStore() override;

  int32_t getInt(std::string_view key, int32_t defaultValue) const override;
  void setInt(std::string_view key, int32_t value) override;
  void deleteAll() override;
  bool contains(std::string_view key) const override;
  std::size_t count() const override;
  void commit() override;

  // Where a broken file was moved, if one was.
  const std::string& movedAside() const { return movedAside_; }

 private:
  bool open(std::ostream& warnings);
  void moveAside(std::ostream& warnings, const std::string& why);

  std::string path_;
  std::string movedAside_;
  sqlite3* db_ = nullptr;
  KeyTable values_;
  std::vector<uint8_t> isDirty_;  // by entry index
  std::vector<uint32_t> dirty_;   // entry indices changed since the last commit
  bool cleared_ = false;
};

}  // namespace fe
