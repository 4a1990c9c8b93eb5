/*
 * Freezes an engine's state into flat bytes and puts it back, or reduces it to bytes that can be
 * compared. writeState lays down the objects, then their components; capture adds delayed calls
 * and queued taps, which restoreRest reads back, so writers and readers must keep the same order.
 * restore rewrites all objects and components, while restoreChanged uses the part offsets in
 * StateMarks to rewrite only those that differ. Handles are stored as object positions, but
 * sprites, clips, routines and call names as raw pointers, which ties the bytes to the running
 * process.
 */
#include "platform/Snapshot.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/FieldVisit.h"
#include "platform/MemoryStore.h"

namespace fe {
namespace {

// The buffers StateWriters gather their bytes in, one per writer alive at
// once on the thread (a writer may live while another writes).
struct WriterBuffers {
  // Held by pointer because a live writer keeps its vector's address, which must not move when a
  // nested writer makes this list grow.
  std::vector<std::unique_ptr<std::vector<uint8_t>>> buffers;
  // Buffers below this index belong to live writers. The count just goes down when one ends, so
  // writers on a thread must end in reverse order of creation.
  std::size_t inUse = 0;
};
thread_local WriterBuffers writerBuffers;

// Plain values only (numbers, pointers, small structs of them).
template <class T>
void writeVector(StateWriter& out, const std::vector<T>& v) {
  // The count goes first so that readVector can size its vector before copying.
  out.raw(static_cast<uint32_t>(v.size()));
  out.bytes(v.data(), v.size() * sizeof(T));
}

template <class T>
void readVector(StateReader& in, std::vector<T>& v) {
  v.resize(in.raw<uint32_t>());
  in.bytes(v.data(), v.size() * sizeof(T));
}

// A field's value as snapshots hold it: plain values as their bytes, texts
// and handles through the writer's own forms.
template <class T>
void writeValue(StateWriter& out, const T& v) {
  out.raw(v);
}
void writeValue(StateWriter& out, const std::string& v) { out.text(v); }
void writeValue(StateWriter& out, const std::optional<std::string>& v) {
  // The flag keeps an absent text apart from an empty one.
  out.raw(v.has_value());
  if (v) out.text(*v);
}
void writeValue(StateWriter& out, const ObjectRef& v) { out.ref(v); }
template <class T>
void writeValue(StateWriter& out, const std::vector<T>& v) {
  writeVector(out, v);
}
// A handle's own bytes hold a registry pointer, slot and generation, which need not match after a
// scene load, so positions are written instead. As a non-template, this overload wins over the
// vector template above.
void writeValue(StateWriter& out, const std::vector<ObjectRef>& v) {
  out.raw(static_cast<uint32_t>(v.size()));
  for (const ObjectRef& r : v) out.ref(r);
}

template <class T>
void readValue(StateReader& in, T& v) {
  v = in.raw<T>();
}
void readValue(StateReader& in, std::string& v) { v = in.text(); }
void readValue(StateReader& in, std::optional<std::string>& v) {
  if (in.raw<bool>()) v = in.text();
  else v.reset();
}
void readValue(StateReader& in, ObjectRef& v) { v = in.ref(); }
template <class T>
void readValue(StateReader& in, std::vector<T>& v) {
  readVector(in, v);
}
void readValue(StateReader& in, std::vector<ObjectRef>& v) {
  v.resize(in.raw<uint32_t>());
  for (ObjectRef& r : v) r = in.ref();
}

void writeField(StateWriter& out, Component& c, const FieldInfo& f) {
  visitField(f, c, [&](const auto& v) { writeValue(out, v); });
}

void readField(StateReader& in, Component& c, const FieldInfo& f) {
  visitField(f, c, [&](auto& v) { readValue(in, v); });
}

// Where a delayed call's target sits: object position and component index.
struct CallTarget {
  // -1 marks a target that was not found; restoreRest drops such a call.
  int32_t object = -1;
  int32_t component = -1;
};

CallTarget targetOf(const Engine::PendingCall& call, const std::vector<int32_t>& positionOfSlot) {
  const GameObject* owner = call.owner.get();
  if (!owner) return {};
  const uint32_t slot = owner->ref().index();
  CallTarget t;
  t.object = slot < positionOfSlot.size() ? positionOfSlot[slot] : -1;
  const auto& comps = owner->components();
  for (std::size_t k = 0; k < comps.size(); ++k)
    if (comps[k].get() == call.target) t.component = static_cast<int32_t>(k);
  return t;
}

// The positions of the store's entries in key order. The order found last is
// kept and checked: mostly the keys are those of the state before.
const std::vector<uint32_t>& keyOrder(const MemoryStore& store) {
  // One order per thread, shared by all stores, so the returned reference holds only until the
  // next call on this thread.
  thread_local std::vector<uint32_t> order;
  const auto& entries = store.entries();
  bool sorted = order.size() == entries.size();
  // order is a permutation of the positions (it was one for this count), so
  // strictly rising keys make it the key order.
  for (std::size_t i = 1; sorted && i < order.size(); ++i)
    sorted = entries[order[i - 1]].key < entries[order[i]].key;
  // For keys b, a, c the order is 1, 0, 2; it is reused while the keys read through it still rise,
  // whatever their values.
  if (!sorted) {
    order.resize(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return entries[a].key < entries[b].key; });
  }
  return order;
}

// memcmp for the short parts of objects and components, without a call.
bool sameBytes(const uint8_t* a, const uint8_t* b, std::size_t n) {
  std::size_t k = 0;
  // memcpy makes these loads valid at unaligned addresses; the loop below takes the last 0 to 7
  // bytes.
  for (; k + 8 <= n; k += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    if (x != y) return false;
  }
  for (; k < n; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// Calls change(n) for each part n that `now` does not hold whole or holds
// with other bytes than base. Parts are compared a group at a time (most
// groups are the same), and one by one only in a group that differs.
template <class Change>
void forEachChanged(const std::vector<uint32_t>& baseAt, const std::vector<uint32_t>& nowAt,
                    const std::vector<uint8_t>& whole, const uint8_t* base, const uint8_t* now,
                    Change change) {
  // Both offset lists hold one entry more than there are parts: part n runs from at[n] to at[n +
  // 1]. Forty comparable parts form the groups 0-15, 16-31 and 32-39.
  constexpr std::size_t kGroup = 16;
  const std::size_t count = whole.size();
  // A part whose length changed, such as an object that gained an image, counts as changed without
  // a look at its bytes.
  auto comparable = [&](std::size_t n) {
    return whole[n] && nowAt[n + 1] - nowAt[n] == baseAt[n + 1] - baseAt[n];
  };
  // One memcmp covers the span because each part in a group has the same length on both sides, so
  // the parts line up even when the two starts differ.
  auto sameSpan = [&](std::size_t from, std::size_t to) {
    return std::memcmp(base + baseAt[from], now + nowAt[from], baseAt[to] - baseAt[from]) == 0;
  };
  for (std::size_t n = 0; n < count;) {
    std::size_t end = n;
    while (end < count && end - n < kGroup && comparable(end)) ++end;
    // Part n itself is not comparable: it is reported alone and the next group starts behind it.
    if (end == n) {
      change(n++);
      continue;
    }
    if (!sameSpan(n, end))
      for (std::size_t k = n; k < end; ++k)
        if (!sameBytes(base + baseAt[k], now + nowAt[k], baseAt[k + 1] - baseAt[k])) change(k);
    n = end;
  }
}

// Refilled by each restoreChanged call that gets that far; kept between calls to reuse its memory.
thread_local std::vector<Component*> componentScratch;

}  // namespace

StateWriter::StateWriter(std::vector<uint8_t>& out, const std::vector<int32_t>* positionOfSlot)
    : out_(out), positionOfSlot_(positionOfSlot) {
  WriterBuffers& pool = writerBuffers;
  if (pool.inUse == pool.buffers.size()) pool.buffers.push_back(std::make_unique<std::vector<uint8_t>>());
  buffer_ = pool.buffers[pool.inUse++].get();
}

StateWriter::~StateWriter() { --writerBuffers.inUse; }

// At least doubling keeps copying rare over many writes, and the 4096 extra bytes serve a small
// buffer: an empty one asked for 10 becomes 4106.
void StateWriter::grow(std::size_t size) { buffer_->resize(std::max(2 * buffer_->size(), size + 4096)); }

void StateWriter::ref(const ObjectRef& r) {
  // Stays -1 for an empty handle, a destroyed object or a writer without a position table;
  // StateReader::ref turns that back into an empty handle.
  int32_t position = -1;
  // A handle that resolves names its object's slot.
  if (r.get() && positionOfSlot_ && r.index() < positionOfSlot_->size())
    position = (*positionOfSlot_)[r.index()];
  raw(position);
}

// Needs the reader's engine, so it must not be called on the reader in fromBytes, which has none.
ObjectRef StateReader::ref() {
  const auto position = raw<int32_t>();
  const auto& refs = engine_->refOfPosition();
  if (position < 0 || static_cast<std::size_t>(position) >= refs.size()) return {};
  return refs[static_cast<std::size_t>(position)];
}

void StateReader::endsEarly() { throw std::runtime_error("snapshot: state ends early"); }

uint64_t layoutOf(const Engine& engine) {
  // The layout changes only with a scene load.
  struct Cached {
    uint64_t serial = 0, loads = 0, layout = 0;
  };
  thread_local Cached cached;
  // There is one cached entry per thread, so alternating between two engines computes the hash
  // anew each time.
  if (cached.serial == engine.serial() && cached.loads == engine.sceneLoads()) return cached.layout;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::string_view s) {
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Closes each text with an extra byte, so that the names "ab", "c" and "a", "bc" do not feed
    // the hash the same bytes.
    h = (h ^ 0xff) * 1099511628211ull;
  };
  mix(engine.sceneName());
  // Names, kept flags, component types and their order all count, since the state bytes carry no
  // names and are matched to objects by position alone.
  for (const auto& o : engine.objects()) {
    mix(o->name());
    mix(o->keptAcrossLoads() ? "k" : "-");
    for (const auto& c : o->components()) mix(c->componentType().name);
  }
  cached = {engine.serial(), engine.sceneLoads(), h};
  return h;
}

void Snapshot::writeState(const Engine& engine, StateWriter& out, const IdentityFilter* filter,
                          StateMarks* marks) {
  const auto& objects = engine.objects();
  if (marks) {
    static std::atomic<uint64_t> writtenMarks{0};
    // A fresh number for each marked state, also across threads, by which restoreChanged
    // recognises a base it has already checked.
    marks->written = ++writtenMarks;
    marks->objects.clear();
    marks->components.clear();
    marks->objectWhole.clear();
    marks->componentWhole.clear();
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the skip test: a skipped object becomes an empty part, and the list keeps one
    // entry per object plus the end added after the loop.
    if (marks) marks->objects.push_back(static_cast<uint32_t>(out.size()));
    if (filter && i < filter->skipObject.size() && filter->skipObject[i]) {
      if (marks) marks->objectWhole.push_back(false);
      continue;
    }
    // Const picks the const image(), so capturing does not count as a write to a watched object.
    const GameObject& o = *objects[i];
    out.raw(o.activeSelf());
    out.raw(o.localPosition());
    out.raw(o.size());
    out.raw(o.clipsChildren());
    const Image* image = o.image();
    out.raw(image != nullptr);
    const bool skipImage = image && filter && i < filter->skipImage.size() && filter->skipImage[i];
    if (image && !skipImage) {
      out.raw(image->sprite);
      out.raw(image->color);
    }
    // A part lacking its image bytes cannot prove the object unchanged, so it is marked as not
    // whole and restoreChanged rewrites it.
    if (marks) marks->objectWhole.push_back(!skipImage);
  }
  if (marks) marks->objects.push_back(static_cast<uint32_t>(out.size()));
  // Field keys rise in the order fields are written: one pass over the
  // sorted keys finds the skipped ones.
  const uint64_t* skip = filter ? filter->skipFields.data() : nullptr;
  const uint64_t* skipEnd = filter ? skip + filter->skipFields.size() : nullptr;
  // This must follow scene order: it makes the field keys rise, and restore reads components back
  // in that order.
  for (const GameObject* o : engine.withComponents_) {
    const std::size_t i = static_cast<std::size_t>(engine.positionOfSlot()[o->ref().index()]);
    const auto& comps = o->components();
    for (std::size_t k = 0; k < comps.size(); ++k) {
      if (marks) marks->components.push_back(static_cast<uint32_t>(out.size()));
      bool whole = true;
      Component& c = *comps[k];
      const auto& fields = c.componentType().fields;
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (skip != skipEnd) {
          // Keys that match no field are passed over here, so they do not block later ones.
          const uint64_t key = IdentityFilter::fieldKey(i, k, f);
          while (skip != skipEnd && *skip < key) ++skip;
          if (skip != skipEnd && *skip == key) {
            whole = false;
            continue;
          }
        }
        writeField(out, c, fields[f]);
      }
      // Written even when fields were skipped. loadUnlisted must read back exactly as much, or
      // everything behind it shifts.
      c.saveUnlisted(out);
      if (marks) marks->componentWhole.push_back(whole);
    }
  }
  if (marks) marks->components.push_back(static_cast<uint32_t>(out.size()));
}

void Snapshot::captureParts(const Engine& engine, std::vector<uint8_t>& bytes, StateMarks& marks) {
  bytes.clear();
  StateWriter out(bytes, &engine.positionOfSlot());
  // Without a filter each part is whole, and the bytes equal the opening of what capture stores
  // for the same state, as restoreChanged requires of its base.
  writeState(engine, out, nullptr, &marks);
  out.finish();
}

void Snapshot::readObject(StateReader& in, GameObject& o) {
  o.setActive(in.raw<bool>());
  o.setLocalPosition(in.raw<Vec3>());
  o.setSize(in.raw<Vec2>());
  o.setClipsChildren(in.raw<bool>());
  if (in.raw<bool>()) {
    Image image;
    image.sprite = in.raw<const Sprite*>();
    image.color = in.raw<Color>();
    o.setImage(image);
  }
}

void Snapshot::readComponent(StateReader& in, Component& c) {
  for (const FieldInfo& f : c.componentType().fields) readField(in, c, f);
  c.loadUnlisted(in);
}

Snapshot Snapshot::capture(const Engine& engine, const MemoryStore* store) {
  Snapshot s;
  s.scene_ = engine.sceneName_;
  s.layout_ = layoutOf(engine);
  s.frame_ = engine.frame_;
  s.nextSequence_ = engine.nextSequence_;
  s.pendingLoad_ = engine.pendingLoad_;
  StateWriter out(s.state_, &engine.positionOfSlot());
  writeState(engine, out, nullptr);
  out.raw(static_cast<uint32_t>(engine.pending_.size()));
  for (const Engine::PendingCall& call : engine.pending_) {
    out.raw(targetOf(call, engine.positionOfSlot()));
    out.raw(call.routine);
    out.raw(call.argument);
    out.raw(call.due);
    out.raw(call.sequence);
    out.raw(call.name);
  }
  writeVector(out, engine.queuedTaps_);
  out.finish();
  if (store) {
    s.hasStore_ = true;
    s.store_.reserve(store->entries().size());
    for (const auto& e : store->entries()) s.store_.emplace_back(e.key, e.value);
  }
  return s;
}

bool Snapshot::restore(Engine& engine, MemoryStore* store) const {
  // A load is tried only when the scene or layout differs, and the layout is checked again after
  // it. When this returns false, the load may already have happened.
  if (engine.sceneName_ != scene_ || layoutOf(engine) != layout_) {
    if (!engine.loadSceneNow(scene_) || layoutOf(engine) != layout_) return false;
  }
  // readField writes straight to the fields' addresses, past any setter, so the engine is told
  // here.
  engine.noteFieldWrites();
  StateReader in(state_, &engine);
  for (const auto& o : engine.objects_) readObject(in, *o);
  for (const auto& o : engine.objects_)
    for (const auto& c : o->components()) readComponent(in, *c);
  restoreRest(engine, store, in);
  return true;
}

bool Snapshot::restoreChanged(Engine& engine, MemoryStore* store, const std::vector<uint8_t>& base,
                              const StateMarks& baseMarks, const std::vector<uint8_t>& now,
                              const StateMarks& nowMarks) const {
  // Unlike restore, this loads no scene. Each return of false comes before the first object is
  // rewritten, so restore can still be tried.
  if (engine.sceneName_ != scene_ || layoutOf(engine) != layout_) return false;
  // The parts open the snapshot's state, so base is this snapshot's when it
  // is that opening.
  if (baseMarks.written != baseFound_) {
    // The full comparison runs once and is then remembered by the marks' number, so base must not
    // be altered while its marks keep that number.
    if (base.size() > state_.size() || std::memcmp(base.data(), state_.data(), base.size()) != 0)
      return false;
    baseFound_ = baseMarks.written;
  }
  engine.noteFieldWrites();
  const auto& objects = engine.objects_;
  // Components in scene order, without a visit to every object.
  std::vector<Component*>& components = componentScratch;
  components.clear();
  // The same walk as in writeState, so component n here is part n in the marks.
  for (const GameObject* o : engine.withComponents_)
    for (const auto& c : o->components()) components.push_back(c.get());
  const std::size_t componentCount = components.size();
  auto fits = [](const StateMarks& m, std::size_t objectCount, std::size_t componentCount) {
    return m.objects.size() == objectCount + 1 && m.objectWhole.size() == objectCount &&
           m.components.size() == componentCount + 1 && m.componentWhole.size() == componentCount;
  };
  // base must end with its last component, but now may run on, as the bytes from identity() do
  // with calls, taps and store behind the parts.
  if (!fits(baseMarks, objects.size(), componentCount) || !fits(nowMarks, objects.size(), componentCount) ||
      baseMarks.components.back() != base.size() || nowMarks.components.back() > now.size())
    return false;
  StateReader in(state_, &engine);
  forEachChanged(baseMarks.objects, nowMarks.objects, nowMarks.objectWhole, base.data(), now.data(),
                 [&](std::size_t i) {
                   // Offsets in base are also offsets in state_, because base is its opening. If
                   // only object 3 has moved, the reader jumps to its part and no other object is
                   // rewritten.
                   in.seek(baseMarks.objects[i]);
                   readObject(in, *objects[i]);
                 });
  forEachChanged(baseMarks.components, nowMarks.components, nowMarks.componentWhole, base.data(), now.data(),
                 [&](std::size_t n) {
                   in.seek(baseMarks.components[n]);
                   readComponent(in, *components[n]);
                 });
  // Calls and taps begin right behind the parts; they are not compared but restored in full.
  in.seek(base.size());
  restoreRest(engine, store, in);
  return true;
}

void Snapshot::restoreRest(Engine& engine, MemoryStore* store, StateReader& in) const {
  engine.pending_.clear();
  const auto calls = in.raw<uint32_t>();
  for (uint32_t i = 0; i < calls; ++i) {
    // All six values are read even for a call that is then dropped, or the next call would be read
    // from the wrong place.
    const auto t = in.raw<CallTarget>();
    Engine::PendingCall call{};
    call.routine = in.raw<void (*)(Component&, int32_t)>();
    call.argument = in.raw<int32_t>();
    call.due = in.raw<double>();
    call.sequence = in.raw<uint64_t>();
    call.name = in.raw<const char*>();
    if (t.object < 0 || t.component < 0) continue;  // its object was gone already: it would not run
    // The position fits because the callers checked the layout: the same objects with the same
    // component types in the same order.
    GameObject& owner = *engine.objects_[static_cast<std::size_t>(t.object)];
    call.owner = owner.ref();
    call.target = owner.components()[static_cast<std::size_t>(t.component)].get();
    engine.pending_.push_back(call);
  }
  readVector(in, engine.queuedTaps_);
  // Catches a reader that took less than was written, such as a loadUnlisted out of step with its
  // saveUnlisted.
  if (!in.atEnd()) throw std::runtime_error("snapshot: state longer than the engine's");
  engine.frame_ = frame_;
  engine.nextSequence_ = nextSequence_;
  engine.pendingLoad_ = pendingLoad_;
  // A snapshot taken without a store leaves the given one as it is.
  if (store && hasStore_) store->assign(store_);
}

std::vector<uint8_t> Snapshot::toBytes() const {
  std::vector<uint8_t> bytes;
  // An estimate that spares regrowth: 1000 bytes of state and 10 entries reserve 1768 bytes.
  bytes.reserve(state_.size() + 64 * store_.size() + 128);
  StateWriter out(bytes);
  out.text(scene_);
  out.raw(layout_);
  out.raw(frame_);
  out.raw(nextSequence_);
  out.text(pendingLoad_);
  out.text(std::string_view(reinterpret_cast<const char*>(state_.data()), state_.size()));
  out.raw(hasStore_);
  out.raw(static_cast<uint32_t>(store_.size()));
  for (const auto& [key, value] : store_) {
    out.text(key);
    out.raw(value);
  }
  out.finish();
  return bytes;
}

Snapshot Snapshot::fromBytes(const std::vector<uint8_t>& bytes) {
  StateReader in(bytes, nullptr);
  Snapshot s;
  // The bytes hold no tags, so these reads must follow the order of toBytes exactly.
  s.scene_ = in.text();
  s.layout_ = in.raw<uint64_t>();
  s.frame_ = in.raw<int64_t>();
  s.nextSequence_ = in.raw<uint64_t>();
  s.pendingLoad_ = in.text();
  const std::string state = in.text();
  s.state_.assign(state.begin(), state.end());
  s.hasStore_ = in.raw<bool>();
  s.store_.resize(in.raw<uint32_t>());
  for (auto& [key, value] : s.store_) {
    key = in.text();
    value = in.raw<int32_t>();
  }
  if (!in.atEnd()) throw std::runtime_error("snapshot: bytes run on past the end");
  return s;
}

std::vector<uint8_t> Snapshot::identity(const Engine& engine, const MemoryStore* store,
                                        const IdentityFilter& filter) {
  std::vector<uint8_t> bytes;
  identity(engine, store, filter, bytes);
  return bytes;
}

// Leaves out the frame and the calls' sequence numbers and writes delays instead of due times, so
// that the same situation reached at another time can give equal bytes.
void Snapshot::identity(const Engine& engine, const MemoryStore* store, const IdentityFilter& filter,
                        std::vector<uint8_t>& bytes, StateMarks* marks) {
  bytes.clear();
  const std::vector<int32_t>& positions = engine.positionOfSlot();
  StateWriter out(bytes, &positions);
  out.text(engine.sceneName());
  out.raw(layoutOf(engine));
  out.text(engine.pendingLoad_);
  writeState(engine, out, &filter, marks);
  // Calls still to run, in the order they will run, with their delay from now.
  thread_local std::vector<const Engine::PendingCall*> calls;
  calls.clear();
  for (const Engine::PendingCall& call : engine.pending_)
    if (!(filter.skipCall && filter.skipCall(call.name))) calls.push_back(&call);
  // Sequence breaks ties between calls due together, so the order within pending_ does not show in
  // the bytes.
  std::sort(calls.begin(), calls.end(), [](const auto* a, const auto* b) {
    return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
  });
  out.raw(static_cast<uint32_t>(calls.size()));
  for (const Engine::PendingCall* call : calls) {
    out.raw(targetOf(*call, positions));
    out.raw(call->routine);
    out.raw(call->argument);
    // Whole steps from now: with a step of 0.02, a call due at 1.10 gives 5 at time 1.00. The
    // added 0.5 absorbs rounding errors, turning 4.9999 into 5 rather than 4.
    out.raw(static_cast<int64_t>((call->due - engine.time()) / engine.step() + 0.5));
  }
  writeVector(out, engine.queuedTaps_);
  if (store) {
    const auto& entries = store->entries();
    out.raw(static_cast<uint32_t>(entries.size()));
    // Key order makes two stores with the same entries give the same bytes, whatever order the
    // keys were added in.
    for (uint32_t i : keyOrder(*store)) {
      out.text(entries[i].key);
      out.raw(entries[i].value);
    }
  }
  out.finish();
}

}  // namespace fe
