// Using the selected item on the hotspots of the views. Simple uses are rows
// of one table; the uses that play a short sequence are written out as their
// chains of delayed steps.
#include <iterator>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {
namespace {

using Flag = int32_t ItemManager::*;
using Clip = const fe::SoundClip* ItemManager::*;

// A use that only records itself: when the flag is still 0, the slot is
// selected and every required flag is 1, the flag becomes 1, the sound plays
// and the selection is cleared. A row whose `flag` is null records itself in
// element `panel` of Panel1_In instead.
struct SimpleUse {
  const char* handler;  // null: a part of AOrb_ari
  Flag flag;
  int32_t panel;
  int32_t slot;
  Flag held;   // the stage's item flag, or null when only the slot counts
  Flag needs;  // one more flag that must be 1, or null
  Clip sound;
};

enum SimpleUseRow {
  kTumami,
  kNezi,
  kFire,
  kFire2,
  kHandol,
  kTubo,
  kNeko,
  kRenti,
  kNezi2,
  kKey3,
  kOrb1,
  kOrb2
};

using M = ItemManager;
constexpr SimpleUse kSimpleUses[] = {
    /* kTumami */ {"ATumami_ari", &M::tama5_In, -1, 9, nullptr, nullptr, &M::push1},
    /* kNezi   */ {"ANezi_ari", &M::nezi_In, -1, 4, &M::haveItem14, &M::tama_In, &M::push1},
    /* kFire   */ {"AFire_ari", &M::fire_In, -1, 5, &M::haveItem15, nullptr, &M::fire_Oto},
    /* kFire2  */ {"AFire2_ari", &M::fire2_In, -1, 5, &M::haveItem15, nullptr, &M::fire_Oto},
    /* kHandol */ {"AHandol_ari", &M::tama7_In, -1, 10, &M::haveItem20, nullptr, &M::push1},
    /* kTubo   */ {"ATubo_ari", &M::wine_In, -1, 5, &M::haveItem25, &M::water_In, &M::water_Oto},
    /* kNeko   */ {"ANeko_ari", &M::tama8_In, -1, 7, &M::haveItem17, nullptr, &M::push1},
    /* kRenti  */ {"ARenti_ari", &M::tama10_In, -1, 8, &M::haveItem28, nullptr, &M::push1},
    /* kNezi2  */ {"ANezi2_ari", &M::nezi2_In, -1, 8, &M::haveItem28, nullptr, &M::push1},
    /* kKey3   */ {"AKey3_ari", &M::key3_In, -1, 9, &M::haveItem29, nullptr, &M::unlock},
    /* kOrb1   */ {nullptr, nullptr, 0, 2, &M::haveItem12, nullptr, &M::push1},
    /* kOrb2   */ {nullptr, nullptr, 1, 3, &M::haveItem23, nullptr, &M::push1},
};

// Applies one row; false when a condition failed and nothing changed.
bool applySimpleUse(ItemManager& m, SimpleUseRow which) {
  const SimpleUse& row = kSimpleUses[which];
  int32_t& done = row.flag ? m.*row.flag : m.Panel1_In[static_cast<std::size_t>(row.panel)];
  if (done != 0 || m.item_Flame_Set != row.slot) return false;
  if (row.held && m.*row.held != 1) return false;
  if (row.needs && m.*row.needs != 1) return false;
  done = 1;
  m.audioSource.playOneShot(m.*row.sound);
  m.clearSelection();
  return true;
}

}  // namespace

void ItemManager::clearSelection() {
  item_Flame_Set = 0;
  Flame_Display();
}

void ItemManager::lockBack(int32_t locked) { moves().NoBack_In = locked; }

void ItemManager::goToView(const char* view) {
  MoveManager& m = moves();
  m.wallNo = view;
  m.Display();
}

// ---- simple uses ----

void ItemManager::useSimple(int32_t row) { applySimpleUse(*this, static_cast<SimpleUseRow>(row)); }

void ItemManager::AOrb_ari() {
  if (!applySimpleUse(*this, kOrb1)) applySimpleUse(*this, kOrb2);
}

// Filling the bucket shows it full at once.
void ItemManager::AKumi_ari() {
  if (water_In != 0 || item_Flame_Set != 5 || haveItem25 != 1) return;
  water_In = 1;
  audioSource.playOneShot(water_Oto);
  clearSelection();
  openCloseUp(35);
}

// ---- the bow ----

// The shot is recorded only by item 23 in the last step, so a second shot
// started before then runs the whole chain again.
void ItemManager::AYumi_ari() {
  if (haveItem18a != 1 || haveItem18b != 1 || item_Flame_Set != 8 || haveItem23 != 0) return;
  audioSource.playOneShot(Ya_Oto);
  clearSelection();
  lockBack(1);
  YUMI_1();
}

void ItemManager::YUMI_1() {
  Yumi_Go[0].setActive(true);
  FE_INVOKE(YUMI_2, 1.5);
}

void ItemManager::YUMI_2() {
  Yumi_Go[1].setActive(true);
  FE_INVOKE(YUMI_3, 1.5);
}

void ItemManager::YUMI_3() {
  Yumi_Go[2].setActive(true);
  FE_INVOKE(YUMI_4, 1.5);
}

void ItemManager::YUMI_4() {
  pickUp(pickupRow(23));
  openCloseUp(23);
  lockBack(0);
}

// ---- the tip: item 2 placed or taken back, the box opened ----

void ItemManager::ASentan_ari() {
  if (tama_In == 0) {
    if (item_Flame_Set != 2) return;
    tama_In = 1;
    audioSource.playOneShot(push1);
    clearSelection();
  } else if (tama_In == 1) {
    if (item_Flame_Set == 4) {
      if (tama6_In != 0) return;
      tama6_In = 1;
      openCloseUp(4);
      lockBack(1);
      FE_INVOKE(HAKOAKE, 1.0);
    } else {
      // Also undoes item 2 joined to item 14, which shares this flag.
      tama_In = 0;
      audioSource.playOneShot(push1);
      clearSelection();
    }
  }
}

// The box stays selected until it has opened.
void ItemManager::HAKOAKE() {
  lockBack(0);
  About_Item.setSprite(about_Item[39]);
  audioSource.playOneShot(Ki_Oto);
  clearSelection();
}

// ---- the nail: recorded only in its last step, like the bow ----

void ItemManager::AKugi_ari() {
  if (tama2_In != 0 || item_Flame_Set != 3) return;
  audioSource.playOneShot(Ki_Oto);
  clearSelection();
  lockBack(1);
  Tama2Sabu_Go.setActive(true);
  FE_INVOKE(KUGI, 1.5);
}

void ItemManager::KUGI() {
  tama2_In = 1;
  lockBack(0);
  audioSource.playOneShot(push1);
}

// ---- the tatami ----

void ItemManager::ATatami_ari() {
  if (tama3_In != 0 || item_Flame_Set != 3) return;
  clearSelection();
  tama3_In = 1;
  lockBack(1);
  Tama3_Goa.setActive(true);
  FE_INVOKE(TATAMI_1, 1.0);
}

void ItemManager::TATAMI_1() {
  Tama3_Gob.setActive(true);
  audioSource.playOneShot(Ki_Oto);
  FE_INVOKE(TATAMI_2, 1.0);
}

void ItemManager::TATAMI_2() {
  Tama3_Goa.setActive(false);
  Tama3_Gob.setActive(false);
  lockBack(0);
  goToView("TATAMIOPEN1");
}

// ---- the twist ----

void ItemManager::ATineri_ari() {
  if (tama4_In != 0 || item_Flame_Set != 1) return;
  clearSelection();
  tama4_In = 1;
  lockBack(1);
  Tama4_Goa.setActive(true);
  FE_INVOKE(HINERI_1, 1.0);
}

void ItemManager::HINERI_1() {
  Tama4_Gob.setActive(true);
  audioSource.playOneShot(push1);
  FE_INVOKE(HINERI_2, 1.0);
}

void ItemManager::HINERI_2() {
  Tama4_Goc.setActive(true);
  lockBack(0);
}

// ---- the lid turned over ----

void ItemManager::AHutaura_ari() {
  if (tama9_In != 0 || item_Flame_Set != 2) return;
  audioSource.playOneShot(Ki_Oto);
  tama9_In = 1;
  clearSelection();
  lockBack(1);
  Tama9_Go.setActive(true);
  FE_INVOKE(HUTAURA, 1.5);
}

void ItemManager::HUTAURA() {
  lockBack(0);
  Tama9Hiki_Go.setActive(true);
}

// ---- keys ----

// Slot 5 opens the hut's lock whatever its stage.
void ItemManager::AKey_ari() {
  if (key_In != 0 || item_Flame_Set != 5) return;
  key_In = 1;
  audioSource.playOneShot(unlock);
  clearSelection();
  lockBack(1);
  FE_INVOKE(KEY1OPEN, 1.0);
}

void ItemManager::KEY1OPEN() {
  lockBack(0);
  goToView("KOYA");
}

// The tin's lock is marked open at the tap but its handle (item 14) only comes a
// second later; if the game stopped in between, the tin would stay open and
// empty for good. So the key also works while the lock is marked open and the
// handle is not held yet.
void ItemManager::AKey2_ari() {
  if (!(key2_In == 0 || haveItem14 == 0) || item_Flame_Set != 3 || haveItem13 != 1) return;
  key2_In = 1;
  audioSource.playOneShot(unlock);
  clearSelection();
  lockBack(1);
  FE_INVOKE(KEY2OPEN, 1.0);
}

// Item 14 is shown already joined when item 2 lies at the tip.
void ItemManager::KEY2OPEN() {
  lockBack(0);
  Item_Panel.setLocalPosition(0, 40, 0);
  About_Item_Modori.setActive(true);
  if (tama_In == 1) {
    About_Item.setSprite(about_Item[24]);
  } else if (tama_In == 0) {
    About_Item.setSprite(about_Item[14]);
  }
  pickUp(pickupRow(14));
}

void ItemManager::describeUse(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD_MIN(ItemManager, Yumi_Go, 3));
  t.fields.push_back(FE_FIELD(ItemManager, Tama2Sabu_Go));
  t.fields.push_back(FE_FIELD(ItemManager, Tama3_Goa));
  t.fields.push_back(FE_FIELD(ItemManager, Tama3_Gob));
  t.fields.push_back(FE_FIELD(ItemManager, Tama4_Goa));
  t.fields.push_back(FE_FIELD(ItemManager, Tama4_Gob));
  t.fields.push_back(FE_FIELD(ItemManager, Tama4_Goc));
  t.fields.push_back(FE_FIELD(ItemManager, Tama9_Go));
  t.fields.push_back(FE_FIELD(ItemManager, Tama9Hiki_Go));
  t.fields.push_back(FE_FIELD(ItemManager, push1));
  t.fields.push_back(FE_FIELD(ItemManager, fire_Oto));
  t.fields.push_back(FE_FIELD(ItemManager, water_Oto));
  t.fields.push_back(FE_FIELD(ItemManager, unlock));
  t.fields.push_back(FE_FIELD(ItemManager, Ya_Oto));
  // (shared) with the inventory and the close-up, which own these.

  t.handlers.push_back(FE_HANDLER(ItemManager, AYumi_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, ASentan_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, AKugi_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, ATatami_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, ATineri_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, AHutaura_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, AKumi_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, AKey_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, AKey2_ari));
  t.handlers.push_back(FE_HANDLER(ItemManager, AOrb_ari));
  for (std::size_t row = 0; row < std::size(kSimpleUses); ++row)
    if (kSimpleUses[row].handler)
      t.handlers.push_back(
          fe::bind<&ItemManager::useSimple>(kSimpleUses[row].handler, static_cast<int32_t>(row)));
}

}  // namespace game
