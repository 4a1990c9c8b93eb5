#include "explore/Delta.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// A delta is a sequence of steps, each: a count of bytes copied from the
// reference; then, unless the bytes are complete, a count of own bytes and
// those bytes, and how far the reference position moves beyond them
// (zigzag-coded, so that it may go back). Counts are 7-bit varints.
namespace fe::explore {
namespace {

// Where the bytes agree with the reference again after a difference, in this
// order: in place within kNear bytes, unless the copy before was short (a
// text of another length may have shifted what follows, and short runs of
// zeros then agree by chance); within kShifted bytes, shifted by up to kShift,
// on kSure agreeing bytes; in place within kFar bytes; else kGiveUp own bytes
// and a fresh look. Any choice decodes exactly; these keep deltas short.
constexpr std::size_t kNear = 64;
constexpr std::size_t kShifted = 8;
constexpr long kShift = 8;
constexpr std::size_t kFar = 512;
constexpr std::size_t kGiveUp = 64;
constexpr std::size_t kSure = 32;

void putCount(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

uint64_t getCount(const uint8_t*& p, const uint8_t* end) {
  uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (p == end) break;
    const uint8_t b = *p++;
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return v;
  }
  throw std::runtime_error("a delta ends in the middle of a count");
}

uint64_t load(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// How many leading bytes of a and b agree, of at most n.
std::size_t sameRun(const uint8_t* a, const uint8_t* b, std::size_t n) {
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8)
    if (const uint64_t x = load(a + k) ^ load(b + k))
      return k + static_cast<std::size_t>(__builtin_ctzll(x)) / 8;
  while (k < n && a[k] == b[k]) ++k;
  return k;
}

}  // namespace

std::vector<uint8_t> encodeDelta(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& bytes) {
  const uint8_t* in = bytes.data();
  const uint8_t* ref = reference.data();
  const std::size_t n = bytes.size(), m = reference.size();
  std::vector<uint8_t> out;
  out.reserve(256);
  std::size_t i = 0, j = 0;
  // Whether the bytes from `at` agree with the reference from refAt for
  // `length` bytes, or to the end of either.
  auto agrees = [&](std::size_t at, long refAt, std::size_t length) {
    if (refAt < 0 || static_cast<std::size_t>(refAt) >= m || at >= n) return false;
    const std::size_t most = std::min({length, n - at, m - static_cast<std::size_t>(refAt)});
    if (most >= 8 && load(in + at) != load(ref + refAt)) return false;  // the usual answer, quickly
    return sameRun(in + at, ref + refAt, most) == most;
  };
  std::size_t lastCopy = kSure;
  while (true) {
    const std::size_t copy = j < m ? sameRun(in + i, ref + j, std::min(n - i, m - j)) : 0;
    putCount(out, copy);
    lastCopy = copy;
    i += copy;
    j += copy;
    if (i == n) break;
    std::size_t own = 0;
    long shift = 0;
    auto tryAt = [&](std::size_t k, long s, std::size_t length) {
      if (!own && agrees(i + k, static_cast<long>(j + k) + s, length)) {
        own = k;
        shift = s;
      }
    };
    if (lastCopy >= kSure)
      for (std::size_t k = 1; k <= kNear; ++k) tryAt(k, 0, 8);
    for (std::size_t k = 1; k <= kShifted; ++k) {
      tryAt(k, 0, kSure);
      for (long d = 1; d <= kShift; ++d) {
        tryAt(k, d, kSure);
        tryAt(k, -d, kSure);
      }
    }
    for (std::size_t k = 1; k <= kFar; ++k) tryAt(k, 0, 8);
    if (!own) own = std::min(kGiveUp, n - i);
    putCount(out, own);
    out.insert(out.end(), in + i, in + i + own);
    i += own;
    putCount(out, (static_cast<uint64_t>(shift) << 1) ^ static_cast<uint64_t>(shift >> 63));
    const long next = static_cast<long>(j + own) + shift;
    j = static_cast<std::size_t>(std::clamp(next, 0L, static_cast<long>(m)));
  }
  return out;
}

std::vector<uint8_t> decodeDelta(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& delta,
                                 std::size_t size) {
  std::vector<uint8_t> out(size);
  const uint8_t* p = delta.data();
  const uint8_t* end = p + delta.size();
  const std::size_t m = reference.size();
  std::size_t i = 0, j = 0;
  auto fail = [] { throw std::runtime_error("a delta does not fit its reference"); };
  while (true) {
    const uint64_t copy = getCount(p, end);
    if (copy > size - i || copy > m - j) fail();
    if (copy) std::memcpy(out.data() + i, reference.data() + j, copy);
    i += copy;
    j += copy;
    if (i == size) break;
    const uint64_t own = getCount(p, end);
    if (own == 0 || own > size - i || own > static_cast<uint64_t>(end - p)) fail();
    std::memcpy(out.data() + i, p, own);
    p += own;
    i += own;
    const uint64_t zigzag = getCount(p, end);
    const long shift = static_cast<long>(zigzag >> 1) ^ -static_cast<long>(zigzag & 1);
    const long next = static_cast<long>(j + own) + shift;
    j = static_cast<std::size_t>(std::clamp(next, 0L, static_cast<long>(m)));
  }
  if (p != end) fail();
  return out;
}

}  // namespace fe::explore
