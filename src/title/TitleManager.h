// The title scene: new game (asking first when a stored game exists), continue,
// and the privacy-policy link. A start press wipes or keeps the store, shows
// the fading cover and loads "GameScene" 5 s later; nothing cancels it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace game {

class TitleManager : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;

  // Buttons.
  void PushNewGame();
  void NewGameCheck_Yes();
  void NewGameCheck_No();
  void PushLoadGame();
  void AAPush_Puraibasi();
  void Song1();
  // Targets of delayed calls.
  void GAMESCENE();
  void FadeinDelete();

 private:
  fe::AudioSource audioSource;

 public:
  const fe::SoundClip* GAME = nullptr;
  const fe::SoundClip* push2 = nullptr;
  const fe::SoundClip* song1 = nullptr;
  // 1 when a stored game exists; read by the full-screen advert driver.
  int32_t Date2 = 0;
  fe::ObjectRef Fadewall;
  fe::ObjectRef NewGameCheck;
  fe::ObjectRef Fadeinwall;
  // Address of the privacy-policy page, a scene setting.
  std::string privacyUrl;

 private:
  void startFreshGame();
  void startGame();
};

}  // namespace game
