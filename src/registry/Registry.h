// The one place where every component type of the game, the title and the
// services is made known by name. It sits above the areas it wires, so none
// of them includes another only to be registered.
#pragma once

#include "platform/Component.h"

namespace registry {

void registerComponents(fe::ComponentRegistry& types);

}  // namespace registry
