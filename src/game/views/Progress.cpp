#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void MoveManager::loadProgress() {}
void MoveManager::writeProgress() {}
void MoveManager::All() {}
void ItemManager::loadProgress() {}
void ItemManager::writeProgress() {}
void ItemManager::All() {}
void ItemManager::Start() {}
void ItemManager::describeProgress(fe::ComponentType&) {}

}  // namespace game
