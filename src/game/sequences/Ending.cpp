#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void MoveManager::AApushButton_Door() {}
void MoveManager::describeEnding(fe::ComponentType&) {}

}  // namespace game
