// The shared puzzle counter and the sounds the panels share.
#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

void ButtonPassManager::describeCounter(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(ButtonPassManager, buttonNo));
  t.fields.push_back(FE_FIELD(ButtonPassManager, push1));
  t.fields.push_back(FE_FIELD(ButtonPassManager, push2));
  t.fields.push_back(FE_FIELD(ButtonPassManager, Ki_oto));
}

}  // namespace game
