// Stand-ins for the inventory's pickups, which item use and the machines call.
// They follow the pickup rule (take the item once, with its sound) so that the
// tests of those callers see the item arrive.
#include "game/ItemManager.h"

namespace game {

namespace {
void take(ItemManager& m, int32_t& flag) {
  if (flag != 0) return;
  flag = 1;
  m.audioSource.playOneShot(m.ItemGet);
}
}  // namespace

void ItemManager::Push_Item8Get() { take(*this, haveItem8); }
void ItemManager::Push_Item14Get() { take(*this, haveItem14); }
void ItemManager::Push_Item23Get() { take(*this, haveItem23); }

}  // namespace game
