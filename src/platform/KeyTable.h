// The entries of a key-value store, tuned for the game's pattern: the same
// constant keys set every frame. A small cache keyed by the address of the
// key's characters finds an entry without hashing or comparing whole maps;
// every hit is still verified against the key's text, so a reused address
// with other text only costs a slower lookup.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fe {

class KeyTable {
 public:
  struct Entry {
    std::string key;
    int32_t value;
  };
  static constexpr uint32_t kNone = UINT32_MAX;

  KeyTable() { clearCache(); }

  // Index of the entry for key, or kNone.
  uint32_t find(std::string_view key) const {
    const std::size_t home = slotOf(key.data());
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
      const CacheSlot& slot = cache_[(home + probe) % kCacheSize];
      if (slot.data == key.data() && slot.size == key.size() && slot.index < entries_.size() &&
          sameText(entries_[slot.index].key, key))
        return slot.index;
    }
    auto it = byName_.find(key);
    if (it == byName_.end()) return kNone;
    // Remember the address in a free slot near its home, else in the home.
    std::size_t at = home;
    for (std::size_t probe = 0; probe < kProbes; ++probe)
      if (!cache_[(home + probe) % kCacheSize].data) {
        at = (home + probe) % kCacheSize;
        break;
      }
    cache_[at] = {key.data(), key.size(), it->second};
    return it->second;
  }

  // Index of the entry for key, created with value when absent.
  uint32_t insert(std::string_view key, int32_t value) {
    uint32_t i = find(key);
    if (i != kNone) return i;
    i = static_cast<uint32_t>(entries_.size());
    entries_.push_back({std::string(key), value});
    byName_.emplace(entries_.back().key, i);
    return i;
  }

  void clear() {
    entries_.clear();
    byName_.clear();
    clearCache();
  }

  Entry& operator[](uint32_t i) { return entries_[i]; }
  const Entry& operator[](uint32_t i) const { return entries_[i]; }
  std::size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  struct CacheSlot {
    const char* data;
    std::size_t size;
    uint32_t index;
  };
  static constexpr std::size_t kCacheSize = 1024;
  static constexpr std::size_t kProbes = 4;
  static bool sameText(const std::string& stored, std::string_view key) {
    return std::memcmp(stored.data(), key.data(), key.size()) == 0;
  }
  static std::size_t slotOf(const char* p) {
    return (reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull >> 40) % kCacheSize;
  }
  void clearCache() {
    for (CacheSlot& s : cache_) s = {nullptr, 0, kNone};
  }

  std::vector<Entry> entries_;
  std::map<std::string, uint32_t, std::less<>> byName_;
  mutable CacheSlot cache_[kCacheSize];
};

}  // namespace fe
