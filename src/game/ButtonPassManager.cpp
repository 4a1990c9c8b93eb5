// The code-panel controller's type and links, and its start.
#include "game/ButtonPassManager.h"

#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

const fe::ComponentType& ButtonPassManager::type() {
  static const fe::ComponentType t = [] {
    fe::ComponentType t{
        "ButtonPassManager", [] { return std::unique_ptr<fe::Component>(new ButtonPassManager); }, {}, {}};
    ButtonPassManager::describeCounter(t);
    ButtonPassManager::describeCandles(t);
    ButtonPassManager::describeLamps(t);
    ButtonPassManager::describeTargets(t);
    ButtonPassManager::describeDials(t);
    ButtonPassManager::describePads(t);
    t.fields.push_back(FE_LINK(ButtonPassManager, conect, "MoveManager", "MoveManager"));
    t.fields.push_back(FE_LINK(ButtonPassManager, conect2, "ItemManager", "ItemManager"));
    return t;
  }();
  return t;
}

MoveManager& ButtonPassManager::moves() const { return *conect.getComponent<MoveManager>(); }
ItemManager& ButtonPassManager::items() const { return *conect2.getComponent<ItemManager>(); }

// Every panel starts from the scene's own pictures and entries: nothing of the
// panels is stored.
void ButtonPassManager::Start() {
  audioSource = soundPlayer();
  conect = find("MoveManager");
  conect2 = find("ItemManager");
}

}  // namespace game
