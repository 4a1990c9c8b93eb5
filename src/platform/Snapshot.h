// Snapshots: the whole state of a running game, copied out of an engine and
// put back into one, so that the game goes on from there exactly as it would
// have gone on from the moment of the copy.
//
// A snapshot holds, for every object in scene order, whether it is shown, its
// position, size, clipping and image (sprite and colour); for every component
// every field of its table and the state it keeps outside the table
// (Component::saveUnlisted); the pending delayed calls with their due times
// and order; the clock (frame count, call sequence), a pending scene load and
// queued taps; and, when given, the entries of a memory store.
// What it does not hold never changes after a scene is built: names, parents,
// buttons and their bindings, and the scene assets (sprites and clips are
// referred to by address, so a snapshot is only put back into an engine
// built from the same scene library).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace fe {

class Engine;
class MemoryStore;

// Appends values to a byte string: they are gathered in a buffer of the
// thread's, kept at its largest size so that writing never clears memory it
// is about to overwrite, and finish() appends them to the string.
// Object handles are written as the object's position in scene order, so they
// mean the same in another engine.
class StateWriter {
 public:
  explicit StateWriter(std::vector<uint8_t>& out, const std::vector<int32_t>* positionOfSlot = nullptr);
  ~StateWriter();
  StateWriter(const StateWriter&) = delete;
  StateWriter& operator=(const StateWriter&) = delete;
  template <class T>
  void raw(const T& v) {
    bytes(&v, sizeof(T));
  }
  void bytes(const void* p, std::size_t n) {
    if (at_ + n > buffer_->size()) grow(at_ + n);
    if (n) std::memcpy(buffer_->data() + at_, p, n);
    at_ += n;
  }
  void text(std::string_view s) {
    raw(static_cast<uint32_t>(s.size()));
    bytes(s.data(), s.size());
  }
  void ref(const ObjectRef& r);
  // What was written so far (until the next write).
  const uint8_t* data() const { return buffer_->data(); }
  std::size_t size() const { return at_; }
  void finish() { out_.insert(out_.end(), buffer_->data(), buffer_->data() + at_); }

 private:
  void grow(std::size_t size);
  std::vector<uint8_t>& out_;
  std::vector<uint8_t>* buffer_;
  std::size_t at_ = 0;
  const std::vector<int32_t>* positionOfSlot_;
};

// Reads back what a StateWriter wrote; a read past the end throws.
class StateReader {
 public:
  StateReader(const std::vector<uint8_t>& in, const Engine* engine) : in_(in), engine_(engine) {}
  template <class T>
  T raw() {
    T v;
    need(sizeof(T));
    std::memcpy(&v, in_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return v;
  }
  std::string text() {
    const auto n = raw<uint32_t>();
    need(n);
    std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
    at_ += n;
    return s;
  }
  void bytes(void* p, std::size_t n) {
    need(n);
    if (n) std::memcpy(p, in_.data() + at_, n);
    at_ += n;
  }
  ObjectRef ref();
  bool atEnd() const { return at_ == in_.size(); }
  std::size_t at() const { return at_; }
  void seek(std::size_t at) { at_ = at; }

 private:
  void need(std::size_t n) const {
    if (at_ + n > in_.size()) endsEarly();
  }
  [[noreturn]] static void endsEarly();
  const std::vector<uint8_t>& in_;
  const Engine* engine_;
  std::size_t at_ = 0;
};

// Which parts of the state an identity leaves out (see stateIdentity).
struct IdentityFilter {
  // Objects, by position in scene order, whose own state is left out.
  std::vector<bool> skipObject;
  // Objects whose image (sprite and colour) alone is left out.
  std::vector<bool> skipImage;
  // Delayed calls left out, by name.
  bool (*skipCall)(const char* name) = nullptr;
  // Component fields left out, as fieldKey(object position, component index,
  // field index), sorted.
  std::vector<uint64_t> skipFields;
  static uint64_t fieldKey(std::size_t object, std::size_t component, std::size_t field) {
    return (static_cast<uint64_t>(object) << 32) | (static_cast<uint64_t>(component) << 16) | field;
  }
};

// Where, in bytes written of an engine's state, each object's part and each
// component's part (its fields and unlisted state) begin, in scene order,
// each list closed by where the parts end; and which parts were written
// whole (an identity's filter may leave things out).
struct StateMarks {
  std::vector<uint32_t> objects, components;
  std::vector<uint8_t> objectWhole, componentWhole;
  // Fresh (unique in the process) each time marks are written.
  uint64_t written = 0;
};

class Snapshot {
 public:
  // Copies the engine's state (and the store's entries when store is given).
  static Snapshot capture(const Engine& engine, const MemoryStore* store);
  // Puts the state back. An engine on another scene first loads the
  // snapshot's scene. False (and the engine in an unspecified state) when the
  // engine's objects are not those the snapshot was taken from.
  bool restore(Engine& engine, MemoryStore* store) const;

  // The snapshot as one byte string and back (for keeping many compactly).
  std::vector<uint8_t> toBytes() const;
  static Snapshot fromBytes(const std::vector<uint8_t>& bytes);

  const std::string& sceneName() const { return scene_; }
  int64_t frame() const { return frame_; }
  std::size_t bytes() const { return state_.size() + sizeof(*this); }
  friend bool operator==(const Snapshot& a, const Snapshot& b) {
    return a.scene_ == b.scene_ && a.layout_ == b.layout_ && a.frame_ == b.frame_ &&
           a.nextSequence_ == b.nextSequence_ && a.pendingLoad_ == b.pendingLoad_ && a.state_ == b.state_ &&
           a.hasStore_ == b.hasStore_ && a.store_ == b.store_;
  }

  // A canonical byte string of the state that decides how the game goes on
  // from now, for telling states apart: a snapshot's content without the clock
  // (the game reads no time; pending calls count by their delay from now),
  // call sequence numbers (only their order counts), store order (the store
  // is a map), and what the filter leaves out.
  static std::vector<uint8_t> identity(const Engine& engine, const MemoryStore* store,
                                       const IdentityFilter& filter);
  // The same into `bytes` (its old content dropped, its storage reused),
  // with the marks of its parts when asked for.
  static void identity(const Engine& engine, const MemoryStore* store, const IdentityFilter& filter,
                       std::vector<uint8_t>& bytes, StateMarks* marks = nullptr);

  // Putting one snapshot back again and again, cheaply. captureParts writes
  // the objects' and components' parts of the engine's state as a snapshot
  // holds them. restoreChanged is restore() for an engine on which this
  // snapshot was restored, its parts then captured as `base`, and which has
  // changed since only where `now` (the parts or an identity, written after
  // the last change) differs from base: it sets only the parts that differ or
  // that `now` does not hold whole, then the calls, taps, clock and store.
  // False, with nothing done, when base is not this snapshot's or the engine
  // not on its layout. base and its marks are taken as captureParts left
  // them: a base once found this snapshot's is not compared again.
  static void captureParts(const Engine& engine, std::vector<uint8_t>& bytes, StateMarks& marks);
  bool restoreChanged(Engine& engine, MemoryStore* store, const std::vector<uint8_t>& base,
                      const StateMarks& baseMarks, const std::vector<uint8_t>& now,
                      const StateMarks& nowMarks) const;

 private:
  static void writeState(const Engine& engine, StateWriter& out, const IdentityFilter* filter,
                         StateMarks* marks = nullptr);
  // Reads one object's or one component's part.
  static void readObject(StateReader& in, GameObject& o);
  static void readComponent(StateReader& in, Component& c);
  // The calls, taps, clock and store, read from where the parts end.
  void restoreRest(Engine& engine, MemoryStore* store, StateReader& in) const;

  std::string scene_;
  uint64_t layout_ = 0;
  int64_t frame_ = 0;
  uint64_t nextSequence_ = 0;
  std::string pendingLoad_;
  std::vector<uint8_t> state_;
  bool hasStore_ = false;
  std::vector<std::pair<std::string, int32_t>> store_;
  // The marks' `written` of the last base restoreChanged found to be this
  // snapshot's, so that the same base is compared only once.
  mutable uint64_t baseFound_ = 0;
};

// A hash of the engine's object layout: names, component types, kept flags.
uint64_t layoutOf(const Engine& engine);

}  // namespace fe
