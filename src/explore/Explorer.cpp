#include "explore/Explorer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "explore/Delta.h"
#include "explore/GameRules.h"
#include "game/ItemManager.h"
#include "headless/Console.h"
#include "headless/HeadlessGame.h"
#include "platform/MemoryStore.h"
#include "platform/Snapshot.h"

namespace fe::explore {
namespace {

// Longest wait for a tap's sequences to end: a minute of game time.
constexpr int kSettleLimit = 3600;
constexpr uint32_t kNone = UINT32_MAX;
constexpr uint32_t kUnknown = UINT32_MAX - 1;  // a state left unexplored by --max-states
// One in this many outcomes derived for a class's other members is also made
// for real and compared.
constexpr uint64_t kCheckOneIn = 16;

struct Hash128 {
  uint64_t a = 0, b = 0;
  friend bool operator==(const Hash128&, const Hash128&) = default;
};
struct HashOf {
  std::size_t operator()(const Hash128& h) const { return static_cast<std::size_t>(h.a); }
};

uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
uint64_t fmix(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdull;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ull;
  return k ^ (k >> 33);
}

// Two independent 64-bit hashes of the bytes; a merge of two different
// states would need both to collide. Each hash keeps four lanes over 32-byte
// stripes, so that the multiplications of a stripe do not wait on one
// another: a lane adds the product of its keyed word's halves, its neighbour
// the word itself (so no word is lost to a zero product), and every 512
// bytes the lanes are scrambled.
Hash128 hashBytes(const uint8_t* p, std::size_t n) {
  constexpr uint64_t kA0 = 0xbe4ba423396cfeb8ull, kA1 = 0x1cad21f72c81017cull, kA2 = 0xdb979083e96dd4deull,
                     kA3 = 0x1f67b3b7a4a44072ull;
  constexpr uint64_t kB0 = 0x78e5c0cc4ee679cbull, kB1 = 0x2172ffcc7dd05a82ull, kB2 = 0x8e2443f7744608b8ull,
                     kB3 = 0x4c263a81e69035e0ull;
  uint64_t a0 = 0x9E3779B97F4A7C15ull, a1 = 0xC2B2AE3D27D4EB4Full, a2 = 0x165667B19E3779F9ull,
           a3 = 0x85EBCA77C2B2AE63ull;
  uint64_t b0 = 0x27D4EB2F165667C5ull, b1 = 0x9E3779B185EBCA87ull, b2 = 0xC2B2AE3D27D4EB4Full,
           b3 = 0x61C8864E7A143579ull;
  auto product = [](uint64_t x) { return (x & 0xffffffffu) * (x >> 32); };
  auto stripe = [&](const uint8_t* s) {
    uint64_t w0, w1, w2, w3;
    std::memcpy(&w0, s, 8);
    std::memcpy(&w1, s + 8, 8);
    std::memcpy(&w2, s + 16, 8);
    std::memcpy(&w3, s + 24, 8);
    a0 += product(w0 ^ kA0) + w1;
    a1 += product(w1 ^ kA1) + w0;
    a2 += product(w2 ^ kA2) + w3;
    a3 += product(w3 ^ kA3) + w2;
    b0 += product(w0 ^ kB0) + rotl(w1, 29);
    b1 += product(w1 ^ kB1) + rotl(w0, 29);
    b2 += product(w2 ^ kB2) + rotl(w3, 29);
    b3 += product(w3 ^ kB3) + rotl(w2, 29);
  };
  auto scramble = [](uint64_t& x, uint64_t key, uint64_t prime) { x = (x ^ (x >> 47) ^ key) * prime; };
  std::size_t i = 0;
  for (int stripes = 1; i + 32 <= n; i += 32, ++stripes) {
    stripe(p + i);
    if (stripes % 16 == 0) {
      scramble(a0, kB0, 0x9E3779B1u);
      scramble(a1, kB1, 0x9E3779B1u);
      scramble(a2, kB2, 0x9E3779B1u);
      scramble(a3, kB3, 0x9E3779B1u);
      scramble(b0, kA0, 0x85EBCA77u);
      scramble(b1, kA1, 0x85EBCA77u);
      scramble(b2, kA2, 0x85EBCA77u);
      scramble(b3, kA3, 0x85EBCA77u);
    }
  }
  uint8_t last[32] = {};
  if (n > i) std::memcpy(last, p + i, n - i);
  stripe(last);
  uint64_t ha = fmix(n ^ 0x94D049BB133111EBull), hb = fmix(n + 0xBF58476D1CE4E5B9ull);
  for (uint64_t x : {a0, a1, a2, a3}) ha = fmix(ha ^ x);
  for (uint64_t x : {b0, b1, b2, b3}) hb = fmix(hb + x);
  return {ha, hb};
}

using Entries = std::vector<std::pair<std::string, int32_t>>;

Entries entriesOf(const MemoryStore& store) {
  Entries out;
  for (const auto& e : store.entries()) out.emplace_back(e.key, e.value);
  std::sort(out.begin(), out.end());
  return out;
}

// Tells store contents apart within one run of frames (entries keep their order).
Hash128 hashStore(const MemoryStore& store) {
  std::vector<uint8_t> bytes;
  bytes.reserve(4096);
  for (const auto& e : store.entries()) {
    bytes.insert(bytes.end(), e.key.begin(), e.key.end());
    bytes.push_back(0);
    const auto* p = reinterpret_cast<const uint8_t*>(&e.value);
    bytes.insert(bytes.end(), p, p + sizeof e.value);
  }
  return hashBytes(bytes.data(), bytes.size());
}

Hash128 hashEntries(const Entries& entries) {
  std::vector<uint8_t> bytes;
  for (const auto& [k, v] : entries) {
    bytes.insert(bytes.end(), k.begin(), k.end());
    bytes.push_back(0);
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  return hashBytes(bytes.data(), bytes.size());
}

enum class MoveKind : uint8_t { Start, Tap, Quit, QuitAt };

// How a state was first reached: the move from its parent.
struct Node {
  uint32_t parent = kNone;
  MoveKind kind = MoveKind::Start;
  uint32_t button = 0;      // name id of the tapped button (Tap, QuitAt)
  uint16_t frames = 0;      // frames after the tap (Tap), or before the quit (QuitAt)
  uint16_t titleFrames = 0; // frames the new process's title ran until settled (Quit, QuitAt)
  // A slot's selector tapped first (Tap, QuitAt): the move was made from the
  // member of the parent's class with that slot selected.
  uint32_t select = kNone;
  uint16_t selectFrames = 0;
  // Lamp taps made first (an index into the explorer's prefixes): the move
  // was made from the member of the parent's open-row class they lead to.
  uint32_t prefix = kNone;
  bool goal = false;
  bool expanded = false;
};

struct Edge {
  uint32_t from, to;
  bool clean;  // not through a use with a slot showing another item
};

// A state waiting to be expanded: its snapshot as a delta from a recent
// snapshot of the same scene (most of a snapshot is the same from state to
// state).
struct Pending {
  uint32_t id;
  std::shared_ptr<const std::vector<uint8_t>> reference;
  std::vector<uint8_t> packed;
  std::size_t size = 0;
};

// The reference for a scene's snapshots packed on this thread: every so many
// packs the next snapshot becomes it, so that it stays close to the states of
// the level at hand. Any reference decodes exactly; a close one packs short
// and quickly.
std::shared_ptr<const std::vector<uint8_t>> referenceFor(const std::string& scene,
                                                         const std::vector<uint8_t>& bytes) {
  constexpr int kRenewal = 1024;
  struct Reference {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    int uses = 0;
  };
  thread_local std::map<std::string, Reference, std::less<>> references;
  Reference& r = references[scene];
  if (!r.bytes || ++r.uses >= kRenewal) r = {std::make_shared<const std::vector<uint8_t>>(bytes), 0};
  return r.bytes;
}

Pending pack(uint32_t id, const Snapshot& s) {
  const std::vector<uint8_t> bytes = s.toBytes();
  Pending p{id, referenceFor(s.sceneName(), bytes), {}, bytes.size()};
  p.packed = encodeDelta(*p.reference, bytes);
  p.packed.shrink_to_fit();
  return p;
}

Snapshot unpack(const Pending& p) { return Snapshot::fromBytes(decodeDelta(*p.reference, p.packed, p.size)); }

bool settled(const Engine& e) {
  if (e.loadPending()) return false;
  for (const auto& call : e.pendingCalls())
    if (!isAmbientCall(call.name)) return false;
  return true;
}

struct Button {
  const GameObject* object;
  Vec2 centre;
};

// Leaves out the buttons the explorer never taps: those of the menu and the
// walkthrough only, and a new game unless `newGameToo` (the first title).
void keepPlayable(std::vector<Button>& buttons, bool newGameToo) {
  std::erase_if(buttons, [newGameToo](const Button& b) {
    const auto& bindings = b.object->button()->bindings;
    bool menuOnly = !bindings.empty();
    for (const Binding& binding : bindings) {
      if (!newGameToo && startsOver(binding.objectName, binding.handlerName)) return true;
      menuOnly = menuOnly && isMenuHandler(binding.objectName, binding.handlerName);
    }
    return menuOnly;
  });
}

// Whether a tap made with `selected` selected (whose slot showed stage
// `stage`) and these bindings was an item use on another stage than the one
// it is meant for: a use handler, and progress (`digestBefore` before the
// tap) changed.
bool misleadingUse(const Engine& e, const std::vector<Binding>& bindings, int selected, int stage,
                   uint64_t digestBefore) {
  if (selected == 0 || progressDigest(e) == digestBefore) return false;
  for (const Binding& b : bindings)
    if (isItemUse(b.objectName, b.handlerName) && meantStage(b.handlerName, selected) != stage) return true;
  return false;
}

// A new process's title on a store holding these entries, run until settled;
// returns the frames it took.
int showTitle(HeadlessGame& game, const Entries& entries) {
  for (const auto& [k, v] : entries) game.store().setInt(k, v);
  game.engine().loadSceneNow("TitleScene");
  int frames = 0;
  for (; !settled(game.engine()) && frames < kSettleLimit; ++frames) game.engine().runFrame();
  return frames;
}

// Where one panel's settings sit in a scene layout (see PanelRule).
struct PanelPlace {
  std::size_t rule = 0;              // index in panelRules()
  std::vector<std::size_t> objects;  // positions of the setting objects
  // Those of them that take taps (or hold objects that do): only their images
  // may be left out, since whether they are shown decides what a tap hits.
  std::vector<bool> tappable;
  std::vector<std::vector<int32_t>*> ints;  // the int array settings
  std::vector<uint64_t> fieldKeys;          // the int arrays' identity keys
  std::vector<const GameObject*> buttons;   // the objects whose buttons bind its handlers
  const int32_t* freeze = nullptr;
  // Merged while open too (the rule has opensAt, no setting object takes
  // taps, every own handler names its entry, no own button reads the
  // selection): per entry its objects and the buttons that switch it.
  bool mergeOpen = false;
  std::vector<std::vector<std::size_t>> entryObjects;
  std::vector<std::vector<const GameObject*>> entryButtons;
  const int32_t* counter = nullptr;  // buttonNo
};

// A panel's settings as bytes: each object's shown flag and image, then each
// int array.
std::string settingsOf(const Engine& e, const PanelPlace& p) {
  std::string out;
  auto put = [&out](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
  for (std::size_t i : p.objects) {
    const GameObject& o = *e.objects()[i];
    put(o.activeSelf());
    const Image* image = o.image();
    put(image != nullptr);
    if (image) {
      put(image->sprite);
      put(image->color);
    }
  }
  for (const std::vector<int32_t>* v : p.ints) {
    put(static_cast<uint32_t>(v->size()));
    out.append(reinterpret_cast<const char*>(v->data()), v->size() * sizeof(int32_t));
  }
  return out;
}

void putSettings(Engine& e, const PanelPlace& p, const std::string& bytes) {
  std::size_t at = 0;
  auto get = [&](auto& v) {
    std::memcpy(&v, bytes.data() + at, sizeof v);
    at += sizeof v;
  };
  for (std::size_t i : p.objects) {
    GameObject& o = *e.objects()[i];
    bool active = false, hasImage = false;
    get(active);
    get(hasImage);
    o.setActive(active);
    if (hasImage) {
      Image image;
      get(image.sprite);
      get(image.color);
      o.setImage(image);
    }
  }
  for (std::vector<int32_t>* v : p.ints) {
    uint32_t n = 0;
    get(n);
    v->resize(n);
    std::memcpy(v->data(), bytes.data() + at, n * sizeof(int32_t));
    at += n * sizeof(int32_t);
  }
}

// Whether a finger reaches the object: shown, on screen, topmost at its centre.
bool fingerReaches(const Engine& e, const GameObject* o) {
  if (!o->activeInHierarchy() || !e.onScreen(*o)) return false;
  const Vec2 c = Console::centreOnScreen(*o);
  return e.hitTest(c.x, c.y) == o;
}

// Where the selection sits in a scene layout: the slots' selectors and the
// frame the game places for the selected slot.
struct SelectionPlace {
  game::ItemManager* items = nullptr;  // null: selections are never merged on this layout
  GameObject* frame = nullptr;
  std::vector<const GameObject*> selectors[11];  // slot k's buttons whose one binding is k's selector
};

// The selection of a state and whether the state stands for its class.
struct Selection {
  int selected = 0;
  uint32_t selectable = 0;  // bit k: slot k shows a picture and a finger reaches a selector of it
  const GameObject* via[11] = {};  // by slot: a selector a finger reaches
  bool merged = false;
};

// What a tap did: whether the game settled and after how many frames, and
// each store content a frame of its sequence left, for the quits in its middle.
struct TapRun {
  bool settled = false;
  int frames = 0;
  std::vector<std::pair<int, Entries>> middles;
};

// Which panels are open (a finger reaches one of their buttons, or one of
// their delayed calls is pending) and which are frozen, a bit per rule.
struct PanelStates {
  uint32_t present = 0, open = 0, frozen = 0;
  // The open panel whose switchable entries are left out (-1: none), and
  // those entries, a bit each.
  int mergedRule = -1;
  uint32_t freeEntries = 0;
  // Left out of the identity: frozen, or closed.
  uint32_t forgotten() const { return present & (frozen | ~open); }
  // Closed and not frozen: merged states may differ here, which needs the proof.
  uint32_t closed() const { return present & ~open & ~frozen; }
};

class Explorer {
 public:
  Explorer(std::shared_ptr<const SceneLibrary> scenes, const Options& options)
      : scenes_(std::move(scenes)), options_(options) {
    if (!scenes_->scene("TitleScene")) throw std::runtime_error("the data holds no TitleScene");
    for (const std::string& name : scenes_->names())
      for (const ObjectData& od : scenes_->scene(name)->objects)
        if (od.button)
          for (const BindingData& b : *od.button)
            if (!isMenuHandler(b.objectName, b.handlerName)) bound_.insert(b.objectName + "." + b.handlerName);
  }

  Result run();

 private:
  struct Worker {
    std::unique_ptr<HeadlessGame> game;
    uint64_t filterLayout = 0;
    IdentityFilter filter;
    std::vector<bool> ambient;
    std::vector<PanelPlace> places;
    SelectionPlace selection;
    std::vector<std::string> unproved;  // failed checks of selection classes
    // Buttons binding a ButtonPassManager handler no table knows: while one
    // is reachable, every panel counts as open.
    std::vector<const GameObject*> unknownButtons;
    // Per rule: every setting a closed, unfrozen panel had in a state reached.
    std::vector<std::unordered_set<std::string>> seen;
    std::vector<Edge> edges;
    std::unordered_set<std::string> reached;  // names of the buttons a tap reached
    std::unordered_map<std::string, uint32_t> nameIds;  // the explorer's name ids, cached
    uint64_t unsettled = 0;
    // Set by identityOf: the merged open panel's rule (-1: none) and the hash
    // of its whole settings.
    int arrivalRule = -1;
    uint64_t arrivalSetting = 0;
    // States of open-row classes reached with settings: (state, set of setting hashes).
    std::vector<std::pair<uint32_t, uint32_t>> arrivals;
    // Each expanded class's members: (state, set).
    std::vector<std::pair<uint32_t, uint32_t>> classes;
    std::unordered_map<uint64_t, uint32_t> singletons;  // setting hash -> set, cached
    Engine& engine() { return game->engine(); }
    MemoryStore& store() { return static_cast<MemoryStore&>(game->store()); }
  };

  std::unique_ptr<HeadlessGame> freshGame() const {
    return std::make_unique<HeadlessGame>(std::make_unique<MemoryStore>(), scenes_);
  }
  void restore(Worker& w, const Snapshot& s) const {
    // Another scene's objects are new ones: what the layout pointed at is gone.
    if (w.engine().sceneName() != s.sceneName()) w.filterLayout = 0;
    if (s.restore(w.engine(), &w.store())) return;
    w.filterLayout = 0;
    w.game = freshGame();
    if (!s.restore(w.engine(), &w.store()))
      throw std::runtime_error("a state of scene " + s.sceneName() + " cannot be restored");
  }
  // The state's identity; `states` gets which panels are open and frozen,
  // `selection` the selection and whether the identity is its class's.
  Hash128 identityOf(Worker& w, PanelStates* states = nullptr, Selection* selection = nullptr) const;
  void placePanels(Worker& w) const;
  // Whether the panel's settings may be merged while it is open, and where
  // its entries are (see PanelPlace::mergeOpen).
  void placeOpenMerge(PanelPlace& place, const std::vector<std::vector<std::size_t>>& objectFields,
                      Component& buttons, const Engine& e) const;
  void placeSelection(Worker& w) const;
  // `everySlot`: tell every slot's selectability, not only the selected one's.
  Selection selectionOf(Worker& w, bool everySlot) const;
  TapRun runTap(Worker& w, Vec2 at) const;
  void ensureLayout(Worker& w) const;
  PanelStates panelStates(Worker& w) const;
  uint32_t nameId(const std::string& name) {
    std::lock_guard lock(namesMutex_);
    auto [it, fresh] = nameIds_.emplace(name, static_cast<uint32_t>(names_.size()));
    if (fresh) names_.push_back(name);
    return it->second;
  }
  // The state's id, adding it (and its snapshot to the next frontier) when new.
  uint32_t intern(const Hash128& h, const Node& node, Worker& w);
  // The title a new process shows on a store holding these entries.
  uint32_t titleFor(const Entries& entries, Node node);
  void expand(Pending& p, Worker& w);
  std::vector<Button> reachableButtons(const Engine& e) const;
  std::string scriptFor(uint32_t id) const;
  uint32_t find(const Hash128& h) {
    Shard& shard = shards_[h.b % kShards];
    std::lock_guard lock(shard.mutex);
    auto it = shard.ids.find(h);
    return it == shard.ids.end() ? kNone : it->second;
  }
  // After an exhausted run: every opening of a panel whose settings were
  // left out leads to a state from which each setting seen left behind is
  // reachable and back. Returns what fails.
  std::vector<std::string> proveMerges(std::vector<Worker>& workers, const std::vector<Edge>& edges);

  std::shared_ptr<const SceneLibrary> scenes_;
  Options options_;
  std::set<std::string> bound_;

  static constexpr std::size_t kShards = 64;
  struct Shard {
    std::mutex mutex;
    std::unordered_map<Hash128, uint32_t, HashOf> ids;
  };
  Shard shards_[kShards];
  std::mutex nodesMutex_;
  std::vector<Node> nodes_;
  std::vector<Pending> next_;
  std::atomic<bool> limitHit_{false};
  std::mutex titlesMutex_;
  std::unordered_map<Hash128, std::pair<uint32_t, uint16_t>, HashOf> titles_;  // store -> title state, frames
  std::mutex namesMutex_;
  std::map<std::string, uint32_t> nameIds_;
  std::vector<std::string> names_;
  // States a tap reached by opening a panel whose settings its state had left
  // out: the panel's rule index and the state as reached.
  struct Opening {
    uint32_t state;
    std::size_t rule;
    Pending snapshot;
  };
  std::mutex openingsMutex_;
  std::set<std::pair<uint32_t, std::size_t>> openingKeys_;
  std::vector<Opening> openings_;
  // Sets of setting hashes (sorted), each kept once.
  std::mutex setsMutex_;
  std::map<std::vector<uint64_t>, uint32_t> setIds_;
  std::vector<const std::vector<uint64_t>*> sets_;
  uint32_t internSet(std::vector<uint64_t> hashes) {
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    std::lock_guard lock(setsMutex_);
    auto [it, fresh] = setIds_.emplace(std::move(hashes), static_cast<uint32_t>(sets_.size()));
    if (fresh) sets_.push_back(&it->first);
    return it->second;
  }
  uint32_t singletonSet(Worker& w, uint64_t hash) {
    auto [it, fresh] = w.singletons.emplace(hash, 0);
    if (fresh) it->second = internSet({hash});
    return it->second;
  }
  // Lamp taps from a class's stored member to another: (button name id, frames) each.
  std::mutex prefixesMutex_;
  std::vector<std::vector<std::pair<uint32_t, uint16_t>>> prefixes_;
  // After the run: each expanded open-row class's member set.
  std::unordered_map<uint32_t, uint32_t> classSet_;
  // Whether every arrival's setting is a member of its class; what fails.
  std::vector<std::string> checkArrivals(const std::vector<Worker>& workers);

  // Every store content a reached state holds, with the first such state.
  struct StoreSeen {
    Entries entries;
    uint32_t state;
  };
  std::mutex storesMutex_;
  std::unordered_map<Hash128, StoreSeen, HashOf> stores_;
  void noteStore(const MemoryStore& store, uint32_t state) {
    Entries entries = entriesOf(store);
    const Hash128 key = hashEntries(entries);
    std::lock_guard lock(storesMutex_);
    stores_.try_emplace(key, StoreSeen{std::move(entries), state});
  }
  // Plays the scripts of Options::replays: every state they pass through is
  // reachable, so the buttons it offers count as reached.
  void replay(Worker& w);
  // The proof through quitting: whether a new process on a store holding
  // these entries gets from its title to the ending over clean moves.
  bool proveStore(std::vector<Worker>& workers, const Entries& entries);
  // From that title, breadth first within the store content: true when the
  // ending or a store content proven already is reached; otherwise the other
  // store contents a clean move leads to, up to `wanted` of them.
  bool searchFromTitle(std::vector<Worker>& workers, const Entries& entries, std::size_t wanted,
                       std::vector<Entries>& next);
  std::unordered_set<Hash128, HashOf> proven_, failed_, proving_;
  std::vector<Entries> provenEntries_;
  uint64_t proofStates_ = 0;
  const PanelPlace* placeOf(const Worker& w, int rule) const {
    for (const PanelPlace& p : w.places)
      if (static_cast<int>(p.rule) == rule) return &p;
    return nullptr;
  }
};

void Explorer::placePanels(Worker& w) const {
  const Engine& e = w.engine();
  const auto& objects = e.objects();
  w.places.clear();
  w.unknownButtons.clear();
  w.seen.resize(panelRules().size());
  if (panelRules().size() > 32) throw std::runtime_error("more panels than a state's panel bits");
  const Component* buttons = nullptr;
  std::size_t buttonsAt = 0, buttonsComponent = 0;
  const Component* moves = nullptr;
  for (std::size_t i = 0; i < objects.size(); ++i)
    for (std::size_t k = 0; k < objects[i]->components().size(); ++k) {
      const Component* c = objects[i]->components()[k].get();
      if (std::strcmp(c->componentType().name, "ButtonPassManager") == 0 && !buttons) {
        buttons = c;
        buttonsAt = i;
        buttonsComponent = k;
      }
      if (std::strcmp(c->componentType().name, "MoveManager") == 0 && !moves) moves = c;
    }
  if (!buttons || !moves) return;
  std::vector<int32_t> positionOf;  // by handle slot
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const uint32_t slot = objects[i]->ref().index();
    if (slot >= positionOf.size()) positionOf.resize(slot + 1, -1);
    positionOf[slot] = static_cast<int32_t>(i);
  }
  auto positionOfRef = [&](const ObjectRef& r) -> int32_t {
    const GameObject* o = r.get();
    return o && o->ref().index() < positionOf.size() ? positionOf[o->ref().index()] : -1;
  };
  // Every object some field holds, with the field that holds it.
  std::multimap<int32_t, const void*> holders;
  for (const auto& o : objects)
    for (const auto& c : o->components())
      for (const FieldInfo& f : c->componentType().fields) {
        void* at = f.address(*c);
        if (f.kind == FieldKind::Object) holders.emplace(positionOfRef(*static_cast<ObjectRef*>(at)), at);
        if (f.kind == FieldKind::ObjectArray)
          for (const ObjectRef& r : *static_cast<std::vector<ObjectRef>*>(at))
            holders.emplace(positionOfRef(r), at);
      }
  auto& bpm = const_cast<Component&>(*buttons);
  for (const auto& o : objects)
    if (o->button())
      for (const Binding& b : o->button()->bindings) {
        if (b.objectName != "ButtonPassManager" || touchesNoPanel(b.handlerName)) continue;
        bool known = false;
        for (const PanelRule& rule : panelRules())
          known = known || isPanelHandler(rule, b.objectName, b.handlerName);
        if (!known) {
          w.unknownButtons.push_back(o.get());
          break;
        }
      }
  const auto& fields = buttons->componentType().fields;
  const FieldInfo* freeze = nullptr;
  for (std::size_t r = 0; r < panelRules().size(); ++r) {
    const PanelRule& rule = panelRules()[r];
    freeze = moves->componentType().field(rule.freeze);
    if (!freeze || freeze->kind != FieldKind::Int) continue;
    PanelPlace place;
    place.rule = r;
    place.freeze = static_cast<const int32_t*>(freeze->address(const_cast<Component&>(*moves)));
    bool usable = true;
    std::vector<const void*> own;
    std::vector<std::vector<std::size_t>> objectFields;  // per object array field, its objects
    for (const char* name : rule.fields) {
      std::size_t f = 0;
      while (f < fields.size() && std::strcmp(fields[f].name, name) != 0) ++f;
      if (f == fields.size()) {
        usable = false;
        break;
      }
      void* at = fields[f].address(bpm);
      own.push_back(at);
      if (fields[f].kind == FieldKind::IntArray) {
        place.ints.push_back(static_cast<std::vector<int32_t>*>(at));
        place.fieldKeys.push_back(IdentityFilter::fieldKey(buttonsAt, buttonsComponent, f));
      } else if (fields[f].kind == FieldKind::ObjectArray) {
        objectFields.emplace_back();
        for (const ObjectRef& ref : *static_cast<std::vector<ObjectRef>*>(at)) {
          const int32_t pos = positionOfRef(ref);
          if (pos < 0) {
            usable = false;
          } else {
            place.objects.push_back(static_cast<std::size_t>(pos));
            objectFields.back().push_back(static_cast<std::size_t>(pos));
          }
        }
      } else {
        usable = false;
      }
    }
    // Whether a setting object is shown decides what a tap hits when it
    // takes taps or holds objects that do; its picture never does.
    place.tappable.assign(place.objects.size(), false);
    for (std::size_t i = 0; usable && i < objects.size(); ++i) {
      if (!objects[i]->button()) continue;
      for (const GameObject* a = objects[i].get(); a; a = a->parent().get())
        for (std::size_t k = 0; k < place.objects.size(); ++k)
          if (objects[place.objects[k]].get() == a) place.tappable[k] = true;
    }
    // No other field may hold a setting object: then only the panel's
    // handlers touch it.
    for (std::size_t pos : place.objects) {
      auto [from, to] = holders.equal_range(static_cast<int32_t>(pos));
      for (auto it = from; it != to; ++it)
        if (std::find(own.begin(), own.end(), it->second) == own.end()) usable = false;
    }
    for (const auto& o : objects)
      if (o->button())
        for (const Binding& b : o->button()->bindings)
          if (isPanelHandler(rule, b.objectName, b.handlerName)) {
            place.buttons.push_back(o.get());
            break;
          }
    if (usable) placeOpenMerge(place, objectFields, bpm, w.engine());
    if (usable) w.places.push_back(std::move(place));
  }
}

void Explorer::placeOpenMerge(PanelPlace& place, const std::vector<std::vector<std::size_t>>& objectFields,
                              Component& buttons, const Engine& e) const {
  const PanelRule& rule = panelRules()[place.rule];
  place.mergeOpen = false;
  if (rule.opensAt == 0 || !options_.mergeOpenPanels) return;
  const FieldInfo* counter = buttons.componentType().field("buttonNo");
  if (!counter || counter->kind != FieldKind::Int) return;
  place.counter = static_cast<const int32_t*>(counter->address(buttons));
  for (bool t : place.tappable)
    if (t) return;
  std::size_t entries = SIZE_MAX;
  for (const auto& f : objectFields) entries = std::min(entries, f.size());
  for (const std::vector<int32_t>* v : place.ints) entries = std::min(entries, v->size());
  if (entries == SIZE_MAX || entries > 32) return;
  for (const auto& f : objectFields)
    if (f.size() != entries) return;
  for (const std::vector<int32_t>* v : place.ints)
    if (v->size() != entries) return;
  place.entryObjects.assign(entries, {});
  place.entryButtons.assign(entries, {});
  for (std::size_t k = 0; k < entries; ++k)
    for (const auto& f : objectFields) place.entryObjects[k].push_back(f[k]);
  for (const auto& o : e.objects()) {
    if (!o->button()) continue;
    int entry = -1;
    bool own = false, selection = false;
    for (const Binding& b : o->button()->bindings) {
      selection = selection || touchesSelection(b.objectName, b.handlerName);
      if (!isPanelHandler(rule, b.objectName, b.handlerName)) continue;
      own = true;
      const int k = panelEntry(rule, b.objectName, b.handlerName);
      if (k < 0 || static_cast<std::size_t>(k) >= entries || (entry >= 0 && entry != k)) return;
      entry = k;
    }
    if (!own) continue;
    if (selection) return;
    place.entryButtons[static_cast<std::size_t>(entry)].push_back(o.get());
  }
  place.mergeOpen = true;
}

PanelStates Explorer::panelStates(Worker& w) const {
  PanelStates s;
  const Engine& e = w.engine();
  auto reachable = [&e](const GameObject* o) { return fingerReaches(e, o); };
  bool unknown = false;
  for (const GameObject* o : w.unknownButtons) unknown = unknown || reachable(o);
  for (const auto& call : e.pendingCalls())
    if (call.name && !isAmbientCall(call.name) && call.owner.get() &&
        call.owner.get()->name() == "ButtonPassManager" && !touchesNoPanel(call.name)) {
      bool known = false;
      for (const PanelRule& rule : panelRules())
        known = known || isPanelHandler(rule, "ButtonPassManager", call.name);
      unknown = unknown || !known;
    }
  for (const PanelPlace& place : w.places) {
    const uint32_t bit = 1u << place.rule;
    const PanelRule& rule = panelRules()[place.rule];
    s.present |= bit;
    if (*place.freeze != 0) s.frozen |= bit;
    if (unknown) s.open |= bit;
    // Reachable as reachableButtons() tells.
    for (const GameObject* o : place.buttons)
      if (!(s.open & bit) && reachable(o)) s.open |= bit;
    bool pending = false;
    for (const auto& call : w.engine().pendingCalls())
      if (call.name && isPanelHandler(rule, "ButtonPassManager", call.name)) pending = true;
    if (pending) s.open |= bit;
    // One open panel per state at most is merged: its switchable entries,
    // unless the counter stands where any of its taps opens the lock, or the
    // row shows its pattern (the others reach it only by solving the row).
    if (place.mergeOpen && s.mergedRule < 0 && (s.open & bit) && !(s.frozen & bit) && !unknown && !pending &&
        *place.counter != rule.opensAt && !showsPattern(e, rule)) {
      uint32_t free = 0;
      for (std::size_t k = 0; k < place.entryButtons.size(); ++k)
        for (const GameObject* o : place.entryButtons[k])
          if (!(free & (1u << k)) && reachable(o)) free |= 1u << k;
      if (free) {
        s.mergedRule = static_cast<int>(place.rule);
        s.freeEntries = free;
      }
    }
  }
  return s;
}

void Explorer::ensureLayout(Worker& w) const {
  const uint64_t layout = layoutOf(w.engine());
  if (layout == w.filterLayout) return;
  w.ambient = ambientObjects(w.engine());
  w.filter.skipCall = &isAmbientCall;
  placePanels(w);
  placeSelection(w);
  w.filterLayout = layout;
}

void Explorer::placeSelection(Worker& w) const {
  w.selection = {};
  Engine& e = w.engine();
  auto* items = e.find("ItemManager").getComponent<game::ItemManager>();
  GameObject* frame = items ? items->Item_Flame.get() : nullptr;
  if (!frame) return;
  SelectionPlace place;
  place.items = items;
  place.frame = frame;
  for (const auto& o : e.objects()) {
    if (!o->button()) continue;
    // Where the frame sits must decide no hit: neither it nor what it holds takes taps.
    for (const GameObject* a = o.get(); a; a = a->parent().get())
      if (a == frame) return;
    const auto& bindings = o->button()->bindings;
    const int slot = bindings.size() == 1 ? selectorSlot(bindings[0].objectName, bindings[0].handlerName) : 0;
    if (slot) place.selectors[slot].push_back(o.get());
  }
  w.selection = place;
}

Selection Explorer::selectionOf(Worker& w, bool everySlot) const {
  Selection s;
  s.selected = selectedSlot(w.engine());
  const SelectionPlace& p = w.selection;
  if (!p.items) return s;
  for (int k = 1; k <= 10; ++k) {
    if (!everySlot && k != s.selected) continue;
    if (!slotHoldsPicture(w.engine(), k)) continue;
    for (const GameObject* o : p.selectors[k])
      if (!s.via[k] && fingerReaches(w.engine(), o)) s.via[k] = o;
    if (s.via[k]) s.selectable |= 1u << k;
  }
  s.merged = options_.mergeSelection && s.selected >= 1 && s.selected <= 10 && (s.selectable & (1u << s.selected));
  if (s.merged) {
    // The frame where the game places it for the selection, so that the
    // selection alone tells the members of a class apart.
    const Vec3 at = p.frame->localPosition();
    p.items->Flame_Display();
    if (!(p.frame->localPosition() == at)) {
      p.frame->setLocalPosition(at);
      s.merged = false;
    }
  }
  return s;
}

TapRun Explorer::runTap(Worker& w, Vec2 at) const {
  TapRun run;
  w.engine().tap(at.x, at.y);
  Hash128 lastStore{};
  while (run.frames < kSettleLimit) {
    w.engine().runFrame();
    ++run.frames;
    if (settled(w.engine())) {
      run.settled = true;
      break;
    }
    const Hash128 h = hashStore(w.store());
    if (run.middles.empty() || !(h == lastStore)) run.middles.emplace_back(run.frames, entriesOf(w.store()));
    lastStore = h;
  }
  w.game->audio.played.clear();
  w.game->browser.opened.clear();
  w.game->ads.calls.clear();
  return run;
}

Hash128 Explorer::identityOf(Worker& w, PanelStates* states, Selection* selection) const {
  ensureLayout(w);
  const PanelStates panels = panelStates(w);
  if (states) *states = panels;
  const Selection sel = selectionOf(w, selection != nullptr);
  if (selection) *selection = sel;
  w.filter.skipObject = w.ambient;
  w.filter.skipImage.assign(w.ambient.size(), false);
  w.filter.skipFields.clear();
  for (const PanelPlace& place : w.places) {
    const uint32_t bit = 1u << place.rule;
    if (!options_.mergePanels || !(panels.forgotten() & bit)) continue;
    for (std::size_t k = 0; k < place.objects.size(); ++k)
      (place.tappable[k] ? w.filter.skipImage : w.filter.skipObject)[place.objects[k]] = true;
    w.filter.skipFields.insert(w.filter.skipFields.end(), place.fieldKeys.begin(), place.fieldKeys.end());
    if (panels.closed() & bit) w.seen[place.rule].insert(settingsOf(w.engine(), place));
  }
  std::sort(w.filter.skipFields.begin(), w.filter.skipFields.end());
  // An open row's switchable entries: their objects left out, their ints
  // read as 0 (put back below).
  w.arrivalRule = panels.mergedRule;
  const PanelPlace* open = panels.mergedRule >= 0 ? placeOf(w, panels.mergedRule) : nullptr;
  std::vector<int32_t> kept;
  if (open) {
    const std::string setting = settingsOf(w.engine(), *open);
    w.arrivalSetting = hashBytes(reinterpret_cast<const uint8_t*>(setting.data()), setting.size()).a;
    for (std::size_t k = 0; k < open->entryObjects.size(); ++k) {
      if (!(panels.freeEntries & (1u << k))) continue;
      for (std::size_t pos : open->entryObjects[k]) w.filter.skipObject[pos] = true;
      for (std::vector<int32_t>* v : open->ints) {
        kept.push_back((*v)[k]);
        (*v)[k] = 0;
      }
    }
  }
  game::ItemManager* items = w.selection.items;
  // A class's identity: its member's with no slot selected and the frame
  // parked, marked so that it is no real state's.
  if (sel.merged) {
    items->item_Flame_Set = 0;
    items->Flame_Display();
  }
  const std::vector<uint8_t> bytes = Snapshot::identity(w.engine(), &w.store(), w.filter);
  Hash128 h = hashBytes(bytes.data(), bytes.size());
  if (open) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < open->entryObjects.size(); ++k)
      if (panels.freeEntries & (1u << k))
        for (std::vector<int32_t>* v : open->ints) (*v)[k] = kept[at++];
    const uint64_t mark = (static_cast<uint64_t>(panels.mergedRule + 1) << 32) | panels.freeEntries;
    h = {fmix(h.a ^ (0x0BE2A0BE2A0BE2A0ull + mark)), fmix(h.b ^ rotl(mark * 0x9E3779B97F4A7C15ull, 29))};
  }
  if (sel.merged) {
    items->item_Flame_Set = sel.selected;
    items->Flame_Display();
    h = {fmix(h.a ^ 0x5E1EC7ED5E1EC7EDull), fmix(h.b + 0xC1A55E5C1A55E5ull)};
  }
  return h;
}

uint32_t Explorer::intern(const Hash128& h, const Node& node, Worker& w) {
  Shard& shard = shards_[h.b % kShards];
  {
    std::lock_guard lock(shard.mutex);
    auto it = shard.ids.find(h);
    if (it != shard.ids.end()) return it->second;
  }
  // Past the limit no new state is added: packing it would be wasted.
  if (options_.maxStates && limitHit_) return kUnknown;
  // New so far: the snapshot is packed outside the locks, and dropped if
  // another thread added the same state meanwhile.
  Pending packed = pack(0, Snapshot::capture(w.engine(), &w.store()));
  uint32_t id;
  {
    std::lock_guard lock(shard.mutex);
    auto it = shard.ids.find(h);
    if (it != shard.ids.end()) return it->second;
    std::lock_guard nodesLock(nodesMutex_);
    if (options_.maxStates && nodes_.size() >= options_.maxStates) {
      limitHit_ = true;
      return kUnknown;
    }
    id = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(node);
    packed.id = id;
    next_.push_back(std::move(packed));
    shard.ids.emplace(h, id);
  }
  noteStore(w.store(), id);
  return id;
}

uint32_t Explorer::titleFor(const Entries& entries, Node node) {
  const Hash128 key = hashEntries(entries);
  {
    std::lock_guard lock(titlesMutex_);
    auto it = titles_.find(key);
    if (it != titles_.end()) return it->second.first;
  }
  Worker fresh;
  fresh.game = freshGame();
  node.titleFrames = static_cast<uint16_t>(showTitle(*fresh.game, entries));
  const uint32_t id = intern(identityOf(fresh), node, fresh);
  std::lock_guard lock(titlesMutex_);
  titles_.emplace(key, std::make_pair(id, node.titleFrames));
  return id;
}

std::vector<Button> Explorer::reachableButtons(const Engine& e) const {
  std::vector<Button> out;
  for (const auto& o : e.objects()) {
    if (!o->button() || !o->activeInHierarchy() || !e.onScreen(*o)) continue;
    const Vec2 c = Console::centreOnScreen(*o);
    if (e.hitTest(c.x, c.y) == o.get()) out.push_back({o.get(), c});
  }
  return out;
}

void Explorer::expand(Pending& p, Worker& w) {
  const Snapshot snapshot = unpack(p);
  restore(w, snapshot);
  std::vector<Button> buttons = reachableButtons(w.engine());
  for (const Button& b : buttons) w.reached.insert(b.object->name());
  {
    std::lock_guard lock(nodesMutex_);
    nodes_[p.id].expanded = true;
    if (nodes_[p.id].goal) return;  // the ending: nothing after it is explored
  }
  // Quit and continue.
  {
    Node quit;
    quit.parent = p.id;
    quit.kind = MoveKind::Quit;
    w.edges.push_back({p.id, titleFor(entriesOf(w.store()), quit), true});
  }
  keepPlayable(buttons, p.id == 0);
  ensureLayout(w);
  PanelStates before;
  Selection sel;
  const Hash128 classKey = identityOf(w, &before, &sel);
  int stages[11] = {};  // by slot: the stage its picture shows, the same in every member
  for (int k = 1; k <= 10; ++k) stages[k] = shownStage(w.engine(), k);
  auto stageOf = [&stages](int slot) { return slot >= 1 && slot <= 10 ? stages[slot] : 0; };
  const uint64_t digest = progressDigest(w.engine());
  std::vector<uint32_t> names;
  auto idOf = [&](const GameObject* o) {
    auto [it, fresh] = w.nameIds.emplace(o->name(), 0);
    if (fresh) it->second = nameId(o->name());
    return it->second;
  };
  std::vector<std::string> buttonNames;
  for (const Button& b : buttons) {
    names.push_back(idOf(b.object));
    buttonNames.push_back(b.object->name());
  }
  // The other members of the class: the slots a finger could select instead,
  // with the name and centre of the selector that does (objects are not kept
  // if a tap loads another scene).
  std::vector<int> members;
  uint32_t viaName[11] = {};
  Vec2 viaCentre[11] = {};
  if (sel.merged)
    for (int k = 1; k <= 10; ++k)
      if ((sel.selectable & (1u << k)) && k != sel.selected) {
        members.push_back(k);
        viaName[k] = idOf(sel.via[k]);
        viaCentre[k] = Console::centreOnScreen(*sel.via[k]);
      }
  auto fail = [&](int slot, const std::string& what) {
    w.unproved.push_back("selection: from state " + std::to_string(p.id) + ", slot " + std::to_string(slot) + " " +
                         what);
  };

  // The open row whose switchable lamps this state leaves out, if any: its
  // class's members, found from this one by the row's own taps, each with the
  // tap that first reached it from another.
  const int openRule = before.mergedRule;
  const uint32_t openFree = before.freeEntries;
  struct RowMember {
    std::string setting;
    uint64_t hash;
    uint32_t from;    // the member the tap was made from
    uint32_t via;     // the tapped button's name id
    uint16_t frames;  // frames after it
    uint32_t prefix;  // its taps from the stored member, once registered
  };
  std::vector<RowMember> rowMembers;
  std::unordered_map<std::string, uint32_t> memberIndex;
  std::vector<std::pair<uint32_t, uint32_t>> rowEdges;  // own taps from member to member
  std::vector<uint32_t> everyMemberArrives;             // states reached from every member with its settings
  if (openRule >= 0) {
    const std::string setting = settingsOf(w.engine(), *placeOf(w, openRule));
    rowMembers.push_back({setting, w.arrivalSetting, kNone, 0, 0, kNone});
    memberIndex.emplace(setting, 0);
  }
  auto failRow = [&](const std::string& what) {
    w.unproved.push_back("open panel " + std::string(panelRules()[static_cast<std::size_t>(openRule)].name) +
                         ": from state " + std::to_string(p.id) + " " + what);
  };
  uint32_t current = 0;  // the row member the taps are made from
  // The state with the current member's settings.
  auto restoreBase = [&] {
    restore(w, snapshot);
    if (current == 0) return;
    ensureLayout(w);
    putSettings(w.engine(), *placeOf(w, openRule), rowMembers[current].setting);
  };
  auto prefixOf = [&](uint32_t m) -> uint32_t {
    if (m == 0) return kNone;
    if (rowMembers[m].prefix != kNone) return rowMembers[m].prefix;
    std::vector<std::pair<uint32_t, uint16_t>> path;
    for (uint32_t at = m; at != 0; at = rowMembers[at].from)
      path.emplace_back(rowMembers[at].via, rowMembers[at].frames);
    std::reverse(path.begin(), path.end());
    std::lock_guard lock(prefixesMutex_);
    prefixes_.push_back(std::move(path));
    return rowMembers[m].prefix = static_cast<uint32_t>(prefixes_.size() - 1);
  };
  // A panel opened whose settings the state before left out.
  auto noteOpenings = [&](uint32_t to, const PanelStates& after) {
    if (const uint32_t opened = before.closed() & after.open & ~after.frozen;
        opened && to < kUnknown && options_.mergePanels)
      for (std::size_t r = 0; r < panelRules().size(); ++r)
        if (opened & (1u << r)) {
          std::unique_lock lock(openingsMutex_);
          if (!openingKeys_.emplace(to, r).second) continue;
          lock.unlock();
          Pending packed = pack(to, Snapshot::capture(w.engine(), &w.store()));
          lock.lock();
          openings_.push_back({to, r, std::move(packed)});
        }
  };
  auto noteArrival = [&](uint32_t to) {
    if (to < kUnknown && to != p.id && w.arrivalRule >= 0)
      w.arrivals.emplace_back(to, singletonSet(w, w.arrivalSetting));
  };
  // A tap that is not the row's own, made from the stored member: from every
  // other member it runs the same code on the same values and leaves the
  // row's settings as they were, so its outcome is this one with that
  // member's settings. Returns the outcome of the last member.
  auto deriveRow = [&](const Node& tap, const PanelStates& after, const Hash128& h, uint32_t to, bool clean) {
    if (rowMembers.size() < 2) return h;
    const PanelPlace* place = placeOf(w, openRule);
    if (!place) return h;  // on another scene: the row is gone
    const uint32_t bit = 1u << openRule;
    if (options_.mergePanels && (after.forgotten() & bit)) {
      if (after.closed() & bit)
        for (const RowMember& m : rowMembers) w.seen[static_cast<std::size_t>(openRule)].insert(m.setting);
      return h;
    }
    if (after.mergedRule == openRule && (after.freeEntries & openFree) == openFree) {
      if (to < kUnknown && to != p.id) everyMemberArrives.push_back(to);
      return h;
    }
    // The members lead to states apart.
    const std::string own = settingsOf(w.engine(), *place);
    Hash128 last = h;
    for (uint32_t m = 1; m < rowMembers.size(); ++m) {
      putSettings(w.engine(), *place, rowMembers[m].setting);
      PanelStates a;
      last = identityOf(w, &a);
      Node node = tap;
      node.prefix = prefixOf(m);
      const uint32_t tm = intern(last, node, w);
      w.edges.push_back({p.id, tm, clean});
      noteArrival(tm);
      noteOpenings(tm, a);
    }
    putSettings(w.engine(), *place, own);
    return last;
  };

  // Records the move that led here: the tap of button `i` (after slot
  // `select`'s selector when not 0) from the member with `selected` selected
  // and the current row member's settings; `own`: a tap of the open row.
  // `rowLast` gets what the last row member's tap leads to.
  auto record = [&](const TapRun& run, std::size_t i, const std::vector<Binding>& bindings, int selected,
                    int select, int selectFrames, bool own, Hash128* rowLast = nullptr) {
    const bool clean = !misleadingUse(w.engine(), bindings, selected, stageOf(selected), digest);
    Node tap;
    tap.parent = p.id;
    tap.kind = MoveKind::Tap;
    tap.button = names[i];
    tap.frames = static_cast<uint16_t>(run.frames);
    tap.goal = atEnding(w.engine());
    if (select) {
      tap.select = viaName[select];
      tap.selectFrames = static_cast<uint16_t>(selectFrames);
    }
    tap.prefix = prefixOf(current);
    PanelStates after;
    const Hash128 h = identityOf(w, &after);
    if (rowLast) *rowLast = h;
    if (own && openRule >= 0 && h == classKey) {
      // Another member of the row's class, or this one.
      const std::string setting = settingsOf(w.engine(), *placeOf(w, openRule));
      auto [it, fresh] = memberIndex.emplace(setting, static_cast<uint32_t>(rowMembers.size()));
      if (fresh)
        rowMembers.push_back(
            {setting, w.arrivalSetting, current, names[i], static_cast<uint16_t>(run.frames), kNone});
      rowEdges.emplace_back(current, it->second);
    } else {
      const uint32_t to = intern(h, tap, w);
      w.edges.push_back({p.id, to, clean});
      noteOpenings(to, after);
      noteArrival(to);
      if (openRule >= 0 && !own && current == 0) {
        const Hash128 last = deriveRow(tap, after, h, to, clean);
        if (rowLast) *rowLast = last;
      }
    }
    for (const auto& [frame, entries] : run.middles) {
      Node quit = tap;
      quit.kind = MoveKind::QuitAt;
      quit.frames = static_cast<uint16_t>(frame);
      quit.goal = false;
      w.edges.push_back({p.id, titleFor(entries, quit), clean});
    }
    return h;
  };
  // The member with `slot` selected, reached from the class's state by its
  // selector; false (and the engine anywhere) when the game did not settle.
  auto toMember = [&](int slot, int& frames) {
    restoreBase();
    const TapRun run = runTap(w, viaCentre[slot]);
    frames = run.frames;
    return run.settled;
  };

  // Which buttons are the open row's own (read now: a tap may load another scene).
  std::vector<bool> rowOwn(buttons.size(), false);
  if (openRule >= 0)
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (const Binding& binding : buttons[i].object->button()->bindings)
        if (isPanelHandler(panelRules()[static_cast<std::size_t>(openRule)], binding.objectName,
                           binding.handlerName))
          rowOwn[i] = true;

  bool fresh = true;
  auto tapButton = [&](std::size_t i) {
    if (!fresh) restoreBase();
    fresh = false;
    const bool own = rowOwn[i];
    // Names, bindings and places do not change in play, so the restored
    // engine's button at the same place is the same button.
    const Button& b = buttons[i];
    const std::vector<Binding> bindings = w.engine().hitTest(b.centre.x, b.centre.y)->button()->bindings;
    // A selector: a button whose one binding selects a slot.
    const int slot = bindings.size() == 1 ? selectorSlot(bindings[0].objectName, bindings[0].handlerName) : 0;
    const bool selector = slot != 0;
    bool reads = false;
    for (const Binding& binding : bindings)
      reads = reads || touchesSelection(binding.objectName, binding.handlerName);
    const TapRun run = runTap(w, b.centre);
    if (!run.settled && !(reads && !selector && !members.empty())) {
      // From the other members too, when the tap leaves the selection.
      w.unsettled += 1 + members.size();
      return;
    }
    Hash128 h{};
    Hash128 rowLast{};
    if (run.settled)
      h = record(run, i, bindings, sel.selected, 0, 0, own, &rowLast);
    else
      ++w.unsettled;
    if (run.settled && openRule >= 0 && !own && rowMembers.size() > 1) {
      // Checked as it goes: the tap made for real from the last member.
      current = static_cast<uint32_t>(rowMembers.size() - 1);
      restoreBase();
      const TapRun other = runTap(w, b.centre);
      if (!other.settled || !(identityOf(w) == rowLast))
        failRow("differs after " + buttonNames[i] + " from a member found by the row's taps");
      current = 0;
      restoreBase();
      runTap(w, b.centre);  // back to the stored member's outcome for what follows
    }
    if (members.empty()) return;
    if (selector && (sel.selectable & (1u << slot))) {
      // From any member, the selector selects its slot and places the frame,
      // reading nothing the members differ in: the class's own member.
      if (!(h == classKey) || selectedSlot(w.engine()) != slot)
        fail(slot, "is selected, but its selector leads out of the class");
      return;
    }
    if (reads && !selector) {
      // From every member, through its selector.
      for (int k : members) {
        int selectFrames = 0;
        if (!toMember(k, selectFrames)) {
          fail(k, "cannot be selected");
          continue;
        }
        const TapRun other = runTap(w, b.centre);
        if (other.settled)
          record(other, i, bindings, k, k, selectFrames, own);
        else
          ++w.unsettled;
      }
      return;
    }
    // The tap neither reads nor writes the selection: from another member it
    // does the same, and only what the per-frame rules derive from the
    // selection differs. That member's outcome is this one with its slot
    // selected and one frame to derive.
    if (run.settled && selectedSlot(w.engine()) != sel.selected) {
      fail(sel.selected, "was changed by a tap that leaves the selection");
      return;
    }
    // The ending goes on changing from frame to frame (its covers fade), so
    // there, and on another scene, every member's tap is made for real; so
    // too a tap that is not the open row's own, whose outcome the row's
    // members share out above.
    const bool derive = w.selection.items && !atEnding(w.engine()) && !(openRule >= 0 && !own);
    for (int k : members) {
      Hash128 derived{};
      if (derive) {
        w.selection.items->item_Flame_Set = k;
        w.engine().runFrame();
        PanelStates after;
        derived = identityOf(w, &after);
        const uint32_t known = find(derived);
        const bool opens = (before.closed() & after.open & ~after.frozen) != 0 && options_.mergePanels;
        // New states, panel openings and a fixed sample of the rest are made
        // for real, which checks the argument as it goes.
        if (known < kUnknown && !opens && derived.a % kCheckOneIn != 0) {
          if (!(own && derived == classKey)) {
            w.edges.push_back({p.id, known, true});
            noteArrival(known);
          }
          continue;
        }
      }
      int selectFrames = 0;
      if (!toMember(k, selectFrames)) {
        fail(k, "cannot be selected");
        continue;
      }
      const TapRun other = runTap(w, b.centre);
      if (!other.settled) {
        fail(k, "never settles after a tap that settles from the class's state");
        continue;
      }
      if (!(record(other, i, bindings, k, k, selectFrames, own) == derived) && derive)
        fail(k, "differs after " + buttonNames[i] + ", a tap that leaves the selection");
    }
  };

  // The row's own taps from every member, as the members are found; then the
  // other taps from the stored member, with every member known.
  if (openRule >= 0)
    for (current = 0; current < rowMembers.size(); ++current)
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (rowOwn[i]) tapButton(i);
  current = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (!rowOwn[i]) tapButton(i);

  if (openRule >= 0) {
    // Every member must get back to the stored one by the row's taps.
    std::vector<bool> back(rowMembers.size(), false);
    back[0] = true;
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& [from, to] : rowEdges)
        if (back[to] && !back[from]) back[from] = grew = true;
    }
    if (std::find(back.begin(), back.end(), false) != back.end())
      failRow("reaches a setting by the row's taps that cannot get back");
    std::vector<uint64_t> hashes;
    for (const RowMember& m : rowMembers) hashes.push_back(m.hash);
    const uint32_t set = internSet(std::move(hashes));
    w.classes.emplace_back(p.id, set);
    for (uint32_t to : everyMemberArrives) w.arrivals.emplace_back(to, set);
  }
}

std::string Explorer::scriptFor(uint32_t id) const {
  std::vector<uint32_t> path;
  for (uint32_t at = id; at != kNone; at = nodes_[at].parent) path.push_back(at);
  std::reverse(path.begin(), path.end());
  std::string out;
  auto line = [&out](const std::string& s) { out += s + "\n"; };
  auto newProcess = [&](const Node& n) {
    line(kQuitLine);
    line("load TitleScene");
    line("frames " + std::to_string(n.titleFrames));
  };
  auto prefix = [&](const Node& n) {
    if (n.prefix == kNone) return;
    for (const auto& [button, frames] : prefixes_[n.prefix]) {
      line("tapon " + names_[button]);
      line("frames " + std::to_string(frames));
    }
  };
  for (uint32_t at : path) {
    const Node& n = nodes_[at];
    switch (n.kind) {
      case MoveKind::Start:
        line("load TitleScene");
        line("frames " + std::to_string(n.frames));
        break;
      case MoveKind::Tap:
        prefix(n);
        if (n.select != kNone) {
          line("tapon " + names_[n.select]);
          line("frames " + std::to_string(n.selectFrames));
        }
        line("tapon " + names_[n.button]);
        line("frames " + std::to_string(n.frames));
        break;
      case MoveKind::Quit:
        newProcess(n);
        break;
      case MoveKind::QuitAt:
        prefix(n);
        if (n.select != kNone) {
          line("tapon " + names_[n.select]);
          line("frames " + std::to_string(n.selectFrames));
        }
        line("tapon " + names_[n.button]);
        line("frames " + std::to_string(n.frames));
        newProcess(n);
        break;
    }
  }
  return out;
}

// Strongly connected components (Tarjan's, without recursion) of the graph
// of the given edges; returns a component number per state.
std::vector<uint32_t> components(std::size_t n, const std::vector<Edge>& edges, bool cleanOnly) {
  std::vector<uint32_t> first(n + 1, 0), to;
  for (const Edge& e : edges)
    if (e.to < n && (!cleanOnly || e.clean)) ++first[e.from + 1];
  for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
  to.resize(first[n]);
  {
    std::vector<uint32_t> fill(first.begin(), first.end() - 1);
    for (const Edge& e : edges)
      if (e.to < n && (!cleanOnly || e.clean)) to[fill[e.from]++] = e.to;
  }
  std::vector<uint32_t> index(n, kNone), low(n, 0), component(n, kNone), stack, next(n, 0);
  std::vector<uint32_t> call;  // the depth-first path
  uint32_t counter = 0, components = 0;
  for (uint32_t root = 0; root < n; ++root) {
    if (index[root] != kNone) continue;
    call.push_back(root);
    index[root] = low[root] = counter++;
    stack.push_back(root);
    next[root] = first[root];
    while (!call.empty()) {
      const uint32_t v = call.back();
      if (next[v] < first[v + 1]) {
        const uint32_t w = to[next[v]++];
        if (index[w] == kNone) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          next[w] = first[w];
          call.push_back(w);
        } else if (component[w] == kNone) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      call.pop_back();
      if (!call.empty()) low[call.back()] = std::min(low[call.back()], low[v]);
      if (low[v] == index[v]) {
        uint32_t w;
        do {
          w = stack.back();
          stack.pop_back();
          component[w] = components;
        } while (w != v);
        ++components;
      }
    }
  }
  return component;
}

std::vector<std::string> Explorer::proveMerges(std::vector<Worker>& workers, const std::vector<Edge>& edges) {
  std::vector<std::unordered_set<std::string>> seen(panelRules().size());
  for (Worker& w : workers)
    for (std::size_t r = 0; r < w.seen.size(); ++r) seen[r].insert(w.seen[r].begin(), w.seen[r].end());
  std::vector<std::vector<const std::string*>> settings(seen.size());
  for (std::size_t r = 0; r < seen.size(); ++r)
    for (const std::string& s : seen[r]) settings[r].push_back(&s);
  const std::vector<uint32_t> component = components(nodes_.size(), edges, true);
  std::vector<std::string> failures;
  std::mutex failuresMutex;
  std::atomic<std::size_t> nextIndex{0};
  std::atomic<int> errors{0};
  std::string error;
  std::vector<std::thread> pool;
  for (Worker& worker : workers)
    pool.emplace_back([&, wp = &worker] {
      Worker& w = *wp;
      for (std::size_t i; (i = nextIndex++) < openings_.size();) {
        try {
          const Opening& o = openings_[i];
          if (nodes_[o.state].goal) continue;
          const Snapshot snapshot = unpack(o.snapshot);
          restore(w, snapshot);
          ensureLayout(w);
          const PanelPlace* place = nullptr;
          for (const PanelPlace& p : w.places)
            if (p.rule == o.rule) place = &p;
          if (!place) throw std::runtime_error("a panel went missing");
          const std::string own = settingsOf(w.engine(), *place);
          for (const std::string* setting : settings[o.rule]) {
            putSettings(w.engine(), *place, *setting);
            const uint32_t id = find(identityOf(w));
            bool member = true;  // of the open row's class the state stands for, if it is one
            if (id != kNone && w.arrivalRule >= 0) {
              auto it = classSet_.find(id);
              member =
                  it != classSet_.end() &&
                  std::binary_search(sets_[it->second]->begin(), sets_[it->second]->end(), w.arrivalSetting);
            }
            if (id == kNone || component[id] != component[o.state] || !member) {
              std::lock_guard lock(failuresMutex);
              failures.push_back("panel " + std::string(panelRules()[o.rule].name) + ": from state " +
                                 std::to_string(o.state) +
                                 (id == kNone ? " a setting left behind is never reached"
                                  : !member   ? " a setting left behind is not one the open row's taps reach"
                                              : " a setting left behind is reached, but not both ways"));
              break;
            }
          }
          putSettings(w.engine(), *place, own);
        } catch (const std::exception& e) {
          if (errors++ == 0) {
            std::lock_guard lock(failuresMutex);
            error = e.what();
          }
        }
      }
    });
  for (auto& t : pool) t.join();
  if (errors) throw std::runtime_error(error);
  std::sort(failures.begin(), failures.end());
  return failures;
}

std::vector<std::string> Explorer::checkArrivals(const std::vector<Worker>& workers) {
  for (const Worker& w : workers)
    for (const auto& [state, set] : w.classes) classSet_[state] = set;
  std::set<std::pair<uint32_t, uint32_t>> checked;  // (class set, arrival set) known to be included
  std::vector<std::string> failures;
  std::size_t more = 0;
  for (const Worker& w : workers)
    for (const auto& [state, set] : w.arrivals) {
      auto it = classSet_.find(state);
      if (it == classSet_.end()) continue;  // not expanded (a bounded run)
      if (checked.count({it->second, set})) continue;
      const std::vector<uint64_t>& members = *sets_[it->second];
      const std::vector<uint64_t>& arriving = *sets_[set];
      if (std::includes(members.begin(), members.end(), arriving.begin(), arriving.end())) {
        checked.emplace(it->second, set);
        continue;
      }
      if (failures.size() < 20)
        failures.push_back("open panel: state " + std::to_string(state) +
                           " is reached with a setting its row's taps do not reach from it");
      else
        ++more;
    }
  if (more) failures.push_back("open panel: " + std::to_string(more) + " more such arrivals");
  return failures;
}

// How far a store content is from another the game can get to from it: the
// sum of the values still to grow (items' stages and locks' flags only grow
// as a game goes on); none when some value would have to fall.
constexpr int64_t kFar = INT64_MAX;
int64_t distanceTo(const Entries& from, const Entries& to) {
  int64_t sum = 0;
  std::size_t i = 0, j = 0;
  while (i < from.size() || j < to.size()) {
    const bool inFrom = i < from.size(), inTo = j < to.size();
    const int cmp = !inFrom ? 1 : !inTo ? -1 : from[i].first.compare(to[j].first);
    const int32_t a = cmp <= 0 ? from[i].second : 0, b = cmp >= 0 ? to[j].second : 0;
    if (b < a) return kFar;
    sum += b - a;
    if (cmp <= 0) ++i;
    if (cmp >= 0) ++j;
  }
  return sum;
}

bool Explorer::searchFromTitle(std::vector<Worker>& workers, const Entries& entries, std::size_t wanted,
                               std::vector<Entries>& next) {
  constexpr std::size_t kLocalLimit = 20000;
  const Hash128 key = hashEntries(entries);
  Worker& first = workers[0];
  first.game = freshGame();
  first.filterLayout = 0;
  showTitle(*first.game, entries);
  auto identity = [this](Worker& w) {
    ensureLayout(w);
    IdentityFilter plain;
    plain.skipObject = w.ambient;
    plain.skipImage.assign(w.ambient.size(), false);
    const std::vector<uint8_t> bytes = Snapshot::identity(w.engine(), &w.store(), plain);
    return hashBytes(bytes.data(), bytes.size());
  };
  std::unordered_set<Hash128, HashOf> seen{identity(first)}, offered;
  std::vector<Pending> level{pack(0, Snapshot::capture(first.engine(), &first.store()))};
  std::size_t states = 1;
  std::atomic<bool> done{false};
  bool reached = false;  // the ending or a proven store content (under the mutex)
  std::mutex mutex;
  // Under the mutex: true when the way on is proven already.
  auto offer = [&](Entries other) {
    const Hash128 h = hashEntries(other);
    if (h == key || !offered.insert(h).second) return false;
    if (proven_.count(h)) return true;
    next.push_back(std::move(other));
    return false;
  };
  // Every clean tap from one state: ways on, the ending, new states of this
  // store content for the next level.
  auto expandOne = [&](Worker& w, const Pending& packed, std::vector<Pending>& grown) {
    const Snapshot state = unpack(packed);
    restore(w, state);
    std::vector<Button> buttons = reachableButtons(w.engine());
    for (const Button& b : buttons) w.reached.insert(b.object->name());
    keepPlayable(buttons, entries.empty());
    const int selected = selectedSlot(w.engine());
    const int stage = selected >= 1 && selected <= 10 ? shownStage(w.engine(), selected) : 0;
    const uint64_t digest = progressDigest(w.engine());
    for (std::size_t i = 0; i < buttons.size() && !done; ++i) {
      if (i) restore(w, state);
      const std::vector<Binding> bindings =
          w.engine().hitTest(buttons[i].centre.x, buttons[i].centre.y)->button()->bindings;
      const TapRun run = runTap(w, buttons[i].centre);
      if (misleadingUse(w.engine(), bindings, selected, stage, digest)) continue;
      const bool ending = run.settled && atEnding(w.engine());
      Entries now = run.settled ? entriesOf(w.store()) : Entries{};
      const bool same = run.settled && hashEntries(now) == key;
      const Hash128 h = same ? identity(w) : Hash128{};
      std::lock_guard lock(mutex);
      bool found = ending;
      for (const auto& middle : run.middles) found = offer(middle.second) || found;
      if (run.settled && !same) found = offer(std::move(now)) || found;
      reached = reached || found;
      if (found || next.size() >= wanted) done = true;
      if (same && states < kLocalLimit && seen.insert(h).second) {
        ++states;
        grown.push_back(pack(0, Snapshot::capture(w.engine(), &w.store())));
      }
    }
  };
  while (!level.empty() && !done) {
    std::vector<std::vector<Pending>> grown(workers.size());
    std::atomic<std::size_t> at{0};
    auto work = [&](std::size_t k) {
      for (std::size_t i; !done && (i = at++) < level.size();) expandOne(workers[k], level[i], grown[k]);
    };
    std::vector<std::thread> pool;
    const std::size_t helpers = std::min(workers.size(), level.size()) - 1;
    for (std::size_t k = 1; k <= helpers; ++k) pool.emplace_back(work, k);
    work(0);
    for (auto& t : pool) t.join();
    proofStates_ += level.size();
    level.clear();
    for (auto& g : grown)
      for (auto& p : g) level.push_back(std::move(p));
  }
  return reached;
}

bool Explorer::proveStore(std::vector<Worker>& workers, const Entries& entries) {
  constexpr std::size_t kFirstOffers = 1;
  const Hash128 key = hashEntries(entries);
  if (proven_.count(key)) return true;
  if (failed_.count(key) || proving_.count(key)) return false;
  proving_.insert(key);
  bool ok = false;
  // The nearest way on first (measured, it makes the shortest proofs); only
  // if it leads nowhere, every way on the title's store content offers, the
  // one closest to a store content proven already (else the furthest along)
  // tried first.
  for (std::size_t wanted : {kFirstOffers, SIZE_MAX}) {
    std::vector<Entries> next;
    if (searchFromTitle(workers, entries, wanted, next)) {
      ok = true;
      break;
    }
    std::vector<std::pair<std::pair<int64_t, int64_t>, std::size_t>> order;
    for (std::size_t i = 0; i < next.size(); ++i) {
      int64_t nearest = kFar;
      for (const Entries& p : provenEntries_) nearest = std::min(nearest, distanceTo(next[i], p));
      order.push_back({{nearest, -distanceTo({}, next[i])}, i});
    }
    std::stable_sort(order.begin(), order.end());
    for (const auto& o : order)
      if ((ok = proveStore(workers, next[o.second]))) break;
    if (ok || next.size() < wanted) break;
  }
  proving_.erase(key);
  if (ok) {
    proven_.insert(key);
    provenEntries_.push_back(entries);
  } else {
    failed_.insert(key);
  }
  return ok;
}

void Explorer::replay(Worker& w) {
  for (const auto& [name, text] : options_.replays) {
    w.game = freshGame();
    w.filterLayout = 0;
    std::ostringstream sink;
    Console console(*w.game, sink);
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      try {
        console.execute(line);
      } catch (const ConsoleError& e) {
        throw std::runtime_error(name + ": line " + std::to_string(n) + ": " + e.what());
      }
      for (const Button& b : reachableButtons(w.engine())) w.reached.insert(b.object->name());
    }
  }
  w.game = freshGame();
  w.filterLayout = 0;
}

Result Explorer::run() {
  const auto began = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  const int threads = std::max(1, options_.threads);
  std::vector<Worker> workers(static_cast<std::size_t>(threads));
  for (Worker& w : workers) w.game = freshGame();

  // The root: a new process on an empty store, its title settled.
  {
    Worker& w = workers[0];
    Node root;
    root.frames = static_cast<uint16_t>(showTitle(*w.game, {}));
    intern(identityOf(w), root, w);
    std::lock_guard lock(titlesMutex_);
    titles_.emplace(hashEntries({}), std::make_pair(0u, root.frames));
  }

  double lastReport = 0;
  uint64_t expandedCount = 0;
  int level = 0;
  std::atomic<int> failures{0};
  std::string failure;
  std::mutex failureMutex;
  while (true) {
    std::vector<Pending> frontier;
    {
      std::lock_guard lock(nodesMutex_);
      frontier.swap(next_);
    }
    if (frontier.empty()) break;
    std::atomic<std::size_t> nextIndex{0};
    std::atomic<std::size_t> doneCount{0};
    std::vector<std::thread> pool;
    for (Worker& w : workers)
      pool.emplace_back([&, wp = &w] {
        for (std::size_t i; (i = nextIndex++) < frontier.size();) {
          try {
            expand(frontier[i], *wp);
          } catch (const std::exception& e) {
            std::lock_guard lock(failureMutex);
            if (failures++ == 0) failure = e.what();
          }
          frontier[i].packed = {};
          ++doneCount;
        }
      });
    for (bool last = false; !last;) {
      last = doneCount >= frontier.size() || failures != 0;
      if (!last) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const double now = seconds();
      // Every two seconds, and once at the end.
      bool finished = false;
      if (last) {
        std::lock_guard lock(nodesMutex_);
        finished = next_.empty();
      }
      if (options_.progress && (now - lastReport >= 2 || finished)) {
        lastReport = now;
        std::size_t states;
        {
          std::lock_guard lock(nodesMutex_);
          states = nodes_.size();
        }
        const uint64_t expanded = expandedCount + doneCount;
        std::size_t stores = 0;
        {
          std::lock_guard lock(storesMutex_);
          stores = stores_.size();
        }
        *options_.progress << "explore: level " << level << " states " << states << " stores " << stores
                           << " frontier " << (frontier.size() - doneCount) << " expanded " << expanded
                           << " rate " << static_cast<uint64_t>(expanded / std::max(now, 1e-3)) << "/s\n";
        options_.progress->flush();
      }
    }
    for (auto& t : pool) t.join();
    if (failures) throw std::runtime_error(failure);
    expandedCount += frontier.size();
    ++level;
  }

  // Which states can still reach the ending, over all moves and over clean
  // moves only; states left unexplored count as reaching it.
  const std::size_t n = nodes_.size();
  std::vector<Edge> edges;
  Result result;
  for (Worker& w : workers) {
    result.unsettled += w.unsettled;
    result.unproved.insert(result.unproved.end(), w.unproved.begin(), w.unproved.end());
    edges.insert(edges.end(), w.edges.begin(), w.edges.end());
  }
  // The handlers bound to a button some expanded state offered are not dead.
  auto forgetReached = [&] {
    for (Worker& w : workers) {
      for (const std::string& name : w.reached)
        for (const std::string& scene : scenes_->names())
          for (const ObjectData& od : scenes_->scene(scene)->objects)
            if (od.button && od.name == name)
              for (const BindingData& b : *od.button) bound_.erase(b.objectName + "." + b.handlerName);
      w.reached.clear();
    }
  };
  forgetReached();
  result.transitions = edges.size();
  std::vector<uint32_t> first(n + 1, 0), from;
  std::vector<bool> fromClean;
  std::vector<bool> optimistic(n, false);
  for (const Edge& e : edges) {
    if (e.to == kUnknown) optimistic[e.from] = true;
    else ++first[e.to + 1];
  }
  for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
  from.resize(first[n]);
  fromClean.resize(first[n]);
  {
    std::vector<uint32_t> fill(first.begin(), first.end() - 1);
    for (const Edge& e : edges) {
      if (e.to == kUnknown) continue;
      from[fill[e.to]] = e.from;
      fromClean[fill[e.to]++] = e.clean;
    }
  }
  auto reachesEnding = [&](bool cleanOnly) {
    std::vector<bool> reach(n, false);
    std::vector<uint32_t> queue;
    for (uint32_t i = 0; i < n; ++i)
      if (nodes_[i].goal || !nodes_[i].expanded || optimistic[i]) {
        reach[i] = true;
        queue.push_back(i);
      }
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const uint32_t to = queue[q];
      for (uint32_t k = first[to]; k < first[to + 1]; ++k)
        if ((!cleanOnly || fromClean[k]) && !reach[from[k]]) {
          reach[from[k]] = true;
          queue.push_back(from[k]);
        }
    }
    return reach;
  };
  const std::vector<bool> any = reachesEnding(false), clean = reachesEnding(true);
  result.states = n;
  result.exhausted = !limitHit_;
  {
    const std::vector<std::string> rows = checkArrivals(workers);
    result.unproved.insert(result.unproved.end(), rows.begin(), rows.end());
  }
  if (result.exhausted) {
    if (options_.progress)
      *options_.progress << "explore: proving " << openings_.size() << " panel openings\n";
    const std::vector<std::string> panels = proveMerges(workers, edges);
    result.unproved.insert(result.unproved.end(), panels.begin(), panels.end());
  }
  if (!result.unproved.empty()) result.exhausted = false;
  for (uint32_t i = 0; i < n; ++i) {
    if (!any[i]) result.stuck.push_back({i, scriptFor(i)});
    else if (!clean[i]) result.traps.push_back({i, scriptFor(i)});
  }
  replay(workers[0]);
  forgetReached();
  result.stores = stores_.size();
  if (options_.proveStores && limitHit_) {
    // Every reached state can quit and continue from its store's title: a
    // clean way from each title to the ending proves that no reached state
    // is stuck or a trap, also beyond the bound on the states (an exhausted
    // run has every title's answer already).
    const double proofBegan = seconds();
    // The run's own states first, in the order they were found.
    std::vector<const StoreSeen*> order;
    for (const auto& [key, seen] : stores_) order.push_back(&seen);
    std::sort(order.begin(), order.end(),
              [](const StoreSeen* a, const StoreSeen* b) { return a->state < b->state; });
    for (Worker& w : workers) w.filterLayout = 0;
    std::vector<const StoreSeen*> open;
    for (const StoreSeen* seen : order)
      if (!proveStore(workers, seen->entries)) open.push_back(seen);
    // A store content may have failed only because its way on led through
    // one still being proved: once more, with what is proven now.
    failed_.clear();
    for (const StoreSeen* seen : open)
      if (!proveStore(workers, seen->entries))
        result.unprovenStores.push_back({seen->state, scriptFor(seen->state)});
    // The states the proof went through are reachable too (by a quit, then
    // clean moves), so the buttons they offered count as reached.
    forgetReached();
    if (options_.progress)
      *options_.progress << "explore: stores " << result.stores << ", the title of "
                         << result.stores - result.unprovenStores.size()
                         << " proven to lead to the ending over clean moves (" << proofStates_ << " states, "
                         << static_cast<uint64_t>(seconds() - proofBegan) << " s)\n";
  }
  result.dead.assign(bound_.begin(), bound_.end());
  result.seconds = seconds();
  return result;
}

}  // namespace

Result explore(std::shared_ptr<const SceneLibrary> scenes, const Options& options) {
  Explorer explorer(std::move(scenes), options);
  return explorer.run();
}

void printResult(const Result& result, std::ostream& out) {
  auto block = [&out](const char* what, const Finding& f) {
    out << "# " << what << ": state " << f.state << "\n" << f.script << "\n";
  };
  for (const Finding& f : result.unprovenStores)
    out << "# not proven: state " << f.state << ": no clean way found to the ending from the title its store continues\n"
        << f.script << "\n";
  for (const Finding& f : result.stuck) block("stuck", f);
  for (const Finding& f : result.traps) block("trap", f);
  if (result.unsettled) out << "# " << result.unsettled << " taps after which the game never settled\n";
  for (const std::string& u : result.unproved) out << "# not exact: " << u << "\n";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", result.seconds);
  out << "states " << result.states << " transitions " << result.transitions << " exhausted "
      << (result.exhausted ? "yes" : "no") << " stuck " << result.stuck.size() << " traps "
      << result.traps.size() << " dead " << result.dead.size() << " seconds " << seconds << "\n";
  for (const std::string& d : result.dead) out << d << "\n";
}

}  // namespace fe::explore
