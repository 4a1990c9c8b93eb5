/*
 * Schedules an empty step after a press, if door allows it at that moment. Start looks MoveManager
 * up once, by name.
 */
#include "services/ReviewManager.h"

#include "game/MoveManager.h"

namespace game {

const fe::ComponentType& ReviewManager::type() {
  static const fe::ComponentType t{"ReviewManager",
                                   [] { return std::unique_ptr<fe::Component>(new ReviewManager); },
                                   {FE_FIELD_OPT(ReviewManager, conect)},
                                   {FE_HANDLER(ReviewManager, PushButtonReview_0)}};
  return t;
}

void ReviewManager::Start() { conect = find("MoveManager"); }

void ReviewManager::PushButtonReview_0() {
  const MoveManager* m = conect.getComponent<MoveManager>();
  // With door at 0, or no MoveManager found, nothing is scheduled; a later change of door is not
  // looked at.
  if (m && m->door == 1) FE_INVOKE(PushButtonReview_1, 10.0);
}

// The place where a store review prompt would be asked for.
void ReviewManager::PushButtonReview_1() {}

}  // namespace game
