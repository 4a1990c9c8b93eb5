// The item controller's type and links, and its life cycle: the start of each
// visit and the per-frame update as a whole.
#include "game/ItemManager.h"

#include "game/ButtonPassManager.h"
#include "game/MoveManager.h"
#include "game/items/ItemRules.h"

namespace game {

const fe::ComponentType& ItemManager::type() {
  static const fe::ComponentType t = [] {
    fe::ComponentType t{
        "ItemManager", [] { return std::unique_ptr<fe::Component>(new ItemManager); }, {}, {}};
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

void ItemManager::Start() {
  loadProgress();
  item_Flame_Set = 0;
  audioSource = soundPlayer();
  conect = find("MoveManager");
  conect2 = find("ButtonPassManager");
}

void ItemManager::Update(float) {
  if (!deriveEveryFrame && ruleInputs_->unchanged(engine().watchedWrites())) {
    // The stored fields are as they were written then: only another store
    // revision needs the writes.
    if (!storeHoldsProgress()) writeProgress();
    return;
  }
  writeProgress();
  const rules::Facts facts = rules::factsOf(*this);
  Flame_Display();
  showSpentMarks(facts);
  showIcons();
  showPickupSpots(facts);
  showWorldObjects(facts);
  showReturnTrays(facts);
  showSetSpotsAndSockets();
  showPedestal(facts);
  rememberRuleInputs();
}

// The rules read this controller and the view controller's lock flags, and no
// object; each table's routine watches what its rules set and lists the lock
// flags they read.
void ItemManager::rememberRuleInputs() {
  RuleInputs& in = *ruleInputs_;
  in.start();
  in.addComponent(*this, sizeof *this);
  const MoveManager* moves = conect.getComponent<MoveManager>();
  // Watched, so the flags listed stay safe to read while the count stays.
  if (moves) rules::watch(engine(), conect);
  rememberInventoryRules(in, moves);
  rememberWorldRules(in, moves);
  in.finish(engine().watchedWrites());
}

}  // namespace game
