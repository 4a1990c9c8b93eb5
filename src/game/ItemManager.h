// The game scene's item controller: inventory, world objects, item use, the
// capsule-toy machines, sockets, set spots, pedestal and the item close-up.
// Each block below belongs to one area of the game and is described by that
// area's describe* function (see ItemManager.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/RuleInputs.h"
#include "game/WrittenProgress.h"
#include "platform/Component.h"

namespace game {

namespace rules {
struct Facts;
}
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
  // Whether the store still holds what writeProgress last wrote.
  bool storeHoldsProgress() const;
  // The per-frame rules skip a frame only when it provably would change
  // nothing (see RuleInputs); true runs them whole every frame, for tests
  // that compare the two.
  bool deriveEveryFrame = false;
  const RuleInputs& ruleInputs() const { return *ruleInputs_; }
  WrittenProgress<69> writtenProgress;

  // ---- controller links ----
  int32_t item_Flame_Set = 0;
  int32_t NoBack_In = 0;
  fe::AudioSource audioSource;
  fe::ObjectRef conect;
  fe::ObjectRef conect2;

  // ---- inventory ----
  // Slot k shows item k, then k+10, then k+20 (slot 8: 8, the pair 18a/18b,
  // 28); its icon takes entry 0 (empty) or a stage picture of its array.
  fe::ObjectRef Item1_Icon;
  fe::ObjectRef Item2_Icon;
  fe::ObjectRef Item3_Icon;
  fe::ObjectRef Item4_Icon;
  fe::ObjectRef Item5_Icon;
  fe::ObjectRef Item6_Icon;
  fe::ObjectRef Item7_Icon;
  fe::ObjectRef Item8_Icon;
  fe::ObjectRef Item9_Icon;
  fe::ObjectRef Item10_Icon;
  std::vector<const fe::Sprite*> item1 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<const fe::Sprite*> item2 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<const fe::Sprite*> item3 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<const fe::Sprite*> item4 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<const fe::Sprite*> item5 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<const fe::Sprite*> item6 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<const fe::Sprite*> item7 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<const fe::Sprite*> item8 = std::vector<const fe::Sprite*>(6, nullptr);
  std::vector<const fe::Sprite*> item9 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<const fe::Sprite*> item10 = std::vector<const fe::Sprite*>(5, nullptr);
  std::vector<fe::ObjectRef> Item_Kesi = std::vector<fe::ObjectRef>(10);  // spent mark of slot k at k-1
  fe::ObjectRef Item_Flame;
  const fe::SoundClip* ItemGet = nullptr;
  // Push_Item1Get ... Push_Item30Get (with 18a and 18b): take one item; a held
  // item stays held and the call does nothing. PushItem1sentaku ...
  // PushItem10sentaku: select slot k when its icon shows a stage picture;
  // always redraws the frame.
  // Places Item_Flame for item_Flame_Set; a value outside 0..10 leaves it.
  void Flame_Display();

 private:
  // The pickup row of item n (not 18a or 18b, which are rows 17 and 18).
  static constexpr int32_t pickupRow(int32_t item) { return item <= 17 ? item - 1 : item; }
  void pickUp(int32_t row);
  void selectSlot(int32_t slot);
  // Remembers what the per-frame rules read (see RuleInputs).
  void rememberRuleInputs();
  std::unique_ptr<RuleInputs> ruleInputs_ = std::make_unique<RuleInputs>();
  // Watch the objects the inventory's (the world's) rules set and list the
  // view controller's flags they read.
  void rememberInventoryRules(RuleInputs& in, const MoveManager* moves);
  void showSpentMarks(const rules::Facts& facts);
  void showIcons();

 public:
  // ---- world objects ----
  // Pickup spots: shown while the item is not held (items 14 and 15: while held).
  fe::ObjectRef Item1_Ari;
  fe::ObjectRef Item2_Ari;
  fe::ObjectRef Item3_Ari;
  fe::ObjectRef Item4_Ari;
  fe::ObjectRef Item5_Ari;
  fe::ObjectRef Item6_Ari;
  fe::ObjectRef Item7_Ari;
  fe::ObjectRef Item8_Ari;
  fe::ObjectRef Item9_Ari;
  fe::ObjectRef Item10_Ari;
  fe::ObjectRef Item11_Ari;
  fe::ObjectRef Item12_Ari;
  fe::ObjectRef Item13_Ari;
  fe::ObjectRef Item14_Ari;
  fe::ObjectRef Item15_Ari;
  fe::ObjectRef Item15_Ari2;
  fe::ObjectRef Item15_Ari3;
  fe::ObjectRef Item16_Ari;
  fe::ObjectRef Item17_Ari;
  fe::ObjectRef Item18a_Ari;
  fe::ObjectRef Item18a_Ari2;
  fe::ObjectRef Item18b_Ari;
  fe::ObjectRef Item19_Ari;
  fe::ObjectRef Item20_Ari;
  fe::ObjectRef Item21_Ari;
  fe::ObjectRef Item22_Ari;
  fe::ObjectRef Item23_Ari;
  fe::ObjectRef Item23_Ari2;
  fe::ObjectRef Item23_Ari3;
  fe::ObjectRef Item24_Ari;
  fe::ObjectRef Item25_Ari;
  fe::ObjectRef Item26_Ari;
  fe::ObjectRef Item27_Ari;
  fe::ObjectRef Item28_Ari;
  fe::ObjectRef Item29_Ari;
  fe::ObjectRef Item30_Ari;
  // Objects that follow the world-progress flags, each with its companions.
  fe::ObjectRef Rakugaki_Go;
  fe::ObjectRef Totte_Go;
  fe::ObjectRef TotteHiki_Go;
  fe::ObjectRef Totte2_Go;
  fe::ObjectRef Totte2Hiki_Go;
  fe::ObjectRef Wine_Go;
  fe::ObjectRef WineHiki_Go;
  fe::ObjectRef Penti_Go;
  fe::ObjectRef PentiHiki_Go;
  fe::ObjectRef Fire_Go;
  fe::ObjectRef FireHiki_Go;
  fe::ObjectRef FireHiki_Go2;
  fe::ObjectRef FireHiki_Go3;
  fe::ObjectRef Fire2_Go;
  fe::ObjectRef Fire2Hiki_Go;
  fe::ObjectRef Yogore_Go;
  fe::ObjectRef YogoreHiki_Go;
  fe::ObjectRef Tama_Go;
  fe::ObjectRef TamaHiki_Go;
  fe::ObjectRef Tama2_Go;
  fe::ObjectRef Tama2Hiki_Go;
  fe::ObjectRef Tama4_Go;
  fe::ObjectRef Tama4Hiki_Go;
  fe::ObjectRef Tama5_Go;
  fe::ObjectRef Tama5Hiki_Go;
  std::vector<fe::ObjectRef> Tama5Hiki2_Go;  // at least 5
  fe::ObjectRef Tama6_Go;
  fe::ObjectRef Tama6Hiki_Go;
  fe::ObjectRef Tama7_Go;
  fe::ObjectRef Tama7Hiki_Go;
  fe::ObjectRef Tama8_Go;
  fe::ObjectRef Tama8Hiki_Go;
  fe::ObjectRef Tama8Hiki2_Go;
  fe::ObjectRef Tama10_Go;
  fe::ObjectRef Tama10Hiki_Go;
  std::vector<fe::ObjectRef> Panel1_Go;      // 3
  std::vector<fe::ObjectRef> Panel1Hiki_Go;  // 3
  std::vector<fe::ObjectRef> Panel2_Go;      // 3
  std::vector<fe::ObjectRef> Panel2Hiki_Go;  // 3
  fe::ObjectRef Nezi_Go;
  fe::ObjectRef NeziHiki_Go;
  fe::ObjectRef Nezi2_Go;
  fe::ObjectRef Nezi2Hiki_Go;
  fe::ObjectRef DaizaNeko_Go;
  fe::ObjectRef DaizaNekoHiki_Go;
  fe::ObjectRef DaizaOke_Go;
  fe::ObjectRef DaizaOkekara_Go;
  fe::ObjectRef DaizaOkeHiki_Go;
  fe::ObjectRef Hutazure;
  // Pictures of the machines' return tray, the set spots and the coin sockets.
  fe::ObjectRef Gatya_Out_Go1;
  fe::ObjectRef Gatya_Out_Go2;
  std::vector<fe::ObjectRef> Set_Go;        // 6
  std::vector<fe::ObjectRef> Coin_Go;       // 3
  std::vector<const fe::Sprite*> Coin_Sp1;  // 4, entry v shows content v
  std::vector<const fe::Sprite*> Coin_Sp2;  // 4
  std::vector<const fe::Sprite*> Coin_Sp3;  // 4

 private:
  void rememberWorldRules(RuleInputs& in, const MoveManager* moves);
  void showPickupSpots(const rules::Facts& facts);
  void showWorldObjects(const rules::Facts& facts);
  void showReturnTrays(const rules::Facts& facts);
  void showSetSpotsAndSockets();
  void showPedestal(const rules::Facts& facts);

 public:
  // ---- item use ----
  // Hotspot handlers: each does its step once when the right slot (and, for
  // most, the right stage's item) is selected; otherwise nothing happens.
  // ATumami_ari, ANezi_ari, AFire_ari, AFire2_ari, AHandol_ari, ATubo_ari,
  // ANeko_ari, ARenti_ari, ANezi2_ari and AKey3_ari are rows of one table
  // (items/ItemUse.cpp).
  void AYumi_ari();
  void ASentan_ari();
  void AKugi_ari();
  void ATatami_ari();
  void ATineri_ari();
  void AHutaura_ari();
  void AKumi_ari();
  void AKey_ari();
  void AKey2_ari();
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
  const fe::SoundClip* fire_Oto = nullptr;
  const fe::SoundClip* water_Oto = nullptr;
  const fe::SoundClip* unlock = nullptr;
  const fe::SoundClip* Ya_Oto = nullptr;
  // Deselects: item_Flame_Set to 0 and the frame moved at once.
  void clearSelection();

 private:
  void useSimple(int32_t row);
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
  // Coin sockets 1-3 (Push_Coin_1 ... Push_Coin_3) are frozen once
  // MoveManager's t8open is set. Set spots 1-6 (ASet_1 ... ASet_6) and their
  // reset:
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
  fe::ObjectRef Gatya_Out_Go3;
  fe::ObjectRef Gatya2_On_Go;
  fe::ObjectRef Gatya2_Out_Go3;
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
  // Open: Item_Panel at (0, 40, 0) and About_Item_Modori shown; closed: the
  // panel at (-500, 0, 0) and the return button hidden.
  fe::ObjectRef Item_Panel;
  fe::ObjectRef About_Item;
  fe::ObjectRef About_Item_Modori;
  std::vector<const fe::Sprite*> about_Item = std::vector<const fe::Sprite*>(40, nullptr);
  const fe::SoundClip* Ki_Oto = nullptr;
  void Push_About_Item();
  void Push_About_Item_Change();
  void Push_About_Item_End();
  // Opens the close-up on about_Item entry `entry`.
  void openCloseUp(int entry);

  static void describeProgress(fe::ComponentType& t);
  static void describeInventory(fe::ComponentType& t);
  static void describeWorld(fe::ComponentType& t);
  static void describeUse(fe::ComponentType& t);
  static void describeMachines(fe::ComponentType& t);
  static void describeCloseUp(fe::ComponentType& t);
};

}  // namespace game
