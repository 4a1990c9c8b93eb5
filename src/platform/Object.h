// Scene objects and the handles that refer to them.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace fe {

class Component;
class GameObject;
class Engine;
struct HandlerInfo;

// Owns the slots that handles resolve through. A slot's generation changes when
// its object is destroyed, so every handle to it reads as empty from then on.
class ObjectRegistry {
 public:
  struct Slot {
    GameObject* object = nullptr;
    uint32_t generation = 1;
  };
  uint32_t add(GameObject* object);
  void remove(uint32_t index);
  GameObject* resolve(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.object : nullptr;
  }
  uint32_t generationOf(uint32_t index) const { return slots_[index].generation; }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// A reference to a scene object that reads as empty once the object is gone.
// The convenience methods do nothing (or return a neutral value) on an empty
// handle, so game code never dereferences a destroyed object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const ObjectRegistry* registry, uint32_t index, uint32_t generation)
      : registry_(registry), index_(index), generation_(generation) {}

  GameObject* get() const { return registry_ ? registry_->resolve(index_, generation_) : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  // Once referred to an object that has since been destroyed.
  bool expired() const { return registry_ && !get(); }
  uint32_t index() const { return index_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
    return a.get() == b.get();
  }

  inline void setActive(bool shown) const;
  bool activeSelf() const;
  inline void setLocalPosition(float x, float y, float z) const;
  Vec3 localPosition() const;
  inline const Sprite* sprite() const;
  inline void setSprite(const Sprite* sprite) const;
  Color color() const;
  void setColor(Color color) const;
  template <class C>
  C* getComponent() const;

 private:
  const ObjectRegistry* registry_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

struct Image {
  const Sprite* sprite = nullptr;
  Color color;
};

// A button press calls each binding in order. Bindings are resolved when the
// scene is built; one whose object is gone does nothing.
struct Binding {
  std::string objectName;
  std::string handlerName;
  ObjectRef target;
  int componentIndex = -1;
  const HandlerInfo* handler = nullptr;
};

struct Button {
  std::vector<Binding> bindings;
};

class alignas(64) GameObject {
 public:
  GameObject(std::string name, Engine& engine) : name_(std::move(name)), engine_(&engine) {}
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  ObjectRef ref() const { return self_; }

  ObjectRef parent() const { return parent_; }
  void setParent(ObjectRef parent) { parent_ = parent; }

  bool activeSelf() const { return active_; }
  void setActive(bool shown) {
    if (active_ == shown) return;
    active_ = shown;
    noteWrite();
  }
  // Shown itself and every ancestor shown.
  bool activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_.get())
      if (!o->active_) return false;
    return true;
  }

  Vec3 localPosition() const { return position_; }
  void setLocalPosition(Vec3 p) {
    // Bit for bit: 0 and -0 print differently.
    if (std::memcmp(&position_, &p, sizeof p) == 0) return;
    position_ = p;
    noteWrite();
  }
  Vec3 worldPosition() const;  // sum of own and ancestors' local positions

  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }

  // Children are drawn and hit-tested only inside this object's rectangle.
  bool clipsChildren() const { return clipsChildren_; }
  void setClipsChildren(bool clip) { clipsChildren_ = clip; }

  // The writable image counts as written (when watched) each time it is asked
  // for; a pointer kept from it writes unseen.
  Image* image() {
    if (!image_) return nullptr;
    noteWrite();
    return &*image_;
  }
  const Image* image() const { return image_ ? &*image_ : nullptr; }
  void setImage(Image image) {
    image_ = image;
    noteWrite();
  }
  void setSprite(const Sprite* sprite) {
    if (!image_ || image_->sprite == sprite) return;
    image_->sprite = sprite;
    noteWrite();
  }

  // Whether Engine::watch was called for this object.
  bool watched() const { return watchedWrites_ != nullptr; }

  // Set when the scene is built; the engine hit-tests only objects that have one.
  Button* button() { return button_ ? &*button_ : nullptr; }
  const Button* button() const { return button_ ? &*button_ : nullptr; }

  bool keptAcrossLoads() const { return keep_; }

  template <class C>
  C* getComponent() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<C*>(c.get())) return typed;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  void noteWrite() {
    if (watchedWrites_) ++*watchedWrites_;
  }
  // What frames, hit tests and snapshots read of every object comes first,
  // in one cache line (the class is aligned to one).
  bool active_ = true;
  bool clipsChildren_ = false;
  bool keep_ = false;
  Vec3 position_;
  Vec2 size_;
  std::optional<Image> image_;
  ObjectRef parent_;
  uint64_t* watchedWrites_ = nullptr;  // the engine's count, once watched
  std::string name_;
  Engine* engine_;
  ObjectRef self_;
  std::optional<Button> button_;
  std::vector<std::unique_ptr<Component>> components_;
};

// The per-frame rules call these some hundred times a frame.
void ObjectRef::setActive(bool shown) const {
  if (GameObject* o = get()) o->setActive(shown);
}
void ObjectRef::setLocalPosition(float x, float y, float z) const {
  if (GameObject* o = get()) o->setLocalPosition({x, y, z});
}
const Sprite* ObjectRef::sprite() const {
  const GameObject* o = get();
  return o && o->image() ? o->image()->sprite : nullptr;
}
void ObjectRef::setSprite(const Sprite* sprite) const {
  if (GameObject* o = get()) o->setSprite(sprite);
}

template <class C>
C* ObjectRef::getComponent() const {
  GameObject* o = get();
  return o ? o->getComponent<C>() : nullptr;
}

}  // namespace fe
