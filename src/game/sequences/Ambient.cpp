#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void MoveManager::Kawa_1() {}
void MoveManager::Kazaguruma_Mawaru_1() {}
void MoveManager::HANABI_0() {}
void MoveManager::describeAmbient(fe::ComponentType&) {}

}  // namespace game
