// The game scene's view controller: views and navigation, unlock checks,
// scripted sequences, the menu and the ending. Members keep the game's own
// names; each block below belongs to one area of the game and is described by
// that area's describe* function (see MoveManager.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  void All();
  void loadProgress();
  void writeProgress();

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
  void Display();

  // ---- back and arrow buttons ----

  // ---- hotspots ----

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
  void AButton_Pass_Open10();

  // ---- ladder, handle, door, book ----

  // ---- ending ----
  void AApushButton_Door();
  int32_t door = 0;

  // ---- menu and walkthrough ----
  fe::ObjectRef Kouryaku_Go;
  fe::ObjectRef KouryakuPageButton1_Go;
  fe::ObjectRef KouryakuPageButton2_Go;
  std::vector<const fe::Sprite*> Kouryaku_Sp;
  int32_t BGMOFF_In = 0;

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
