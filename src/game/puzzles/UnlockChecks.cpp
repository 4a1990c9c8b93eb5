#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void MoveManager::AButton_Pass_Open10() {}
void MoveManager::describeChecks(fe::ComponentType&) {}

}  // namespace game
