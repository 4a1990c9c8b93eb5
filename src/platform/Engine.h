// The engine: one loaded scene, its objects and components, the frame loop,
// the game clock and the delayed calls.
//
// A frame is: queued touches, then due delayed calls in due order (ties in
// scheduling order), then every component's Update in scene order, then the
// store's commit, then a pending scene load. Game time is the frame count times
// the step, never a running sum.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneData.h"
#include "platform/Services.h"

namespace fe {

// Reference screen: 720 x 1280 units, a phone held upright. World coordinates
// have their origin at the screen centre with y up; screen coordinates (taps)
// have theirs at the top-left corner with y down.
inline constexpr float kScreenWidth = 720;
inline constexpr float kScreenHeight = 1280;
inline constexpr double kDefaultStep = 1.0 / 60.0;

struct EngineServices {
  KeyValueStore* store = nullptr;
  AudioOut* audio = nullptr;
  Browser* browser = nullptr;
  AdService* ads = nullptr;
};

class Engine {
 public:
  Engine(const SceneSource& scenes, EngineServices services, double step = kDefaultStep);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Scenes. loadScene asks for a change applied at the end of the current
  // frame; loadSceneNow applies it at once. Both return false (and change
  // nothing) for an unknown scene name.
  bool loadScene(std::string_view name);
  bool loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  bool hasScene(std::string_view name) const { return scenes_.scene(name) != nullptr; }

  // Objects in scene order (kept objects first, in the order they were kept).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // First object in scene order with that name; empty when none.
  ObjectRef find(std::string_view name) const;
  // A kept object survives scene loads; at each load, its components' object
  // fields that referred into the scene that ends are emptied.
  void keepAcrossLoads(GameObject& object);

  // Watched objects. Every change of a watched object's shown flag, position
  // or image (and every destruction of one) adds to watchedWrites(): while the
  // count stays, every watched object holds what it held. Per-frame rules
  // watch the objects they set and read, to skip a frame that would redo what
  // those objects already hold. Code that changes objects other than through
  // GameObject's setters (a restore of saved state) must add to the count.
  void watch(GameObject& object) { object.watchedWrites_ = &watchedWrites_; }
  uint64_t watchedWrites() const { return watchedWrites_; }

  // Writes to components' fields made through their tables rather than by
  // the components' own code (the console's set, a snapshot put back) are
  // counted here by whoever makes them. A component whose settings only the
  // table writes may keep what it derived from them while the count stays.
  void noteFieldWrites() { ++fieldWrites_; }
  uint64_t fieldWrites() const { return fieldWrites_; }

  // Time.
  void runFrame();
  int64_t frameCount() const { return frame_; }
  double step() const { return step_; }
  double time() const { return static_cast<double>(frame_) * step_; }
  // How many scene loads this engine has applied, and a number no other
  // engine of this process has: together they name an object layout.
  uint64_t sceneLoads() const { return sceneLoads_; }
  uint64_t serial() const { return serial_; }
  // Each object's position in objects() by its handle's slot (ObjectRef::
  // index()), -1 for a free slot. Positions change only with a scene load.
  const std::vector<int32_t>& positionOfSlot() const { return positionOfSlot_; }
  // The handle of each object in objects(), by position.
  const std::vector<ObjectRef>& refOfPosition() const { return refOfPosition_; }
  // A scene change asked for and not yet applied.
  bool loadPending() const { return !pendingLoad_.empty(); }

  // Touch. tap() hit-tests a screen point at once and presses what it finds;
  // queueTap() defers the same to the start of the next frame.
  GameObject* hitTest(float screenX, float screenY) const;
  bool tap(float screenX, float screenY);
  void queueTap(float screenX, float screenY);
  // Calls every binding of the object's button, in order.
  void press(GameObject& object);
  // Whether a shown object's rectangle lies (partly) on screen and inside
  // every clipping ancestor.
  bool onScreen(const GameObject& object) const;

  // Delayed calls waiting to run, for tracing.
  struct PendingCall {
    Component* target;
    ObjectRef owner;
    void (*routine)(Component&, int32_t);
    int32_t argument;
    double due;
    uint64_t sequence;
    const char* name;
  };
  const std::vector<PendingCall>& pendingCalls() const { return pending_; }

  EngineServices& services() { return services_; }
  const ObjectRegistry& registry() const { return registry_; }

  static Vec2 screenToWorld(float screenX, float screenY) {
    return {screenX - kScreenWidth / 2, kScreenHeight / 2 - screenY};
  }

 private:
  friend class Component;
  friend class Snapshot;
  void schedule(Component& target, const HandlerInfo& step, double delay);
  void applySceneLoad(const SceneData& data);
  void destroyObject(std::size_t index);
  void runDueCalls();

  const SceneSource& scenes_;
  EngineServices services_;
  double step_;
  int64_t frame_ = 0;
  uint64_t sceneLoads_ = 0;
  uint64_t serial_;
  uint64_t nextSequence_ = 0;
  uint64_t watchedWrites_ = 0;
  uint64_t fieldWrites_ = 0;
  std::string sceneName_;
  std::string pendingLoad_;
  ObjectRegistry registry_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // The per-frame updates in scene order: a component each, or a run of one
  // type's components updated together (its first entry names the run).
  struct Updater {
    GameObject* object;
    void (*run)(Component* const*, std::size_t, float);
    uint32_t count;
  };
  void listUpdaters();
  std::vector<Updater> updaters_;
  std::vector<Component*> updateOrder_;      // the component of each entry of updaters_
  std::vector<GameObject*> withComponents_;  // objects_ that have components, in scene order
  std::vector<int32_t> positionOfSlot_;
  std::vector<ObjectRef> refOfPosition_;
  std::vector<GameObject*> withButtons_;  // objects_ that have a button, in scene order
  std::vector<PendingCall> pending_;
  std::vector<PendingCall> dueScratch_;
  std::vector<Vec2> queuedTaps_;
};

}  // namespace fe
