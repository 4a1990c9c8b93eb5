// What a controller's per-frame rules read when they last ran, kept byte for
// byte, so that a frame can prove the rules would redo exactly what they did
// and skip them.
//
// The inputs are regions of memory: a component's bytes whole (every number,
// handle and pointer it holds, so also the address and length of each array
// and text), then the contents of each array and text, then whatever else the
// rules read. Regions are compared in the order they were listed, so once a
// component's bytes are found equal, the arrays it holds are the same buffers
// of the same length, and their remembered addresses are safe to read.
// Memory outside a component (another controller) is safe to read only while
// its owner's object is watched and the engine's count of watched writes
// (compared before anything else) shows it was not destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fe {
class Component;
}

namespace game {

class RuleInputs {
 public:
  // True when something was remembered, no watched object was written or
  // destroyed since, and every region holds the remembered bytes.
  bool unchanged(uint64_t watchedWrites) const {
    if (!valid_ || watchedWrites != watchedWrites_) return false;
    const unsigned char* kept = kept_.data();
    for (const Region& r : regions_) {
      if (!same(r, kept)) return false;
      kept += r.size;
    }
    ++skips_;
    return true;
  }
  // How many times unchanged() found everything as remembered.
  uint64_t skips() const { return skips_; }

  // Remembering: start, list the regions, finish with the engine's count.
  void start() {
    regions_.clear();
    kept_.clear();
    valid_ = false;
  }
  void add(const void* at, std::size_t size) {
    if (size == 0) return;
    for (const Region& r : regions_)
      if (r.at == at && r.size == size) return;  // listed already
    regions_.push_back({at, size});
    const auto* b = static_cast<const unsigned char*>(at);
    kept_.insert(kept_.end(), b, b + size);
  }
  // The component's bytes, then the contents of its array and text fields.
  void addComponent(const fe::Component& c, std::size_t size);
  void finish(uint64_t watchedWrites) {
    watchedWrites_ = watchedWrites;
    valid_ = true;
  }

 private:
  struct Region {
    const void* at;
    std::size_t size;
  };
  // Most regions are single flags, handles or short arrays: a library call
  // per region would cost more than the comparison.
  static bool same(const Region& r, const unsigned char* kept) {
    switch (r.size) {
      case 4:
        return load<uint32_t>(r.at) == load<uint32_t>(kept);
      case 8:
        return load<uint64_t>(r.at) == load<uint64_t>(kept);
      case 16:
        return load<uint64_t>(r.at) == load<uint64_t>(kept) &&
               load<uint64_t>(static_cast<const unsigned char*>(r.at) + 8) == load<uint64_t>(kept + 8);
      default:
        return r.size >= 8 && r.size <= kInlineCompare ? sameWords(r.at, kept, r.size)
                                                       : std::memcmp(r.at, kept, r.size) == 0;
    }
  }
  static constexpr std::size_t kInlineCompare = 256;
  // Whole words, then the last bytes as the word that ends the region (the
  // caller passes regions of at least a word).
  static bool sameWords(const void* at, const unsigned char* kept, std::size_t size) {
    const auto* live = static_cast<const unsigned char*>(at);
    uint64_t diff = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) diff |= load<uint64_t>(live + i) ^ load<uint64_t>(kept + i);
    if (i < size) diff |= load<uint64_t>(live + size - 8) ^ load<uint64_t>(kept + size - 8);
    return diff == 0;
  }
  template <class T>
  static T load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  std::vector<Region> regions_;
  std::vector<unsigned char> kept_;
  uint64_t watchedWrites_ = 0;
  mutable uint64_t skips_ = 0;
  bool valid_ = false;
};

}  // namespace game
