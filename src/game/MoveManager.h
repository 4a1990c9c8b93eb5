// The game scene's view controller: views and navigation, unlock checks,
// scripted sequences, the menu and the ending. Members keep the game's own
// names; each block below belongs to one area of the game and is described by
// that area's describe* function (see MoveManager.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/RuleInputs.h"
#include "game/WrittenProgress.h"
#include "platform/Component.h"

namespace game {

class ItemManager;
class ButtonPassManager;

class MoveManager : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;
  void Update(float dt) override;

  ItemManager& items() const;
  ButtonPassManager& buttons() const;

  // ---- stored progress ----
  int32_t t1open = 0;
  int32_t t2open = 0;
  int32_t t3open = 0;
  int32_t t4open = 0;
  int32_t t5open = 0;
  int32_t t6open = 0;
  int32_t t7open = 0;
  int32_t t8open = 0;
  int32_t t9open = 0;
  int32_t t10open = 0;
  int32_t t11open = 0;
  int32_t t12open = 0;
  int32_t t13open = 0;
  int32_t t14open = 0;
  int32_t t15open = 0;
  int32_t t16open = 0;
  int32_t t17open = 0;
  int32_t t18open = 0;
  int32_t t19open = 0;
  int32_t t20open = 0;
  int32_t t21open = 0;
  int32_t t22open = 0;
  int32_t t23open = 0;
  int32_t t24open = 0;
  int32_t t25open = 0;
  int32_t kakure_In = 0;
  int32_t hasigo_In = 0;
  // Clears the 27 stored fields; the store follows on the next frame's write.
  void All();
  // Sets each stored field whose entry holds exactly 1; other values leave it.
  void loadProgress();
  // Writes every stored field under its key; allocates nothing.
  void writeProgress();
  // Whether the store still holds what writeProgress last wrote.
  bool storeHoldsProgress() const;
  // Adds the stored fields to the component's field table.
  static void describeProgress(fe::ComponentType& t);
  // The per-frame rules skip a frame only when it provably would change
  // nothing (see RuleInputs); true runs them whole every frame, for tests
  // that compare the two.
  bool deriveEveryFrame = false;
  const RuleInputs& ruleInputs() const { return *ruleInputs_; }
  WrittenProgress<27> writtenProgress;

  // ---- views and display ----
  std::optional<std::string> wallNo;
  fe::ObjectRef move;
  fe::ObjectRef LeftRightBack;
  fe::ObjectRef PMove_Go;
  fe::ObjectRef No_Back;
  fe::ObjectRef BGM;
  fe::ObjectRef Hasigo_Go;
  fe::ObjectRef HasigoHiki_Go;
  fe::ObjectRef Hanabi_Go;
  fe::ObjectRef HanabiHiki_Go;
  fe::ObjectRef Yumiya_Go;
  int32_t NoBack_In = 0;
  int32_t NoBack2_In = 0;
  fe::AudioSource audioSource;
  fe::ObjectRef conect2;
  fe::ObjectRef conect3;
  // Places the view canvas on the cell of wallNo; an unknown name (or null)
  // leaves it where it is.
  void Display();

 private:
  void showViews();
  void rememberRuleInputs();
  std::unique_ptr<RuleInputs> ruleInputs_ = std::make_unique<RuleInputs>();

 public:
  // ---- back and arrow buttons ----
  int32_t Back2_In = 0;
  // Clears the puzzle counter, then leads to the parent view of wallNo.
  void PushButtonBack();
  // The arrows only show the current view again.
  void PushButtonRight();
  void PushButtonLeft();
  void AAABack2();

  // ---- hotspots ----
  // Tap areas that lead from view to view. Each reads its flags, sets wallNo
  // (when it leads anywhere), plays at most one sound and calls Display last.
  // Flag tests are exact: a condition on 1 (or 0) holds for that value only.

  // Plain: always lead to their view.
  void AYatai1();
  void AYatai2();
  void AYatai3();
  void AYatai4();
  void AYo1();
  void AYo2();
  void AYo3();
  void AGatya();
  void AKawa();
  void AWatapassup();
  void AHeya();
  void AADesk();
  void AADeskup();
  void AAYunomi();
  void AAEuraup();
  void AAEopen();
  void AAKokesiup();
  void AANidan();
  void AAMigi();
  void AANakatourounaka();
  void AANakatouroupassup();
  void AAAYatai5();
  void AAAYatai6();
  void AAAYatai7();
  void AAAYatai8();
  void AAADango();
  void AAADango1();
  void AAADango2();
  void AAADango3();
  void AAADango4();
  void AAAHimohako();
  void AAAHimohakoup();
  void AAAHimohakoopen();
  void AAAMato();
  void AAAMiage();
  void AAAOrbhako();
  void AAAOrbhakoopen();
  void AAAKawaup();
  void AAADaiza();
  void AAAKeidai2();
  void AAATubo();
  void AAATuboup();
  void AAAAMonhiki();
  void AAAANeko1();
  void AAAANeko2();
  void AAAAYunomiura();
  void AAAAYunomiura2();
  void AAAAKazaguruma();
  void AAAARenti();
  void AAAARentiopen();
  void AAAAOmikuzi();
  void AAAAAIsu();
  void AAAAAIsu2();
  void AAAAAIsuup();
  // Lead to their view with a sound.
  void AOmotyaopen();
  void ATatamiopen2();
  void ATatamiopen3();
  void ATatamiopen4();
  void AAEura();
  // Lead nowhere once the ladder is down (hasigo_In not 0); still redraw.
  void AOmen();
  void AWata();
  void AYo();
  void ADriva();
  void ATourou();
  void AOmotya();
  void ATatami();
  void AAWagasi1();
  void AAWagasi2();
  void AAYokopass();
  void AAE();
  void AAKokesi();
  void AANakatourou();
  // Do nothing at all once the ladder is down; otherwise the solved view when
  // the flag is 1.
  void AWatapass();
  void AATourounezi();
  void AAPanelpass();
  // The solved view (with its sound, if any) when the flag is 1.
  void ADrivaup();
  void AAYokopassup();
  void AAWagasipass();
  void AANidansita();
  void AANidanue();
  void AANakatouroupass();
  void AAAMatopass();
  void AAAHandlepass();  // also sets Handle_In to 0 on the unsolved branch
  void AAAAAIsupass();
  // Lead to their view only while a condition holds.
  void ADrivaopen2();
  void ATatamiopen1();
  void AAAAYane();
  void AAAALastpassopen();
  // With the key: the fade that enters the room; otherwise the keyhole.
  void AAKagiana();
  // Once the last lock is open: the ending; otherwise the last code panel.
  void AAAALastpass();
  // With slot 10 selected: the enlarged view, clearing the selection.
  void AAEura2();
  const fe::SoundClip* Ki_Oto = nullptr;
  const fe::SoundClip* Kusari_Oto = nullptr;
  const fe::SoundClip* Doke_Oto = nullptr;
  const fe::SoundClip* Husuma_Oto = nullptr;
  const fe::SoundClip* Suraido_Oto = nullptr;

  // ---- fades ----
  // Each starts its 27-step fade at once and returns; NoBack2_In is 1 from the
  // start to the last step. The first fade swaps the linked views at its darkest
  // step, the second only redraws the current view there. A second start while
  // a fade runs is not refused: both run on the same overlay.
  void AAAFADE_0();
  void AAAFADE2_0();
  fe::ObjectRef Fade_Go;
  fe::ObjectRef Fade2_Go;
  std::vector<const fe::Sprite*> Fade_Sp = std::vector<const fe::Sprite*>(14);
  std::vector<const fe::Sprite*> Fade2_Sp = std::vector<const fe::Sprite*>(14);

 private:
  struct FadeChain;
  static const FadeChain kFirstFade;
  static const FadeChain kSecondFade;
  void fadeStep(const FadeChain& chain, int step);
  void FADE_1();
  void FADE_2();
  void FADE_3();
  void FADE_4();
  void FADE_5();
  void FADE_6();
  void FADE_7();
  void FADE_8();
  void FADE_9();
  void FADE_10();
  void FADE_11();
  void FADE_12();
  void FADE_13();
  void FADE_14();
  void FADE_15();
  void FADE_16();
  void FADE_17();
  void FADE_18();
  void FADE_19();
  void FADE_20();
  void FADE_21();
  void FADE_22();
  void FADE_23();
  void FADE_24();
  void FADE_25();
  void FADE_26();
  void FADE2_1();
  void FADE2_2();
  void FADE2_3();
  void FADE2_4();
  void FADE2_5();
  void FADE2_6();
  void FADE2_7();
  void FADE2_8();
  void FADE2_9();
  void FADE2_10();
  void FADE2_11();
  void FADE2_12();
  void FADE2_13();
  void FADE2_14();
  void FADE2_15();
  void FADE2_16();
  void FADE2_17();
  void FADE2_18();
  void FADE2_19();
  void FADE2_20();
  void FADE2_21();
  void FADE2_22();
  void FADE2_23();
  void FADE2_24();
  void FADE2_25();
  void FADE2_26();

 public:
  // ---- ambient loops ----
  // Endless loops, started once per scene (a second start runs a second loop
  // beside the first): the river, the five pinwheels and the fireworks, whose
  // sounds play only on "YANE".
  void Kawa_1();
  void Kazaguruma_Mawaru_1();
  void HANABI_0();
  fe::ObjectRef Kawa_Go;
  std::vector<const fe::Sprite*> Kawa_Sp = std::vector<const fe::Sprite*>(3);
  std::vector<fe::ObjectRef> Kazaguruma_Go = std::vector<fe::ObjectRef>(5);
  std::vector<const fe::Sprite*> KazagurumaL_Sp = std::vector<const fe::Sprite*>(8);
  std::vector<const fe::Sprite*> KazagurumaR_Sp = std::vector<const fe::Sprite*>(8);
  fe::ObjectRef PHanabi1_Go;
  fe::ObjectRef PHanabi2_Go;
  fe::ObjectRef PHanabi3_Go;
  fe::ObjectRef PHanabi4_Go;
  fe::ObjectRef PHanabi5_Go;
  const fe::SoundClip* Hanabi1_Oto = nullptr;
  const fe::SoundClip* Hanabi2_Oto = nullptr;

 private:
  struct RiverStep;
  struct PinwheelStep;
  struct FireworkStep;
  static const RiverStep kRiverSteps[];
  static const PinwheelStep kPinwheelSteps[];
  static const FireworkStep kFireworkSteps[];
  void riverStep(int step);
  void pinwheelStep(int step);
  void fireworkStep(int step);
  void fireworkFade(int burst);
  void Kawa_2();
  void Kawa_3();
  void Kazaguruma_Mawaru_2();
  void Kazaguruma_Mawaru_3();
  void Kazaguruma_Mawaru_4();
  void Kazaguruma_Mawaru_5();
  void Kazaguruma_Mawaru_6();
  void Kazaguruma_Mawaru_7();
  void Kazaguruma_Mawaru_8();
  void HANABI_1();
  void HANABI_2();
  void HANABI_3();
  void HANABI_4();
  void HANABI_5();
  void HANABIKIE_1();
  void HANABIKIE_2();
  void HANABIKIE_3();
  void HANABIKIE_4();
  void HANABIKIE_5();

 public:
  // ---- unlock checks ----
 private:
  struct UnlockCheck;
  static const UnlockCheck& unlockCheck(int number);
  void tryUnlock(int number);
  void T9OPEN();
  void T11OPEN_1();
  void T11OPEN_2();

 public:
  // Each check opens its lock once its conditions hold (the counter at the
  // panel's final value, the lock closed, sometimes more); otherwise it does
  // nothing at all. Opening sets the lock's flag and clears the counter.
  void AButton_Pass_Open1();
  void AButton_Pass_Open2();
  void AButton_Pass_Open3();
  void AButton_Pass_Open4();
  void AButton_Pass_Open5();
  void AButton_Pass_Open6();
  void AButton_Pass_Open7();
  void AButton_Pass_Open8();
  void AButton_Pass_Open9();
  void AButton_Pass_Open10();
  void AButton_Pass_Open11();
  void AButton_Pass_Open12();
  void AButton_Pass_Open13();
  const fe::SoundClip* unlock = nullptr;
  const fe::SoundClip* lastunlock = nullptr;

  // ---- ladder, handle, door, book ----
  const fe::SoundClip* Hasigo_Oto = nullptr;
  fe::ObjectRef Handle_Go;
  std::vector<const fe::Sprite*> Handle_Sp = std::vector<const fe::Sprite*>(8, nullptr);
  int32_t Handle_In = 0;
  const fe::SoundClip* push1 = nullptr;
  fe::ObjectRef DoorMove_Go;
  std::vector<const fe::Sprite*> DoorMove_Sp = std::vector<const fe::Sprite*>(6, nullptr);
  const fe::SoundClip* open = nullptr;
  const fe::SoundClip* Gi_Oto = nullptr;
  fe::ObjectRef Book1_Go;
  std::vector<const fe::Sprite*> Book1_Sp = std::vector<const fe::Sprite*>(10, nullptr);
  const fe::SoundClip* book_Oto = nullptr;
  // Lowers the ladder once the cat sits on the pedestal: two fades around it.
  void AAAHasigoOrosi();
  // One handle turn: eight frames 0.06 s apart, then the puzzle step and the
  // handle lock's check.
  void AAAHandle_R();
  void AAAHandle_L();
  // Slides the door open over five frames; it stays open.
  void AButton_Move();
  // Book pages: forward wraps from the last page to the first, backward from
  // the first page goes to the second.
  void AAPush_Book1_1();
  void AAPush_Book1_2();

 private:
  void HASIGO_1();
  void HASIGO_2();
  void HANDLE_R1();
  void HANDLE_R2();
  void HANDLE_R3();
  void HANDLE_R4();
  void HANDLE_R5();
  void HANDLE_R6();
  void HANDLE_R7();
  void HANDLE_L1();
  void HANDLE_L2();
  void HANDLE_L3();
  void HANDLE_L4();
  void HANDLE_L5();
  void HANDLE_L6();
  void HANDLE_L7();
  void MOVE_1();
  void MOVE_2();
  void MOVE_3();
  void MOVE_4();
  void MOVE_5();
  void handleStep(int turn, int step);
  void doorFrame(int frame);
  void turnBook(bool forward);

 public:
  // ---- ending ----
  void AApushButton_Door();
  int32_t door = 0;
  fe::ObjectRef Clear_fadeout;
  fe::ObjectRef Clear_fadein;
  fe::ObjectRef Title_Clear;
  fe::ObjectRef Congratulation;
  fe::ObjectRef OPENURL_Gamen;
  std::string StoreURL;  // the app's store page, opened from the link screen
  // The ending's steps: fade-out at the door touch, the clear picture 4.5 s
  // later, the congratulation 4 s after that, the link screen 4 s after that.
  void CLEAR_Display();
  void congratulation();
  void OPENURL();
  void AAPush_Another();
  void AAPush_Review();

  // ---- menu and walkthrough ----
  fe::ObjectRef Kouryaku_Go;
  fe::ObjectRef KouryakuPageButton1_Go;
  fe::ObjectRef KouryakuPageButton2_Go;
  std::vector<const fe::Sprite*> Kouryaku_Sp = std::vector<const fe::Sprite*>(40, nullptr);
  int32_t BGMOFF_In = 0;
  fe::ObjectRef Menu_Go;
  fe::ObjectRef KouryakuCheck_Go;
  fe::ObjectRef BGMON_Go;
  fe::ObjectRef BGMOFF_Go;
  int32_t BGM_In = 0;
  int32_t Kouryaku_In = 0;
  int32_t KouryakuPage_In = 0;
  const fe::SoundClip* Kan_Oto = nullptr;
  const fe::SoundClip* Kami_Oto = nullptr;
  static constexpr int32_t kLastKouryakuPage = 25;
  void AAAAMenu_open();
  void AAAAMenu_close();
  void AAAABGM_ONOFF();
  void AABgmOnOff();
  // The walkthrough button: opens the walkthrough once it was accepted in this
  // visit, otherwise asks first.
  void AAAAKouryaku_Check();
  void AAAAKouryaku_Minai();
  void AAAAKouryaku_Miru();
  void AAAAKouryaku_Open();
  void AAAAKouryaku_Close();
  // Previous and next page; a press that would leave pages 0..25 does nothing.
  void AAAAKouryakuPage1();
  void AAAAKouryakuPage2();

 private:
  void KOURYAKU();
  void turnKouryakuPage(int32_t step);

 public:
  // Each area adds its fields and handlers to the component's tables.
  static void describeViews(fe::ComponentType& t);
  static void describeBack(fe::ComponentType& t);
  static void describeHotspots(fe::ComponentType& t);
  static void describeFades(fe::ComponentType& t);
  static void describeAmbient(fe::ComponentType& t);
  static void describeChecks(fe::ComponentType& t);
  static void describeMechanisms(fe::ComponentType& t);
  static void describeEnding(fe::ComponentType& t);
  static void describeMenu(fe::ComponentType& t);
};

}  // namespace game
