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
  void AAAFADE_0();
  void AAAFADE2_0();

  // ---- ambient loops ----
  void Kawa_1();
  void Kazaguruma_Mawaru_1();
  void HANABI_0();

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
  const fe::SoundClip* Ki_Oto = nullptr;  // (shared with hotspots)
  int32_t Handle_In = 0;                  // (shared with ladder, handle, door, book)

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
