// Byte strings kept as their differences from a reference: runs copied from
// the reference and runs of their own bytes. The explorer keeps the states
// waiting to be expanded this way, against one snapshot of the same scene:
// states of one scene differ in a few hundred places, mostly in place, and
// shifted only where a text changed its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fe::explore {

// Any reference gives a delta that decodes to `bytes`; a close one gives a
// short delta.
std::vector<uint8_t> encodeDelta(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& bytes);

// The bytes (`size` of them) that encodeDelta was given with the same
// reference. Throws std::runtime_error when the delta does not fit them.
std::vector<uint8_t> decodeDelta(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& delta,
                                 std::size_t size);

}  // namespace fe::explore
