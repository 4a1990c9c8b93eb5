// The capsule-toy machines, the coin sockets, the set spots and the pedestal.
// Their state, except the pedestal's, is not stored and starts at 0 with every
// game scene. Their pictures follow the state in the per-frame update of the
// world objects.
#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {

// ---- first capsule-toy machine: both coins buy the prize ----

// Any tap on the slot deselects, whichever slot was selected; the coin's stage
// and its current state are not looked at.
void ItemManager::Gatya_coin() {
  if (haveItem8 != 0) return;
  if (item_Flame_Set == 6) {
    coin10_In = 1;
    audioSource.playOneShot(Coin_Oto);
  } else if (item_Flame_Set == 1) {
    coin100_In = 1;
    audioSource.playOneShot(Coin_Oto);
  }
  clearSelection();
}

void ItemManager::Gatya_on_1() {
  Gatya_On_Go.setActive(true);
  audioSource.playOneShot(push1);
}

void ItemManager::Gatya_on_2() {
  Gatya_On_Go.setActive(false);
  audioSource.playOneShot(push1);
  Gatya_Out();
}

// Both coins: the prize, once; both stay spent. One coin alone comes back.
void ItemManager::Gatya_Out() {
  if (coin100_In == 1 && coin10_In == 1) {
    if (PanelOut_In == 0) {
      PanelOut_In = 1;
      Gatya_Out_Go3.setActive(true);
      audioSource.playOneShot(Ki_Oto);
    }
  } else if (coin100_In == 1) {
    coin100_In = 2;
    audioSource.playOneShot(Coin_Oto);
  } else if (coin10_In == 1) {
    coin10_In = 2;
    audioSource.playOneShot(Coin_Oto);
  }
}

void ItemManager::Gatya_Get() {
  if (coin100_In == 2) {
    coin100_In = 0;
    audioSource.playOneShot(ItemGet);
  }
  if (coin10_In == 2) {
    coin10_In = 0;
    audioSource.playOneShot(ItemGet);
  }
  if (PanelOut_In == 1) {
    pickUp(pickupRow(8));
    Gatya_Out_Go3.setActive(false);
  }
}

// ---- second capsule-toy machine: one coin, no hand-back ----

void ItemManager::Gatya2_coin() {
  if (haveItem21 != 0 || item_Flame_Set != 1 || haveItem11 != 1 || coin100b_In != 0) return;
  coin100b_In = 1;
  audioSource.playOneShot(Coin_Oto);
  clearSelection();
}

void ItemManager::Gatya2_on_1() {
  Gatya2_On_Go.setActive(true);
  audioSource.playOneShot(push1);
}

void ItemManager::Gatya2_on_2() {
  Gatya2_On_Go.setActive(false);
  audioSource.playOneShot(push1);
  Gatya2_Out();
}

// The coin stays in, so every later turn shows the prize again.
void ItemManager::Gatya2_Out() {
  if (coin100b_In != 1) return;
  Gatya2_Out_Go3.setActive(true);
  audioSource.playOneShot(Ki_Oto);
}

// ---- coin sockets ----

// Tokens stay in the inventory, so one token can fill several sockets. A tap
// on a filled socket empties it whatever is selected.
void ItemManager::Coin_Change(int32_t n) {
  if (moves().t8open != 0) return;
  int32_t& socket = Coin_In[static_cast<std::size_t>(n)];
  int32_t token = 0;
  if (item_Flame_Set == 7) {
    token = 1;
  } else if (item_Flame_Set == 8) {
    token = 2;
  } else if (item_Flame_Set == 9 && haveItem19 == 1) {
    token = 3;
  }
  if (token != 0 && socket == 0) {
    socket = token;
    audioSource.playOneShot(push1);
    clearSelection();
  } else if (socket != 0) {
    socket = 0;
    audioSource.playOneShot(push1);
  }
}

// ---- set spots ----

// The frame is not moved here: the next frame's update places it.
void ItemManager::SET(int32_t n) {
  int32_t& spot = Set_In[static_cast<std::size_t>(n)];
  if (item_Flame_Set >= 1 && item_Flame_Set <= 3 && spot == 0) {
    spot = item_Flame_Set;
  } else if (spot != 0) {
    spot = 0;
  } else {
    return;
  }
  audioSource.playOneShot(push1);
  item_Flame_Set = 0;
}

void ItemManager::ASet_Miss() {
  for (std::size_t i = 0; i < 6; ++i) Set_In[i] = 0;
}

// ---- pedestal ----

// The flags already set are not looked at: the cat and a bucket can stand
// there together, and the bucket both empty and full.
void ItemManager::ADaiza() {
  if (haveItem17 == 1 && item_Flame_Set == 7) {
    daizaneko_In = 1;
    audioSource.playOneShot(Iwa_Oto);
  } else if (haveItem25 == 1 && item_Flame_Set == 5) {
    if (water_In == 0) {
      daizaokekara_In = 1;
      audioSource.playOneShot(Ki_Oto);
    } else if (water_In == 1) {
      daizaoke_In = 1;
      audioSource.playOneShot(Iwa_Oto);
    } else {
      return;
    }
  } else {
    return;
  }
  clearSelection();
}

void ItemManager::ADaizaNeko_Miss() { daizaneko_In = 0; }
void ItemManager::ADaizaoke_Miss() { daizaoke_In = 0; }
void ItemManager::ADaizaokekara_Miss() { daizaokekara_In = 0; }

void ItemManager::describeMachines(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(ItemManager, coin100_In));
  t.fields.push_back(FE_FIELD(ItemManager, coin10_In));
  t.fields.push_back(FE_FIELD(ItemManager, PanelOut_In));
  t.fields.push_back(FE_FIELD(ItemManager, coin100b_In));
  // Optional: the construction lengths serve; a scene that gives them must
  // give every socket and spot.
  t.fields.push_back(FE_FIELD_IMPL(ItemManager, Coin_In, false, 3));
  t.fields.push_back(FE_FIELD_IMPL(ItemManager, Set_In, false, 6));
  t.fields.push_back(FE_FIELD(ItemManager, Gatya_On_Go));
  t.fields.push_back(FE_FIELD(ItemManager, Gatya_Out_Go3));
  t.fields.push_back(FE_FIELD(ItemManager, Gatya2_On_Go));
  t.fields.push_back(FE_FIELD(ItemManager, Gatya2_Out_Go3));
  t.fields.push_back(FE_FIELD(ItemManager, Coin_Oto));
  t.fields.push_back(FE_FIELD(ItemManager, Iwa_Oto));

  t.handlers.push_back(FE_HANDLER(ItemManager, Gatya_coin));
  t.handlers.push_back(FE_HANDLER(ItemManager, Gatya_on_1));
  t.handlers.push_back(FE_HANDLER(ItemManager, Gatya_on_2));
  t.handlers.push_back(FE_HANDLER(ItemManager, Gatya_Get));
  t.handlers.push_back(FE_HANDLER(ItemManager, Gatya2_coin));
  t.handlers.push_back(FE_HANDLER(ItemManager, Gatya2_on_1));
  t.handlers.push_back(FE_HANDLER(ItemManager, Gatya2_on_2));
  t.handlers.push_back(fe::bind<&ItemManager::Coin_Change>("Push_Coin_1", 0));
  t.handlers.push_back(fe::bind<&ItemManager::Coin_Change>("Push_Coin_2", 1));
  t.handlers.push_back(fe::bind<&ItemManager::Coin_Change>("Push_Coin_3", 2));
  t.handlers.push_back(fe::bind<&ItemManager::SET>("ASet_1", 0));
  t.handlers.push_back(fe::bind<&ItemManager::SET>("ASet_2", 1));
  t.handlers.push_back(fe::bind<&ItemManager::SET>("ASet_3", 2));
  t.handlers.push_back(fe::bind<&ItemManager::SET>("ASet_4", 3));
  t.handlers.push_back(fe::bind<&ItemManager::SET>("ASet_5", 4));
  t.handlers.push_back(fe::bind<&ItemManager::SET>("ASet_6", 5));
  t.handlers.push_back(FE_HANDLER(ItemManager, ASet_Miss));
  t.handlers.push_back(FE_HANDLER(ItemManager, ADaiza));
  t.handlers.push_back(FE_HANDLER(ItemManager, ADaizaNeko_Miss));
  t.handlers.push_back(FE_HANDLER(ItemManager, ADaizaoke_Miss));
  t.handlers.push_back(FE_HANDLER(ItemManager, ADaizaokekara_Miss));
}

}  // namespace game
