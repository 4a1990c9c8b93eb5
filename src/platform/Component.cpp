/*
 * Looks up field and handler rows by name in a component type's tables, and forwards what a
 * component asks for to the engine that owns its object. The forwarding calls reach the engine
 * through the component's object pointer, so none may run before the engine has set it, for
 * instance in a constructor. Name lookups are linear and return the first match, or null.
 */
#include "platform/Component.h"

#include "platform/Engine.h"

namespace fe {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "text";
    case FieldKind::OptString: return "text or null";
    case FieldKind::Object: return "object";
    case FieldKind::SpriteRef: return "sprite";
    case FieldKind::Clip: return "clip";
    case FieldKind::IntArray: return "int array";
    case FieldKind::FloatArray: return "float array";
    case FieldKind::ObjectArray: return "object array";
    case FieldKind::SpriteArray: return "sprite array";
    case FieldKind::ClipArray: return "clip array";
  }
  return "?";
}

const FieldInfo* ComponentType::field(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (fieldName == f.name) return &f;
  return nullptr;
}

const HandlerInfo* ComponentType::handler(std::string_view handlerName) const {
  for (const HandlerInfo& h : handlers)
    if (handlerName == h.name) return &h;
  return nullptr;
}

void AudioSource::playOneShot(const SoundClip* clip) const {
  if (out_ && clip) out_->playOneShot(*clip);
}

ObjectRef Component::find(std::string_view objectName) const { return engine().find(objectName); }
AudioSource Component::soundPlayer() const { return AudioSource(engine().services().audio); }
// The engine may be built with null services, but this dereferences the pointer, so a component
// may call it only where a store was supplied. The browser and ad accessors below have the same
// precondition.
KeyValueStore& Component::store() const { return *engine().services().store; }
Browser& Component::browser() const { return *engine().services().browser; }
AdService& Component::ads() const { return *engine().services().ads; }
void Component::loadScene(std::string_view sceneName) const { engine().loadScene(sceneName); }
void Component::keepAcrossLoads() const { engine().keepAcrossLoads(gameObject()); }

void Component::scheduleCall(const HandlerInfo& step, double delaySeconds) {
  engine().schedule(*this, step, delaySeconds);
}

// Keeps only the address, so the type must outlive the registry.
void ComponentRegistry::add(const ComponentType& type) { types_.push_back(&type); }

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  for (const ComponentType* t : types_)
    if (name == t->name) return t;
  return nullptr;
}

}  // namespace fe
