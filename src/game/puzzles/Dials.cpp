#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ButtonPassManager::describeDials(fe::ComponentType&) {}

}  // namespace game
