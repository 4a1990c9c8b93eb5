#include "game/MoveManager.h"

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

const fe::ComponentType& MoveManager::type() {
  static const fe::ComponentType t = [] {
    fe::ComponentType t{"MoveManager", [] { return std::unique_ptr<fe::Component>(new MoveManager); }, {}, {}};
    MoveManager::describeViews(t);
    MoveManager::describeBack(t);
    MoveManager::describeHotspots(t);
    MoveManager::describeFades(t);
    MoveManager::describeAmbient(t);
    MoveManager::describeChecks(t);
    MoveManager::describeMechanisms(t);
    MoveManager::describeEnding(t);
    MoveManager::describeMenu(t);
    t.fields.push_back(FE_LINK(MoveManager, conect2, "ItemManager", "ItemManager"));
    t.fields.push_back(FE_LINK(MoveManager, conect3, "ButtonPassManager", "ButtonPassManager"));
    return t;
  }();
  return t;
}

ItemManager& MoveManager::items() const { return *conect2.getComponent<ItemManager>(); }
ButtonPassManager& MoveManager::buttons() const { return *conect3.getComponent<ButtonPassManager>(); }

}  // namespace game
