#include "game/RuleInputs.h"

#include <optional>
#include <string>

#include "platform/Component.h"

namespace game {
namespace {

template <class T>
void addContents(RuleInputs& in, const std::vector<T>& v) {
  in.add(v.data(), v.size() * sizeof(T));
}

}  // namespace

void RuleInputs::addComponent(const fe::Component& c, std::size_t size) {
  add(&c, size);
  // The field table hands out writable addresses; nothing is written here.
  auto& owner = const_cast<fe::Component&>(c);
  for (const fe::FieldInfo& f : c.componentType().fields) {
    const void* at = f.address(owner);
    switch (f.kind) {
      case fe::FieldKind::String: {
        const auto& s = *static_cast<const std::string*>(at);
        add(s.data(), s.size());
        break;
      }
      case fe::FieldKind::OptString:
        if (const auto& s = *static_cast<const std::optional<std::string>*>(at)) add(s->data(), s->size());
        break;
      case fe::FieldKind::IntArray:
        addContents(*this, *static_cast<const std::vector<int32_t>*>(at));
        break;
      case fe::FieldKind::FloatArray:
        addContents(*this, *static_cast<const std::vector<float>*>(at));
        break;
      case fe::FieldKind::ObjectArray:
        addContents(*this, *static_cast<const std::vector<fe::ObjectRef>*>(at));
        break;
      case fe::FieldKind::SpriteArray:
        addContents(*this, *static_cast<const std::vector<const fe::Sprite*>*>(at));
        break;
      case fe::FieldKind::ClipArray:
        addContents(*this, *static_cast<const std::vector<const fe::SoundClip*>*>(at));
        break;
      case fe::FieldKind::Int:
      case fe::FieldKind::Float:
      case fe::FieldKind::Bool:
      case fe::FieldKind::Object:
      case fe::FieldKind::SpriteRef:
      case fe::FieldKind::Clip:
        break;  // held in the component's bytes
    }
  }
}

}  // namespace game
