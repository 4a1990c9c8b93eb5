#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ButtonPassManager::describeCandles(fe::ComponentType&) {}

}  // namespace game
