// The view controller's type and links, and its life cycle: the start of each
// visit and the per-frame update.
#include "game/MoveManager.h"

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "platform/Engine.h"

namespace game {

const fe::ComponentType& MoveManager::type() {
  static const fe::ComponentType t = [] {
    fe::ComponentType t{
        "MoveManager", [] { return std::unique_ptr<fe::Component>(new MoveManager); }, {}, {}};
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

void MoveManager::Start() {
  loadProgress();
  audioSource = soundPlayer();
  conect2 = find("ItemManager");
  conect3 = find("ButtonPassManager");
  // Every visit begins on the shrine grounds, whatever view was left.
  wallNo = "KEIDAI";
  Display();
  riverStep(0);
  pinwheelStep(0);
  if (t11open == 1) fireworkStep(0);
}

void MoveManager::Update(float) {
  if (!deriveEveryFrame && ruleInputs_->unchanged(engine().watchedWrites())) {
    // The stored fields are as they were written then: only another store
    // revision needs the writes.
    if (!storeHoldsProgress()) writeProgress();
    return;
  }
  writeProgress();
  showViews();
  // Every object showViews sets or reads.
  for (const fe::ObjectRef* r :
       {&PMove_Go, &LeftRightBack, &BGM, &No_Back, &Hasigo_Go, &HasigoHiki_Go, &Hanabi_Go, &HanabiHiki_Go,
        &Yumiya_Go, &Kouryaku_Go, &KouryakuPageButton1_Go, &KouryakuPageButton2_Go})
    if (fe::GameObject* o = r->get()) engine().watch(*o);
  rememberRuleInputs();
}

// The rules read this controller, a few item flags and the walkthrough page
// shown (a watched object).
void MoveManager::rememberRuleInputs() {
  RuleInputs& in = *ruleInputs_;
  in.start();
  in.addComponent(*this, sizeof *this);
  if (const ItemManager* item = conect2.getComponent<ItemManager>()) {
    // Watched, so the flags listed stay safe to read while the count stays.
    if (fe::GameObject* o = conect2.get()) engine().watch(*o);
    for (const int32_t* flag : {&item->daizaneko_In, &item->daizaoke_In, &item->haveItem18a,
                                &item->haveItem18b, &item->item_Flame_Set})
      in.add(flag, sizeof *flag);
  }
  in.finish(engine().watchedWrites());
}

}  // namespace game
