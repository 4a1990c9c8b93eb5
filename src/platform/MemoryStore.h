// The key-value store kept in memory only (tests, the console without --store).
#pragma once

#include <map>

#include "platform/KeyTable.h"
#include "platform/Services.h"

namespace fe {

class MemoryStore : public KeyValueStore {
 public:
  int32_t getInt(std::string_view key, int32_t defaultValue) const override {
    const uint32_t i = table_.find(key);
    return i == KeyTable::kNone ? defaultValue : table_[i].value;
  }
  void setInt(std::string_view key, int32_t value) override {
    const uint32_t i = table_.find(key);
    if (i != KeyTable::kNone && table_[i].value == value) return;
    if (i == KeyTable::kNone)
      table_.insert(key, value);
    else
      table_[i].value = value;
    revision_ = freshRevision();
  }
  void deleteAll() override {
    const bool hadEntries = table_.size() != 0;
    table_.clear();
    if (hadEntries) revision_ = freshRevision();
  }
  // Holds exactly these entries afterwards, in this order when the keys
  // change (a snapshot's store put back). Usually the keys are those held
  // already, in the same order: then only values are compared and set.
  template <class Entries>
  void assign(const Entries& entries) {
    bool sameKeys = table_.size() == entries.size();
    for (std::size_t i = 0; sameKeys && i < entries.size(); ++i)
      sameKeys = table_[static_cast<uint32_t>(i)].key == entries[i].first;
    if (!sameKeys) {
      deleteAll();
      for (const auto& [key, value] : entries) setInt(key, value);
      return;
    }
    bool changed = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      int32_t& held = table_[static_cast<uint32_t>(i)].value;
      if (held != entries[i].second) {
        held = entries[i].second;
        changed = true;
      }
    }
    if (changed) revision_ = freshRevision();
  }
  bool contains(std::string_view key) const override { return table_.find(key) != KeyTable::kNone; }
  std::size_t count() const override { return table_.size(); }
  uint64_t revision() const override { return revision_; }
  const std::vector<KeyTable::Entry>& entries() const { return table_.entries(); }
  // A sorted copy of every entry, for tests and tools.
  std::map<std::string, int32_t, std::less<>> values() const {
    std::map<std::string, int32_t, std::less<>> out;
    for (const auto& e : table_.entries()) out.emplace(e.key, e.value);
    return out;
  }

 private:
  KeyTable table_;
  uint64_t revision_ = freshRevision();
};

}  // namespace fe
