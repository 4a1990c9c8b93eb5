// The explorer keeps waiting states as deltas from a reference snapshot:
// every delta must decode to exactly its bytes, whatever the reference, and
// the usual differences (a few words changed in place, a text grown or
// shrunk) must give short deltas.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "explore/Delta.h"

namespace fe::explore {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes that look like a snapshot: mostly zeros and small numbers, some
// pointer-like words.
Bytes stateLike(std::size_t n, unsigned seed) {
  // A fixed seed gives the same bytes on every run, so the length bounds below are checked against
  // unchanging data.
  std::mt19937 rng(seed);
  Bytes b(n);
  // The second draw happens only for about one byte in four and keeps its low eight bits; the
  // others stay zero.
  for (std::size_t i = 0; i < n; ++i) b[i] = rng() % 4 == 0 ? static_cast<uint8_t>(rng()) : 0;
  return b;
}

// XOR with a nonzero value makes every touched byte differ from before, and a second call on the
// same range undoes the first. A range running past the end is cut off there.
Bytes changed(Bytes b, std::size_t at, std::size_t count) {
  for (std::size_t i = at; i < at + count && i < b.size(); ++i) b[i] ^= 0x5a;
  return b;
}

// `at` may equal the size, which appends; anything larger is undefined behaviour.
Bytes inserted(Bytes b, std::size_t at, std::size_t count) {
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), count, 0x41);
  return b;
}

// Unlike changed, this does not clip: at + count must not exceed the size.
Bytes erased(Bytes b, std::size_t at, std::size_t count) {
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + count));
  return b;
}

TEST(Delta, DecodesToTheBytesAndStaysShortForCloseOnes) {
  const Bytes ref = stateLike(38000, 1);
  struct Case {
    const char* what;
    Bytes reference, bytes;
    std::size_t atMost;  // delta bytes; 0: no bound
  };
  const std::vector<Case> cases = {
      {"both empty", {}, {}, 0},
      {"empty reference", {}, stateLike(3000, 2), 0},
      {"empty bytes", ref, {}, 0},
      {"the reference itself", ref, ref, 8},
      {"one byte changed", ref, changed(ref, 20000, 1), 32},
      {"first and last bytes changed", ref, changed(changed(ref, 0, 1), ref.size() - 1, 1), 32},
      {"a word changed every 100 bytes", ref,
       [&] {
         Bytes b = ref;
         // For 38000 bytes this makes 380 separate edits of 4 bytes, so the bound of 3000 leaves
         // fewer than 8 delta bytes for each.
         for (std::size_t i = 0; i + 4 < b.size(); i += 100) b = changed(b, i, 4);
         return b;
       }(),
       3000},
      {"a text three bytes longer", ref, inserted(ref, 12000, 3), 32},
      {"a text five bytes shorter", ref, erased(ref, 12000, 5), 32},
      {"texts longer and shorter", ref, erased(inserted(ref, 9000, 7), 30000, 2), 64},
      {"a long run changed", ref, changed(ref, 5000, 2000), 2200},
      {"cut short", ref, Bytes(ref.begin(), ref.begin() + 1000), 16},
      {"run on past the reference", ref, inserted(ref, ref.size(), 500), 600},
      {"unrelated bytes", ref, stateLike(38000, 3), 0},
      {"shorter than a match", {1, 2, 3}, {1, 2, 4}, 0},
  };
  for (const Case& c : cases) {
    const Bytes delta = encodeDelta(c.reference, c.bytes);
    // The decoder is handed the expected size separately from the delta.
    EXPECT_EQ(decodeDelta(c.reference, delta, c.bytes.size()), c.bytes) << c.what;
    if (c.atMost) {
      EXPECT_LE(delta.size(), c.atMost) << c.what;
    }
  }
}

TEST(Delta, RandomEditsDecodeExactly) {
  std::mt19937 rng(7);
  const Bytes ref = stateLike(6000, 4);
  for (int round = 0; round < 300; ++round) {
    Bytes b = ref;
    // Zero to 11 edits pile up on one copy; with zero, the reference is encoded against itself.
    for (int edits = static_cast<int>(rng() % 12); edits-- > 0;) {
      // The + 1 lets `at` reach the size, so insertions at the very end are tried too.
      const std::size_t at = rng() % (b.size() + 1), count = rng() % 40;
      switch (rng() % 3) {
        case 0:
          b = changed(b, at, count);
          break;
        case 1:
          b = inserted(b, at, count);
          break;
        default:
          // The count is cut to what remains: with 6000 bytes, at 5990 and count 39, only 10 are
          // erased.
          b = erased(b, std::min(at, b.size()), std::min(count, b.size() - std::min(at, b.size())));
      }
    }
    EXPECT_EQ(decodeDelta(ref, encodeDelta(ref, b), b.size()), b) << "round " << round;
  }
}

TEST(Delta, ADeltaThatDoesNotFitIsRefused) {
  // The insertion makes `bytes` 4003 long.
  const Bytes ref = stateLike(4000, 5), bytes = changed(inserted(ref, 100, 3), 2000, 10);
  const Bytes delta = encodeDelta(ref, bytes);
  EXPECT_THROW(decodeDelta(ref, Bytes(delta.begin(), delta.end() - 1), bytes.size()), std::runtime_error);
  EXPECT_THROW(decodeDelta(Bytes(ref.begin(), ref.begin() + 50), delta, bytes.size()), std::runtime_error);
  // Asking for 4002 bytes must throw, not return a shortened result.
  EXPECT_THROW(decodeDelta(ref, delta, bytes.size() - 1), std::runtime_error);
  // The delta itself is intact here, so the refusal has to come from the surplus byte after it.
  Bytes longer = delta;
  longer.push_back(0);
  EXPECT_THROW(decodeDelta(ref, longer, bytes.size()), std::runtime_error);
}

}  // namespace
}  // namespace fe::explore
