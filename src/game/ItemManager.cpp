#include "game/ItemManager.h"

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

const fe::ComponentType& ItemManager::type() {
  static const fe::ComponentType t = [] {
    fe::ComponentType t{"ItemManager", [] { return std::unique_ptr<fe::Component>(new ItemManager); }, {}, {}};
    ItemManager::describeProgress(t);
    ItemManager::describeInventory(t);
    ItemManager::describeWorld(t);
    ItemManager::describeUse(t);
    ItemManager::describeMachines(t);
    ItemManager::describeCloseUp(t);
    t.fields.push_back(FE_LINK(ItemManager, conect, "MoveManager", "MoveManager"));
    t.fields.push_back(FE_LINK(ItemManager, conect2, "ButtonPassManager", "ButtonPassManager"));
    return t;
  }();
  return t;
}

MoveManager& ItemManager::moves() const { return *conect.getComponent<MoveManager>(); }
ButtonPassManager& ItemManager::buttons() const { return *conect2.getComponent<ButtonPassManager>(); }

}  // namespace game
