#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void MoveManager::describeMechanisms(fe::ComponentType&) {}

}  // namespace game
