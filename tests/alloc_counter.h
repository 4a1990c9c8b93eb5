// Counts heap allocations between start and stop, for the checks that the
// per-frame path allocates nothing. One replacement of operator new serves the
// whole test binary.
#pragma once

#include <cstddef>

namespace fe::test {

void startCountingAllocations();
// Returns the allocations since the matching start.
std::size_t stopCountingAllocations();

}  // namespace fe::test
