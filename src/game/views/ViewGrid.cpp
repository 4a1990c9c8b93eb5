#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void MoveManager::Start() {}
void MoveManager::Update(float) {}
void MoveManager::Display() {}
void MoveManager::describeViews(fe::ComponentType&) {}

}  // namespace game
