// What a controller last wrote of its stored progress: the values and the
// store's revision right after the writes (0 before any write).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

template <std::size_t N>
struct WrittenProgress {
  uint64_t revision = 0;
  std::array<int32_t, N> values{};
};

}  // namespace game
