// The key-value store of the web build, kept as one text in the browser's
// localStorage.
//
// The whole store is one JSON object of integers ({"KEY_T1OPEN": 1, ...})
// under one storage key. Values live in memory; commit() writes the object
// again only when something changed since the last write, so each write is
// the whole store at once. A storage that is missing, refuses to be read or
// refuses a write (full, or blocked by the browser's settings) never stops the
// game: it plays on from memory, one line says so on the log, and the next
// change tries to write again. Text under the key that is not such an object
// is copied to the key plus ".unreadable", with a line on the log, and the
// store starts empty.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/KeyTable.h"
#include "platform/Services.h"

namespace fe::web {

// Named texts that live on after the program: the browser's localStorage.
class TextStorage {
 public:
  struct ReadResult {
    std::optional<std::string> text;  // none: nothing stored under the key
    std::string error;                // not empty: the storage cannot be read
  };
  virtual ~TextStorage() = default;
  virtual ReadResult read(const std::string& key) = 0;
  // Returns "" or why the storage refused the text.
  virtual std::string write(const std::string& key, const std::string& text) = 0;
};

class LocalStorageStore : public KeyValueStore {
 public:
  static constexpr const char* kDefaultKey = "festival-escape";

  // Reads the stored text at once; storage must outlive the store.
  LocalStorageStore(TextStorage& storage, std::ostream& log, std::string key = kDefaultKey);

  int32_t getInt(std::string_view key, int32_t defaultValue) const override;
  void setInt(std::string_view key, int32_t value) override;
  void deleteAll() override;
  bool contains(std::string_view key) const override;
  std::size_t count() const override;
  void commit() override;

  // Whether the storage holds every change made so far.
  bool saved() const { return !changed_ && !failed_; }

 private:
  void load();
  void complain(const std::string& why);

  TextStorage& storage_;
  std::ostream& log_;
  std::string key_;
  KeyTable values_;
  bool changed_ = false;  // since the last write
  bool failed_ = false;   // the last write was refused
  bool complained_ = false;
};

}  // namespace fe::web
