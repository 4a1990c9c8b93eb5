#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ItemManager::describeMachines(fe::ComponentType&) {}

}  // namespace game
