#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ItemManager::Update(float) {}
void ItemManager::Flame_Display() {}
void ItemManager::describeInventory(fe::ComponentType&) {}

}  // namespace game
