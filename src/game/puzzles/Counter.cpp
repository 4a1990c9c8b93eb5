#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ButtonPassManager::Start() {}
void ButtonPassManager::describeCounter(fe::ComponentType&) {}

}  // namespace game
