// The ending after the last door: a fixed chain of four steps, then the link
// screen. It changes no progress, so the stored game keeps its last lock open.
#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

// A second touch is not refused: it shows and places the same objects again on
// its own timeline.
void MoveManager::AApushButton_Door() {
  Clear_fadeout.setActive(true);
  FE_INVOKE(CLEAR_Display, 4.5);
}

void MoveManager::CLEAR_Display() {
  Title_Clear.setLocalPosition(500, 0, 0);
  Clear_fadein.setActive(true);
  FE_INVOKE(congratulation, 4.0);
}

void MoveManager::congratulation() {
  Congratulation.setActive(true);
  FE_INVOKE(OPENURL, 4.0);
}

void MoveManager::OPENURL() { OPENURL_Gamen.setActive(true); }

void MoveManager::AAPush_Another() { loadScene("TitleScene"); }

void MoveManager::AAPush_Review() { browser().openUrl(StoreURL); }

void MoveManager::describeEnding(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, Clear_fadeout));
  t.fields.push_back(FE_FIELD(MoveManager, Clear_fadein));
  t.fields.push_back(FE_FIELD(MoveManager, Title_Clear));
  t.fields.push_back(FE_FIELD(MoveManager, Congratulation));
  t.fields.push_back(FE_FIELD(MoveManager, OPENURL_Gamen));
  t.fields.push_back(FE_FIELD(MoveManager, StoreURL));
  t.fields.push_back(FE_FIELD(MoveManager, door));
  t.handlers.push_back(FE_HANDLER(MoveManager, AApushButton_Door));
  t.handlers.push_back(FE_HANDLER(MoveManager, CLEAR_Display));
  t.handlers.push_back(FE_HANDLER(MoveManager, congratulation));
  t.handlers.push_back(FE_HANDLER(MoveManager, OPENURL));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAPush_Another));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAPush_Review));
}

}  // namespace game
