#include "game/RuleInputs.h"

#include <optional>
#include <string>
#include <type_traits>

#include "platform/Component.h"
#include "platform/FieldVisit.h"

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
    fe::visitField(f, owner, [&](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      if constexpr (fe::kIsArrayField<T>) {
        addContents(*this, v);
      } else if constexpr (std::is_same_v<T, std::string>) {
        add(v.data(), v.size());
      } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (v) add(v->data(), v->size());
      }
      // Every other value is held in the component's bytes.
    });
  }
}

}  // namespace game
