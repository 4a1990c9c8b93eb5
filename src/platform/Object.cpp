/*
 * Backs the object handles: it hands out and recycles the registry slots an ObjectRef resolves
 * through, and gives handle calls a neutral result when the object is gone.
 */
#include "platform/Object.h"

#include "platform/Component.h"

namespace fe {

uint32_t ObjectRegistry::add(GameObject* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return index;
}

void ObjectRegistry::remove(uint32_t index) {
  Slot& s = slots_[index];
  s.object = nullptr;
  // Handles made before this carry the old number, so they stay empty even after add() reuses the
  // slot.
  ++s.generation;
  free_.push_back(index);
}

bool ObjectRef::activeSelf() const {
  GameObject* o = get();
  return o && o->activeSelf();
}
Vec3 ObjectRef::localPosition() const {
  GameObject* o = get();
  return o ? o->localPosition() : Vec3{};
}
Color ObjectRef::color() const {
  // Const picks the const image(), so reading does not count as a write.
  const GameObject* o = get();
  return o && o->image() ? o->image()->color : Color{};
}
void ObjectRef::setColor(Color color) const {
  GameObject* o = get();
  if (o && o->image()) o->image()->color = color;
}

GameObject::~GameObject() = default;

Vec3 GameObject::worldPosition() const {
  Vec3 p;
  for (const GameObject* o = this; o; o = o->parent_.get()) {
    p.x += o->position_.x;
    p.y += o->position_.y;
    p.z += o->position_.z;
  }
  return p;
}

}  // namespace fe
