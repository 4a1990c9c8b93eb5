// Interfaces to the outside world. Game code sees only these; each backend
// (headless, SDL, web) provides its own implementation.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fe {

struct SoundClip;
class NoticeSink;

// Persistent 32-bit integers by string key.
// Contract: getInt returns defaultValue for an absent key; setInt with the value
// already held must neither write nor allocate; commit() makes every change
// since the last commit durable at once (all or nothing) and is called by the
// engine at the end of every frame.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual int32_t getInt(std::string_view key, int32_t defaultValue) const = 0;
  virtual void setInt(std::string_view key, int32_t value) = 0;
  virtual void deleteAll() = 0;
  virtual bool contains(std::string_view key) const = 0;
  virtual std::size_t count() const = 0;
  virtual void commit() {}
  // commit(), also at once after a failed one (which commit() may delay).
  virtual void flush() { commit(); }
  // True while some change is not durable yet: a commit could not write it
  // and the next commits try again.
  virtual bool unsaved() const { return false; }
  // Where the store tells the player that saving fails or a save was moved
  // aside; notices from before the call are handed over at once. May be null.
  virtual void setNoticeSink(NoticeSink*) {}

  // A number that names the store's contents: it changes whenever an entry is
  // added, changed or removed, and two stores (or one store at two moments)
  // with the same nonzero revision hold the same entries, also when one is a
  // copy of the other. A writer that remembers the revision after its writes
  // may skip writing the same values again while the revision stays. 0: the
  // store keeps no revision, and nothing may be skipped.
  virtual uint64_t revision() const { return 0; }

 protected:
  // A revision no store of this process has had before.
  static uint64_t freshRevision() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
};

// One-shot playback; several clips may sound at once.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual void playOneShot(const SoundClip& clip) = 0;
};

// Opens an address in the system browser (fire and forget). Backends that
// reach a real browser open only web addresses (isWebAddress): an address from
// scene data could otherwise name a local file or start another program.
class Browser {
 public:
  virtual ~Browser() = default;
  virtual void openUrl(std::string_view url) = 0;
};

// An http: or https: address ("//" and a host after the scheme, in any
// letter case) without spaces or control characters.
inline bool isWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] - 'A' + 'a') : url[i];
      if (c != scheme[i]) return false;
    }
    return true;
  };
  if (!startsWith("https://") && !startsWith("http://")) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

enum class AdKind { Banner, Interstitial };

// Advert service. Everything is fire and forget: no call reports a result and
// a failure never reaches the game. A banner is the adaptive full-width size at
// the top edge of the screen; requests are always empty.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void create(AdKind kind, std::string_view unitId) = 0;
  virtual void load(AdKind kind) = 0;
  virtual void show(AdKind kind) = 0;
  virtual void destroy(AdKind kind) = 0;
};

}  // namespace fe
