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
  // Clears the 69 stored values; the store follows on the next write.
  void All();
  // Sets each stored value whose entry holds exactly 1; other values leave it.
  void loadProgress();
  // Writes every stored value under its key; allocates nothing.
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
  // Hotspot handlers: each does its step once when the right slot (and, for
  // most, the right stage's item) is selected; otherwise nothing happens.
  void AYumi_ari();
  void ASentan_ari();
  void AKugi_ari();
  void ATatami_ari();
  void ATineri_ari();
  void ATumami_ari();
  void ANezi_ari();
  void AFire_ari();
  void AFire2_ari();
  void AHandol_ari();
  void ATubo_ari();
  void ANeko_ari();
  void ARenti_ari();
  void ANezi2_ari();
  void AHutaura_ari();
  void AKumi_ari();
  void AKey_ari();
  void AKey2_ari();
  void AKey3_ari();
  void AOrb_ari();
  std::vector<fe::ObjectRef> Yumi_Go;
  fe::ObjectRef Tama2Sabu_Go;
  fe::ObjectRef Tama3_Goa;
  fe::ObjectRef Tama3_Gob;
  fe::ObjectRef Tama4_Goa;
  fe::ObjectRef Tama4_Gob;
  fe::ObjectRef Tama4_Goc;
  fe::ObjectRef Tama9_Go;
  fe::ObjectRef Tama9Hiki_Go;
  const fe::SoundClip* push1 = nullptr;
  const fe::SoundClip* Ki_Oto = nullptr;
  const fe::SoundClip* fire_Oto = nullptr;
  const fe::SoundClip* water_Oto = nullptr;
  const fe::SoundClip* unlock = nullptr;
  const fe::SoundClip* Ya_Oto = nullptr;
  const fe::SoundClip* ItemGet = nullptr;     // (shared with inventory)
  fe::ObjectRef Item_Panel;                   // (shared with close-up)
  fe::ObjectRef About_Item_Modori;            // (shared with close-up)
  fe::ObjectRef About_Item;                   // (shared with close-up)
  std::vector<const fe::Sprite*> about_Item;  // (shared with close-up)
  void Push_Item8Get();                       // (shared with inventory)
  void Push_Item14Get();                      // (shared with inventory)
  void Push_Item23Get();                      // (shared with inventory)
  // Deselects: item_Flame_Set to 0 and the frame moved at once.
  void clearSelection();
  // Opens the close-up on entry `picture` of about_Item.
  void openCloseUp(int32_t picture);

 private:
  void YUMI_1();
  void YUMI_2();
  void YUMI_3();
  void YUMI_4();
  void HAKOAKE();
  void KUGI();
  void TATAMI_1();
  void TATAMI_2();
  void HINERI_1();
  void HINERI_2();
  void HUTAURA();
  void KEY1OPEN();
  void KEY2OPEN();
  // Sets MoveManager's back lock (1 while a timed step runs).
  void lockBack(int32_t locked);
  void goToView(const char* view);

 public:
  // ---- machines, sockets, set spots, pedestal ----
  // First capsule-toy machine: coin slot, the two phases of a handle turn, tray.
  void Gatya_coin();
  void Gatya_on_1();
  void Gatya_on_2();
  void Gatya_Get();
  // Second capsule-toy machine.
  void Gatya2_coin();
  void Gatya2_on_1();
  void Gatya2_on_2();
  // Coin sockets 1-3; frozen once MoveManager's t8open is set.
  void Push_Coin_1();
  void Push_Coin_2();
  void Push_Coin_3();
  // Set spots 1-6 and their reset.
  void ASet_1();
  void ASet_2();
  void ASet_3();
  void ASet_4();
  void ASet_5();
  void ASet_6();
  void ASet_Miss();
  // Pedestal: stand the cat or the bucket on it, or take one down again.
  void ADaiza();
  void ADaizaNeko_Miss();
  void ADaizaoke_Miss();
  void ADaizaokekara_Miss();
  int32_t coin100_In = 0;  // 0 out, 1 inserted, 2 handed back into the tray
  int32_t coin10_In = 0;   // same values
  int32_t PanelOut_In = 0;
  int32_t coin100b_In = 0;
  std::vector<int32_t> Coin_In = std::vector<int32_t>(3, 0);  // 0 empty, else the token's value
  std::vector<int32_t> Set_In = std::vector<int32_t>(6, 0);   // 0 empty, else the slot laid there
  fe::ObjectRef Gatya_On_Go;
  fe::ObjectRef Gatya_Out_Go1;
  fe::ObjectRef Gatya_Out_Go2;
  fe::ObjectRef Gatya_Out_Go3;
  fe::ObjectRef Gatya2_On_Go;
  fe::ObjectRef Gatya2_Out_Go3;
  std::vector<fe::ObjectRef> Coin_Go;
  std::vector<const fe::Sprite*> Coin_Sp1;
  std::vector<const fe::Sprite*> Coin_Sp2;
  std::vector<const fe::Sprite*> Coin_Sp3;
  std::vector<fe::ObjectRef> Set_Go;
  const fe::SoundClip* Coin_Oto = nullptr;
  const fe::SoundClip* Iwa_Oto = nullptr;

 private:
  void Gatya_Out();
  void Gatya2_Out();
  void Coin_Change(int32_t n);
  void SET(int32_t n);

 public:
  // (the blocks below are public again)

  // ---- close-up ----

  static void describeProgress(fe::ComponentType& t);
  static void describeInventory(fe::ComponentType& t);
  static void describeWorld(fe::ComponentType& t);
  static void describeUse(fe::ComponentType& t);
  static void describeMachines(fe::ComponentType& t);
  static void describeCloseUp(fe::ComponentType& t);
};

}  // namespace game
