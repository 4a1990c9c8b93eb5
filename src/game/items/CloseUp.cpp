#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ItemManager::describeCloseUp(fe::ComponentType&) {}

}  // namespace game
