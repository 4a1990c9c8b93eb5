#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

// Every panel starts from the scene's own pictures and entries: nothing of the
// panels is stored.
void ButtonPassManager::Start() {
  audioSource = soundPlayer();
  conect = find("MoveManager");
  conect2 = find("ItemManager");
}

void ButtonPassManager::describeCounter(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(ButtonPassManager, buttonNo));
  t.fields.push_back(FE_FIELD(ButtonPassManager, push1));
  t.fields.push_back(FE_FIELD(ButtonPassManager, push2));
  t.fields.push_back(FE_FIELD(ButtonPassManager, Ki_oto));
}

}  // namespace game
