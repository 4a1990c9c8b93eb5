// The one dispatch from a field's kind to its C++ type. The loader, the
// console and snapshots read and write fields through it instead of each
// switching on FieldKind.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"

namespace fe {

template <class T>
struct IsArrayField : std::false_type {};
template <class T>
struct IsArrayField<std::vector<T>> : std::true_type {};
// Whether a field type is one of the array kinds.
template <class T>
constexpr bool kIsArrayField = IsArrayField<T>::value;

// Calls visit(std::type_identity<T>{}) with the C++ type T of the kind
// (fieldKindOf<T>() == kind) and returns what it returns; every kind's call
// must return the same type.
template <class Visitor>
decltype(auto) visitKind(FieldKind kind, Visitor&& visit) {
  switch (kind) {
    case FieldKind::Int: return visit(std::type_identity<int32_t>{});
    case FieldKind::Float: return visit(std::type_identity<float>{});
    case FieldKind::Bool: return visit(std::type_identity<bool>{});
    case FieldKind::String: return visit(std::type_identity<std::string>{});
    case FieldKind::OptString: return visit(std::type_identity<std::optional<std::string>>{});
    case FieldKind::Object: return visit(std::type_identity<ObjectRef>{});
    case FieldKind::SpriteRef: return visit(std::type_identity<const Sprite*>{});
    case FieldKind::Clip: return visit(std::type_identity<const SoundClip*>{});
    case FieldKind::IntArray: return visit(std::type_identity<std::vector<int32_t>>{});
    case FieldKind::FloatArray: return visit(std::type_identity<std::vector<float>>{});
    case FieldKind::ObjectArray: return visit(std::type_identity<std::vector<ObjectRef>>{});
    case FieldKind::SpriteArray: return visit(std::type_identity<std::vector<const Sprite*>>{});
    case FieldKind::ClipArray: return visit(std::type_identity<std::vector<const SoundClip*>>{});
  }
  throw std::logic_error("a field kind without a type");
}

// Calls visit(T&) with the field `field` of component c, typed, and returns
// what it returns (the same type for every kind).
template <class Visitor>
decltype(auto) visitField(const FieldInfo& field, Component& c, Visitor&& visit) {
  return visitKind(field.kind, [&](auto type) -> decltype(auto) {
    using T = typename decltype(type)::type;
    return visit(*static_cast<T*>(field.address(c)));
  });
}

}  // namespace fe
