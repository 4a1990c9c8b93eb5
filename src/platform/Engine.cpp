/*
 * Builds scenes from their data and advances them by a fixed step per frame. A load destroys the
 * objects that are not kept, creates the new ones in passes, rebuilds the derived lists, then runs
 * Awake and Start. The frame loop and the hit test walk those lists, which hold raw pointers into
 * objects_, so they must be rebuilt or pruned whenever an object goes. Delayed calls carry a
 * handle to their owner, which is tested before the raw component pointer is used.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

namespace fe {
namespace {

// Due times and the clock are computed separately in floating point and may differ in the last
// bits. At 1/60 s a step, a 4.5 s call made in frame 10 belongs to frame 280; without this slack,
// rounding could push it to 281.
constexpr double kTimeEpsilon = 1e-6;

// Points on an edge count as inside, but two rectangles that merely share an edge do not
// intersect.
struct Rect {
  float left, bottom, right, top;
  bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
  bool intersects(const Rect& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

Rect worldRect(const GameObject& o) {
  Vec3 p = o.worldPosition();
  Vec2 s = o.size();
  return {p.x - s.x / 2, p.y - s.y / 2, p.x + s.x / 2, p.y + s.y / 2};
}

// False when a clipping ancestor hides the point.
bool insideClips(const GameObject& o, Vec2 p) {
  for (const GameObject* a = o.parent().get(); a; a = a->parent().get())
    if (a->clipsChildren() && !worldRect(*a).contains(p)) return false;
  return true;
}

// Writes one scene value through the field's untyped address. The type held by the variant must be
// exactly the member's type, since the cast checks nothing.
void assignField(Component& c, const FieldValue& fv,
                 const std::unordered_map<std::string_view, ObjectRef>& byName) {
  void* at = fv.field->address(c);
  auto resolve = [&](const FieldValue::ObjectName& n) {
    auto it = byName.find(n.name);
    return it == byName.end() ? ObjectRef{} : it->second;
  };
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, FieldValue::ObjectName>) {
          *static_cast<ObjectRef*>(at) = resolve(v);
        } else if constexpr (std::is_same_v<T, std::vector<FieldValue::ObjectName>>) {
          auto& out = *static_cast<std::vector<ObjectRef>*>(at);
          out.clear();
          // A name that is not found still takes a slot, as an empty handle, so later entries keep
          // their index and the length matches the scene data.
          for (const auto& n : v) out.push_back(resolve(n));
        } else {
          *static_cast<T*>(at) = v;
        }
      },
      fv.value);
}

// Empties the component's object fields whose object is gone, so a component
// kept across a load holds no handle into the scene that load ended.
void forgetDestroyed(Component& c) {
  for (const FieldInfo& f : c.componentType().fields) {
    if (f.kind == FieldKind::Object) {
      auto& ref = *static_cast<ObjectRef*>(f.address(c));
      if (ref.expired()) ref = ObjectRef{};
    } else if (f.kind == FieldKind::ObjectArray) {
      // Entries are emptied in place, not erased, because game code relies on array lengths
      // staying fixed after loading.
      for (ObjectRef& ref : *static_cast<std::vector<ObjectRef>*>(f.address(c)))
        if (ref.expired()) ref = ObjectRef{};
    }
  }
}

}  // namespace

Engine::Engine(const SceneSource& scenes, EngineServices services, double step)
    : scenes_(scenes), services_(services), step_(step) {
  static std::atomic<uint64_t> engines{0};
  serial_ = ++engines;
  pending_.reserve(256);
  dueScratch_.reserve(256);
}

Engine::~Engine() {
  while (!objects_.empty()) destroyObject(objects_.size() - 1);
}

// Only records the name, so the component that asks is not destroyed while its method still runs.
// A second valid request in the same frame replaces the first; an unknown name leaves the earlier
// request standing.
bool Engine::loadScene(std::string_view name) {
  if (!scenes_.scene(name)) return false;
  pendingLoad_ = std::string(name);
  return true;
}

bool Engine::loadSceneNow(std::string_view name) {
  const SceneData* data = scenes_.scene(name);
  if (!data) return false;
  pendingLoad_.clear();
  applySceneLoad(*data);
  return true;
}

ObjectRef Engine::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name() == name) return o->ref();
  return {};
}

void Engine::keepAcrossLoads(GameObject& object) { object.keep_ = true; }

// The object is moved to a local first, so it stays alive while the lists are pruned and its
// handle slot is read; it is freed on return. It must leave withComponents_ before listUpdaters,
// which walks that list.
void Engine::destroyObject(std::size_t index) {
  std::unique_ptr<GameObject> doomed = std::move(objects_[index]);
  if (doomed->watched()) ++watchedWrites_;
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
  std::erase(withComponents_, doomed.get());
  listUpdaters();
  std::erase(withButtons_, doomed.get());
  registry_.remove(doomed->self_.index());
}

void Engine::listUpdaters() {
  updaters_.clear();
  updateOrder_.clear();
  for (GameObject* o : withComponents_)
    for (const auto& c : o->components_) {
      updaters_.push_back({o, nullptr, 1});
      updateOrder_.push_back(c.get());
    }
  // A run starts at its first component and spans those of its type that
  // follow at once; the rest of the run is passed over.
  for (std::size_t i = 0; i < updaters_.size();) {
    auto run = updateOrder_[i]->componentType().updateRun;
    std::size_t end = i + 1;
    while (run && end < updaters_.size() && updateOrder_[end]->componentType().updateRun == run) ++end;
    // Only the first entry of a run is rewritten. For types A, B, B, B, C where B has an
    // updateRun, entry 1 gets count 3 and the frame loop visits entries 0, 1 and 4.
    if (run) updaters_[i] = {updaters_[i].object, run, static_cast<uint32_t>(end - i)};
    i = end;
  }
}

void Engine::applySceneLoad(const SceneData& data) {
  // Going backwards keeps the indices still to be visited valid after each erase.
  for (std::size_t i = objects_.size(); i-- > 0;)
    if (!objects_[i]->keep_) destroyObject(i);
  for (const auto& kept : objects_)
    for (const auto& c : kept->components_) forgetDestroyed(*c);
  std::erase_if(pending_, [](const PendingCall& c) { return !c.owner; });
  sceneName_ = data.name;
  ++sceneLoads_;

  const std::size_t first = objects_.size();
  std::unordered_map<std::string_view, ObjectRef> byName;
  for (const ObjectData& od : data.objects) {
    auto obj = std::make_unique<GameObject>(od.name, *this);
    uint32_t index = registry_.add(obj.get());
    obj->self_ = ObjectRef(&registry_, index, registry_.generationOf(index));
    // A parent must come earlier in the scene data than its children; at() throws otherwise. Kept
    // objects are not in byName, so they cannot be named as parents.
    if (!od.parent.empty()) obj->parent_ = byName.at(od.parent);
    obj->active_ = od.active;
    obj->position_ = od.position;
    obj->size_ = od.size;
    obj->clipsChildren_ = od.clipsChildren;
    obj->image_ = od.image;
    // With duplicate names emplace keeps the first object, and later ones cannot be reached by
    // name from the scene data.
    byName.emplace(obj->name(), obj->self_);
    objects_.push_back(std::move(obj));
  }
  // Components wait until every object exists, so a field may name an object listed further down.
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    const ObjectData& od = data.objects[i];
    GameObject& obj = *objects_[first + i];
    for (const ComponentData& cd : od.components) {
      std::unique_ptr<Component> c = cd.type->create();
      c->object_ = &obj;
      for (const FieldValue& fv : cd.fields) assignField(*c, fv, byName);
      obj.components_.push_back(std::move(c));
    }
  }
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    const ObjectData& od = data.objects[i];
    if (!od.button) continue;
    Button button;
    for (const BindingData& bd : *od.button) {
      Binding b{bd.objectName, bd.handlerName, {}, -1, nullptr};
      auto it = byName.find(bd.objectName);
      if (it != byName.end()) {
        b.target = it->second;
        const auto& comps = it->second.get()->components();
        // The first component with a handler of that name wins. If there is none, the binding
        // stays with a null handler and press skips it.
        for (std::size_t k = 0; k < comps.size() && !b.handler; ++k) {
          if (const HandlerInfo* h = comps[k]->componentType().handler(bd.handlerName)) {
            b.handler = h;
            b.componentIndex = static_cast<int>(k);
          }
        }
      }
      button.bindings.push_back(std::move(b));
    }
    objects_[first + i]->button_ = std::move(button);
  }
  withComponents_.clear();
  withButtons_.clear();
  for (const auto& o : objects_) {
    if (!o->components_.empty()) withComponents_.push_back(o.get());
    if (o->button_) withButtons_.push_back(o.get());
  }
  listUpdaters();
  positionOfSlot_.assign(positionOfSlot_.size(), -1);
  refOfPosition_.clear();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    refOfPosition_.push_back(objects_[i]->self_);
    const uint32_t slot = objects_[i]->self_.index();
    // Slots can outrun the table: slot 5 with a table of 3 grows it to 6, leaving 3 and 4 at -1.
    if (slot >= positionOfSlot_.size()) positionOfSlot_.resize(slot + 1, -1);
    positionOfSlot_[slot] = static_cast<int32_t>(i);
  }
  // Awake at creation, then Start once every component of the scene exists.
  const std::size_t last = objects_.size();
  // Starting at first leaves out kept objects, whose components are not awakened or started again.
  for (std::size_t i = first; i < last; ++i)
    for (const auto& c : objects_[i]->components_) c->Awake();
  for (std::size_t i = first; i < last; ++i)
    for (const auto& c : objects_[i]->components_) c->Start();
}

void Engine::schedule(Component& target, const HandlerInfo& step, double delay) {
  pending_.push_back(
      {&target, target.gameObject().ref(), step.routine, step.argument, time() + delay, nextSequence_++, step.name});
}

void Engine::runDueCalls() {
  const double now = time() + kTimeEpsilon;
  dueScratch_.clear();
  // Due calls are copied out and removed from pending_ before any runs, because a routine may
  // schedule more and so reallocate that vector. A call scheduled here with zero delay therefore
  // waits for the next frame.
  for (const PendingCall& c : pending_)
    if (c.due <= now) dueScratch_.push_back(c);
  if (dueScratch_.empty()) return;
  std::erase_if(pending_, [now](const PendingCall& c) { return c.due <= now; });
  std::sort(dueScratch_.begin(), dueScratch_.end(), [](const PendingCall& a, const PendingCall& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (const PendingCall& c : dueScratch_)
    if (c.owner) c.routine(*c.target, c.argument);
}

void Engine::runFrame() {
  ++frame_;
  if (!queuedTaps_.empty()) {
    std::vector<Vec2> taps;
    // A tap queued by a handler lands in the emptied member and waits for the next frame.
    taps.swap(queuedTaps_);
    for (Vec2 t : taps) tap(t.x, t.y);
  }
  runDueCalls();
  const float dt = static_cast<float>(step_);
  for (std::size_t i = 0; i < updaters_.size();) {
    const Updater& u = updaters_[i];
    if (u.run) {
      u.run(&updateOrder_[i], u.count, dt);
      i += u.count;
      continue;
    }
    if (u.object->activeInHierarchy()) updateOrder_[i]->Update(dt);
    ++i;
  }
  if (services_.store) services_.store->commit();
  if (!pendingLoad_.empty()) {
    // The request is taken out before loading, so a load asked for by the new scene's Awake or
    // Start survives until the end of the next frame.
    std::string name;
    name.swap(pendingLoad_);
    if (const SceneData* data = scenes_.scene(name)) applySceneLoad(*data);
  }
}

GameObject* Engine::hitTest(float screenX, float screenY) const {
  const Vec2 p = screenToWorld(screenX, screenY);
  // Walks from the back, so where buttons overlap the one latest in scene order gets the touch.
  // One refusing component is enough to pass it on to an earlier button.
  for (std::size_t i = withButtons_.size(); i-- > 0;) {
    GameObject& o = *withButtons_[i];
    if (!o.activeInHierarchy()) continue;
    if (!worldRect(o).contains(p) || !insideClips(o, p)) continue;
    bool accepts = true;
    for (const auto& c : o.components()) accepts = accepts && c->acceptsTouch();
    if (accepts) return &o;
  }
  return nullptr;
}

bool Engine::tap(float screenX, float screenY) {
  GameObject* hit = hitTest(screenX, screenY);
  if (!hit) return false;
  press(*hit);
  return true;
}

void Engine::queueTap(float screenX, float screenY) { queuedTaps_.push_back({screenX, screenY}); }

void Engine::press(GameObject& object) {
  if (!object.button()) return;
  // A handler may not change bindings, but copying keeps the loop safe anyway.
  const std::vector<Binding> bindings = object.button()->bindings;
  for (const Binding& b : bindings) {
    GameObject* target = b.target.get();
    if (!target || !b.handler) continue;
    const auto& comps = target->components();
    if (b.componentIndex >= 0 && static_cast<std::size_t>(b.componentIndex) < comps.size())
      b.handler->call(*comps[static_cast<std::size_t>(b.componentIndex)]);
  }
}

bool Engine::onScreen(const GameObject& object) const {
  // World bounds are -360 to 360 across and -640 to 640 up. An object 100 wide centred at x = 410
  // has its left edge at 360, so it only touches the screen and counts as off it.
  const Rect screen{-kScreenWidth / 2, -kScreenHeight / 2, kScreenWidth / 2, kScreenHeight / 2};
  Rect r = worldRect(object);
  if (!r.intersects(screen)) return false;
  for (const GameObject* a = object.parent().get(); a; a = a->parent().get())
    if (a->clipsChildren() && !r.intersects(worldRect(*a))) return false;
  return true;
}

}  // namespace fe
