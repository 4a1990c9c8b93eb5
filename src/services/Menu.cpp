/*
 * Adds nothing to the component type it is given.
 */
#include "game/MoveManager.h"

namespace game {

void MoveManager::describeMenu(fe::ComponentType&) {}

}  // namespace game
