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
  // The arrows (PushButtonRight, PushButtonLeft) are bound to Display: they
  // only show the current view again.
  void AAABack2();

  // ---- hotspots ----
  // Tap areas that lead from view to view. Each reads its flags, sets wallNo
  // (when it leads anywhere), plays at most one sound and calls Display last.
  // Flag tests are exact: a condition on 1 (or 0) holds for that value only.
  // All but the three below are rows of one table (views/Hotspots.cpp).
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

 private:
  void enterHotspot(int32_t row);

 public:
  // ---- fades ----
  // AAAFADE_0 and AAAFADE2_0 each start their 27-step fade at once and return;
  // NoBack2_In is 1 from the start to the last step. The first fade swaps the
  // linked views at its darkest step, the second only redraws the current view
  // there. A second start while a fade runs is not refused: both run on the
  // same overlay.
  fe::ObjectRef Fade_Go;
  fe::ObjectRef Fade2_Go;
  std::vector<const fe::Sprite*> Fade_Sp = std::vector<const fe::Sprite*>(14);
  std::vector<const fe::Sprite*> Fade2_Sp = std::vector<const fe::Sprite*>(14);
  static constexpr int32_t kFadeSteps = 27;

 private:
  // The rows of kFadeCalls where the fades start.
  static constexpr int32_t kFirstFade = 0;
  static constexpr int32_t kSecondFade = kFadeSteps;
  struct FadeChain;
  static const FadeChain kFadeChains[2];
  // Both fades' steps (AAAFADE_0, FADE_1 ... FADE2_26); row n runs fadeStep(n).
  static const fe::Handler<MoveManager> kFadeCalls[2 * kFadeSteps];
  void fadeStep(int32_t call);

 public:
  // ---- ambient loops ----
  // Endless loops, started once per scene (a second start runs a second loop
  // beside the first): the river, the five pinwheels and the fireworks, whose
  // sounds play only on "YANE". Each runs step n of its loop and schedules the
  // next; step 0 (Kawa_1, Kazaguruma_Mawaru_1, HANABI_0) starts the loop.
  void riverStep(int32_t step);
  void pinwheelStep(int32_t step);
  void fireworkStep(int32_t step);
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
  struct FireworkStep;
  static const FireworkStep kFireworkSteps[];
  // The loops' steps: row n runs its routine with n (the burst fades with
  // the burst's number).
  static const fe::Handler<MoveManager> kRiverCalls[];      // Kawa_1 ... Kawa_3
  static const fe::Handler<MoveManager> kPinwheelCalls[];   // Kazaguruma_Mawaru_1 ... _8
  static const fe::Handler<MoveManager> kFireworkCalls[];   // HANABI_0 ... HANABI_5
  static const fe::Handler<MoveManager> kBurstFadeCalls[];  // HANABIKIE_1 ... HANABIKIE_5
  void fireworkFade(int32_t burst);

 public:
  // ---- unlock checks ----
  // AButton_Pass_Open1 ... AButton_Pass_Open13: each check opens its lock once
  // its conditions hold (the counter at the panel's final value, the lock
  // closed, sometimes more); otherwise it does nothing at all. Opening sets the
  // lock's flag and clears the counter.
 private:
  struct UnlockCheck;
  static const UnlockCheck& unlockCheck(int32_t number);
  void tryUnlock(int32_t number);
  void T9OPEN();
  void T11OPEN_1();
  void T11OPEN_2();

 public:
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
  // Slides the door open over five frames; it stays open.
  void AButton_Move();
  // Handle turns (AAAHandle_R, AAAHandle_L): eight frames 0.06 s apart, then
  // the puzzle step and the handle lock's check. Book pages (AAPush_Book1_1
  // forward, AAPush_Book1_2 backward): forward wraps from the last page to the
  // first, backward from the first page goes to the second.

 private:
  static constexpr int32_t kHandleSteps = 8;
  static constexpr int32_t kDoorFrames = 5;
  // The handle's steps (AAAHandle_R, HANDLE_R1 ... AAAHandle_L ... HANDLE_L7);
  // row n runs handleStep(n).
  static const fe::Handler<MoveManager> kHandleCalls[2 * kHandleSteps];
  // The door's steps MOVE_1 ... MOVE_5; row n runs doorFrame(n + 1).
  static const fe::Handler<MoveManager> kDoorCalls[kDoorFrames];
  void HASIGO_1();
  void HASIGO_2();
  void handleStep(int32_t call);
  void doorFrame(int32_t frame);
  void turnBook(int32_t forward);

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
  // AAAAKouryakuPage1 and AAAAKouryakuPage2: previous and next page; a press
  // that would leave pages 0..25 does nothing.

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
