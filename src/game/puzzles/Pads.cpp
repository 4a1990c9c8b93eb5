#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ButtonPassManager::describePads(fe::ComponentType&) {}

}  // namespace game
