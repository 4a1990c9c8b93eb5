// The key-value store of the web build, kept as one text in the browser's
// localStorage.
//
// The whole store is one JSON object of integers ({"KEY_T1OPEN": 1, ...})
// under one storage key. Values live in memory; commit() writes the object
// again only when something changed since the last write, so each write is
// the whole store at once. A storage that is missing, refuses to be read or
// refuses a write (full, or blocked by the browser's settings) never stops the
// game: it plays on from memory, one notice says so (on the log and to the
// player), and the changes stay pending: the next change, or every so many
// commits without one, tries to write again. Text under the key that is not such an object
// is copied to the key plus ".unreadable", with a line on the log, and the
// store starts empty.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/KeyTable.h"
#include "platform/Notices.h"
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
  void flush() override;
  bool unsaved() const override { return changed_ || failed_; }
  void setNoticeSink(NoticeSink* sink) override { notices_.setSink(sink); }
  uint64_t revision() const override { return revision_; }

  // Whether the storage holds every change made so far.
  bool saved() const { return !unsaved(); }

 private:
  void load();
  void complain(const std::string& why);

  TextStorage& storage_;
  NoticeRelay notices_;
  std::string key_;
  KeyTable values_;
  uint64_t revision_ = freshRevision();
  bool changed_ = false;  // since the last write
  bool failed_ = false;   // the last write was refused
  bool complained_ = false;
  int waitCommits_ = 0;  // after a refused write, commits before the next try
};

}  // namespace fe::web
