// The one place where the game's component types are made known by name.
#pragma once

#include "platform/Component.h"

namespace game {

void registerComponents(fe::ComponentRegistry& registry);

}  // namespace game
