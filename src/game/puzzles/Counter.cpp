#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ButtonPassManager::Start() {
  audioSource = soundPlayer();
  conect = find("MoveManager");
  conect2 = find("ItemManager");
}
void ButtonPassManager::describeCounter(fe::ComponentType&) {}

}  // namespace game
