// The game scene's item controller: inventory, world objects, item use, the
// capsule-toy machines, sockets, set spots, pedestal and the item close-up.
// Each block below belongs to one area of the game and is described by that
// area's describe* function (see ItemManager.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace game {

class MoveManager;
class ButtonPassManager;

class ItemManager : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;
  void Update(float dt) override;

  MoveManager& moves() const;
  ButtonPassManager& buttons() const;

  // ---- stored progress ----
  int32_t haveItem1 = 0;
  int32_t haveItem2 = 0;
  int32_t haveItem3 = 0;
  int32_t haveItem4 = 0;
  int32_t haveItem5 = 0;
  int32_t haveItem6 = 0;
  int32_t haveItem7 = 0;
  int32_t haveItem8 = 0;
  int32_t haveItem9 = 0;
  int32_t haveItem10 = 0;
  int32_t haveItem11 = 0;
  int32_t haveItem12 = 0;
  int32_t haveItem13 = 0;
  int32_t haveItem14 = 0;
  int32_t haveItem15 = 0;
  int32_t haveItem16 = 0;
  int32_t haveItem17 = 0;
  int32_t haveItem18a = 0;
  int32_t haveItem18b = 0;
  int32_t haveItem19 = 0;
  int32_t haveItem20 = 0;
  int32_t haveItem21 = 0;
  int32_t haveItem22 = 0;
  int32_t haveItem23 = 0;
  int32_t haveItem24 = 0;
  int32_t haveItem25 = 0;
  int32_t haveItem26 = 0;
  int32_t haveItem27 = 0;
  int32_t haveItem28 = 0;
  int32_t haveItem29 = 0;
  int32_t haveItem30 = 0;
  int32_t tanaopen_In = 0;
  int32_t tanaopen2_In = 0;
  int32_t key_In = 0;
  int32_t key2_In = 0;
  int32_t key3_In = 0;
  int32_t candle_In = 0;
  int32_t fire_In = 0;
  int32_t fire2_In = 0;
  int32_t water_In = 0;
  int32_t water2_In = 0;
  int32_t yogore_In = 0;
  int32_t totte_In = 0;
  int32_t totte2_In = 0;
  int32_t tama_In = 0;
  int32_t tama2_In = 0;
  int32_t tama3_In = 0;
  int32_t tama4_In = 0;
  int32_t tama5_In = 0;
  int32_t tama6_In = 0;
  int32_t tama7_In = 0;
  int32_t tama8_In = 0;
  int32_t tama9_In = 0;
  int32_t tama10_In = 0;
  std::vector<int32_t> Panel1_In = std::vector<int32_t>(3, 0);
  std::vector<int32_t> Panel2_In = std::vector<int32_t>(3, 0);
  int32_t rakugaki_In = 0;
  int32_t nezi_In = 0;
  int32_t nezi2_In = 0;
  int32_t wine_In = 0;
  int32_t penti_In = 0;
  int32_t kami_In = 0;
  int32_t daizaneko_In = 0;
  int32_t daizaoke_In = 0;
  int32_t daizaokekara_In = 0;
  void All();
  void loadProgress();
  void writeProgress();

  // ---- controller links ----
  int32_t item_Flame_Set = 0;
  int32_t NoBack_In = 0;
  fe::AudioSource audioSource;
  fe::ObjectRef conect;
  fe::ObjectRef conect2;

  // ---- inventory ----
  void Flame_Display();

  // ---- world objects ----

  // ---- item use ----

  // ---- machines, sockets, set spots, pedestal ----

  // ---- close-up ----

  // ---- unlock checks ----
  std::vector<int32_t> Coin_In = std::vector<int32_t>(3, 0);  // (shared with machines, sockets)

  static void describeProgress(fe::ComponentType& t);
  static void describeInventory(fe::ComponentType& t);
  static void describeWorld(fe::ComponentType& t);
  static void describeUse(fe::ComponentType& t);
  static void describeMachines(fe::ComponentType& t);
  static void describeCloseUp(fe::ComponentType& t);
};

}  // namespace game
