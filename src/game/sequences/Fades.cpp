#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void MoveManager::AAAFADE_0() {}
void MoveManager::AAAFADE2_0() {}
void MoveManager::describeFades(fe::ComponentType&) {}

}  // namespace game
