// The key-value store kept in memory only (tests, the console without --store).
#pragma once

#include <map>
#include <string>

#include "platform/Services.h"

namespace fe {

class MemoryStore : public KeyValueStore {
 public:
  int32_t getInt(std::string_view key, int32_t defaultValue) const override {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
  }
  void setInt(std::string_view key, int32_t value) override {
    auto it = values_.find(key);
    if (it == values_.end())
      values_.emplace(std::string(key), value);
    else
      it->second = value;
  }
  void deleteAll() override { values_.clear(); }
  bool contains(std::string_view key) const override { return values_.find(key) != values_.end(); }
  std::size_t count() const override { return values_.size(); }
  const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace fe
