#include "game/views/ShownWhileStored.h"

#include "platform/Engine.h"

namespace game {

const fe::ComponentType& ShownWhileStored::type() {
  static const fe::ComponentType t{
      "ShownWhileStored",
      [] { return std::unique_ptr<fe::Component>(new ShownWhileStored); },
      {FE_FIELD_IMPL(ShownWhileStored, key, true, 0), FE_FIELD(ShownWhileStored, value),
       FE_FIELD_MIN(ShownWhileStored, shown, 1)},
      {}};
  return t;
}

// Already right for the first frame drawn after a load.
void ShownWhileStored::Start() { follow(); }

void ShownWhileStored::Update(float) { follow(); }

void ShownWhileStored::follow() const {
  const fe::KeyValueStore* progress = engine().services().store;
  const bool on = progress && !key.empty() && progress->getInt(key, 0) == value;
  for (const fe::ObjectRef& o : shown)
    if (o) o.setActive(on);
}

}  // namespace game
