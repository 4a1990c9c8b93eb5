// The item close-up: a large picture of the selected slot's item over the
// view. Tapping the picture opens the box (item 4 gives item 5) and joins item
// 2 to item 14.
#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/items/ItemRules.h"

namespace game {
namespace {

using namespace rules;
using IM = ItemManager;

// Pictures of about_Item that the code names.
constexpr std::size_t kItem2 = 2, kItem5 = 5, kItem14 = 14, kJoined = 24, kBoxOpenSecond = 38,
                      kBoxOpenFirst = 39;

// When slot `slot` is selected and `when` holds, the close-up shows `entry`.
// Rows run in order; a later row that applies overrides an earlier one.
struct CloseUpRule {
  // Compared with item_Flame_Set, so 1 to 10; with nothing selected (0) no row applies.
  int32_t slot;
  Condition when;
  std::size_t entry;
};

// A first or second stage row also asks that the next stage's flag is 0. With haveItem1 = 1,
// haveItem11 = 1 and haveItem21 = 0, slot 1 fails its first row and shows entry 11. First stage
// rows do not look at the third stage, so if haveItem1 and haveItem21 are 1 and haveItem11 is 0,
// entries 1 and 21 both apply and 21 wins by coming later.
constexpr CloseUpRule kCloseUpRules[] = {
    {1, {{is(&IM::haveItem1, 1), is(&IM::haveItem11, 0)}}, 1},
    {2, {{is(&IM::haveItem2, 1), is(&IM::haveItem12, 0)}}, 2},
    {3, {{is(&IM::haveItem3, 1), is(&IM::haveItem13, 0)}}, 3},
    {4, {{is(&IM::haveItem4, 1), is(&IM::haveItem14, 0), is(&IM::tama6_In, 0)}}, 4},
    {4, {{is(&IM::haveItem4, 1), is(&IM::haveItem14, 0), is(&IM::tama6_In, 1)}}, kBoxOpenFirst},
    {5, {{is(&IM::haveItem5, 1), is(&IM::haveItem15, 0)}}, 5},
    {6, {{is(&IM::haveItem6, 1), is(&IM::haveItem16, 0)}}, 6},
    {7, {{is(&IM::haveItem7, 1), is(&IM::haveItem17, 0)}}, 7},
    {8, {{is(&IM::haveItem8, 1), is(&IM::haveItem18a, 0), is(&IM::haveItem18b, 0)}}, 8},
    {9, {{is(&IM::haveItem9, 1), is(&IM::haveItem19, 0)}}, 9},
    {10, {{is(&IM::haveItem10, 1), is(&IM::haveItem20, 0)}}, 10},
    {1, {{is(&IM::haveItem11, 1), is(&IM::haveItem21, 0)}}, 11},
    {2, {{is(&IM::haveItem12, 1), is(&IM::haveItem22, 0)}}, 12},
    {3, {{is(&IM::haveItem13, 1), is(&IM::haveItem23, 0)}}, 13},
    {4, {{is(&IM::haveItem14, 1), is(&IM::haveItem24, 0), is(&IM::tama_In, 0)}}, 14},
    {4, {{is(&IM::haveItem14, 1), is(&IM::haveItem24, 0), is(&IM::tama_In, 1)}}, kJoined},
    {5, {{is(&IM::haveItem15, 1), is(&IM::haveItem25, 0)}}, 15},
    {6, {{is(&IM::haveItem16, 1), is(&IM::haveItem26, 0)}}, 16},
    {7, {{is(&IM::haveItem17, 1), is(&IM::haveItem27, 0)}}, 17},
    {8, {{is(&IM::haveItem18a, 1), is(&IM::haveItem18b, 0), is(&IM::haveItem28, 0)}}, 37},
    {8, {{is(&IM::haveItem18a, 0), is(&IM::haveItem18b, 1), is(&IM::haveItem28, 0)}}, 36},
    {8, {{is(&IM::haveItem18a, 1), is(&IM::haveItem18b, 1), is(&IM::haveItem28, 0)}}, 18},
    {9, {{is(&IM::haveItem19, 1), is(&IM::haveItem29, 0)}}, 19},
    {10, {{is(&IM::haveItem20, 1), is(&IM::haveItem30, 0)}}, 20},
    {1, {{is(&IM::haveItem21, 1)}}, 21},
    {2, {{is(&IM::haveItem22, 1)}}, 22},
    {3, {{is(&IM::haveItem23, 1)}}, 23},
    {4, {{is(&IM::haveItem24, 1)}}, 24},
    {5, {{is(&IM::haveItem25, 1), is(&IM::water_In, 0)}}, 25},
    {5, {{is(&IM::haveItem25, 1), is(&IM::water_In, 1)}}, 35},  // the bucket filled
    {6, {{is(&IM::haveItem26, 1)}}, 26},
    {7, {{is(&IM::haveItem27, 1)}}, 27},
    {8, {{is(&IM::haveItem28, 1)}}, 28},
    {9, {{is(&IM::haveItem29, 1)}}, 29},
    {10, {{is(&IM::haveItem30, 1)}}, 30},
};

}  // namespace

// Shows a given entry whatever slot is selected; pickUp uses it for the completed pair. The entry
// is not range checked, so it must be a valid index of about_Item.
void ItemManager::openCloseUp(int entry) {
  Item_Panel.setLocalPosition(0, 40, 0);
  About_Item_Modori.setActive(true);
  About_Item.setSprite(about_Item[static_cast<std::size_t>(entry)]);
}

// The panel is moved into view before the rules run, so it opens even when no row applies; the
// picture shown last then stays. The loop has no early exit because the last matching row must
// win.
void ItemManager::Push_About_Item() {
  Item_Panel.setLocalPosition(0, 40, 0);
  About_Item_Modori.setActive(true);
  for (const CloseUpRule& r : kCloseUpRules)
    if (r.slot == item_Flame_Set && holds(*this, r.when)) About_Item.setSprite(about_Item[r.entry]);
}

// The picture on show is the state: it is compared by pointer with entries of about_Item, so the
// entries named here must be different sprites. A box runs 39, 38, 5 over two taps, and only the
// second tap gives the item.
void ItemManager::Push_About_Item_Change() {
  const fe::Sprite* shown = About_Item.sprite();
  if (shown == about_Item[kBoxOpenFirst]) {
    About_Item.setSprite(about_Item[kBoxOpenSecond]);
    audioSource.playOneShot(Ki_Oto);
  } else if (shown == about_Item[kBoxOpenSecond]) {
    // pickUp ignores a flag that is already set, so opening the box again changes the picture but
    // neither gives the item nor plays ItemGet twice.
    pickUp(pickupRow(5));
    About_Item.setSprite(about_Item[kItem5]);
  } else if ((shown == about_Item[kItem2] && item_Flame_Set == 4 && haveItem14 == 1) ||
             (shown == about_Item[kItem14] && item_Flame_Set == 2)) {
    // Item 2 joined to item 14: recorded in tama_In; no item flag changes.
    About_Item.setSprite(about_Item[kJoined]);
    // From here on slot 4 uses entry 24 in the close-up and entry 3 of its icon array while item
    // 14 is its current stage, and slot 2 gets its spent mark until item 12 is held.
    tama_In = 1;
    audioSource.playOneShot(ItemGet);
  }
}

// Any nonzero NoBack_In keeps the close-up open. Closing moves the panel aside instead of
// deactivating it, so opening only has to set its position again.
void ItemManager::Push_About_Item_End() {
  if (NoBack_In != 0) return;
  Item_Panel.setLocalPosition(-500, 0, 0);
  About_Item_Modori.setActive(false);
}

void ItemManager::describeCloseUp(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(ItemManager, Item_Panel));
  t.fields.push_back(FE_FIELD(ItemManager, About_Item));
  t.fields.push_back(FE_FIELD(ItemManager, About_Item_Modori));
  // The highest entry used above is kBoxOpenFirst, 39, hence 40.
  t.fields.push_back(FE_FIELD_MIN(ItemManager, about_Item, 40));
  t.fields.push_back(FE_FIELD(ItemManager, Ki_Oto));
  t.fields.push_back(FE_FIELD(ItemManager, NoBack_In));
  t.handlers.push_back(FE_HANDLER(ItemManager, Push_About_Item));
  t.handlers.push_back(FE_HANDLER(ItemManager, Push_About_Item_Change));
  t.handlers.push_back(FE_HANDLER(ItemManager, Push_About_Item_End));
}

}  // namespace game
