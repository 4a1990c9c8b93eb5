// The full-screen advert of the title: loaded when the title starts, shown
// 4.5 s after a start press, depending on whether a stored game exists.
#pragma once

#include <string>

#include "platform/Component.h"

namespace game {

class TitleManager;

class AdMobinterstitial : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;

  // INTER after 4.5 s when TitleManager's Date2 is 0 at the press (no stored
  // game); otherwise nothing.
  void Push_Interstitial();
  // INTER after 4.5 s when Date2 is 1 at the press (a stored game).
  void Push_Interstitial_2();
  void INTER();
  // Loads a fresh advert; a closed one is destroyed first.
  void RequestInterstitial();

  void saveUnlisted(fe::StateWriter& out) const override;
  void loadUnlisted(fe::StateReader& in) override;

  fe::ObjectRef conect;
  std::string Android_Interstitial;
  std::string ios_Interstitial;

 private:
  // For the advert's closed event; nothing attaches it, so a closed advert is
  // replaced only by the next RequestInterstitial.
  void HandleAdClosed();
  TitleManager* title() const;

  bool _interstitial = false;  // an advert was created here
  bool is_close_interstitial = false;
};

}  // namespace game
