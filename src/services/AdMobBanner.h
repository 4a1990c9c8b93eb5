// The banner advert at the top of the game screen. Its object outlives scene
// loads, so one banner serves every visit of the game scene.
#pragma once

#include <string>

#include "platform/Component.h"

namespace game {

class MoveManager;

class AdMobBanner : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  // Keeps its object across loads and requests the banner. A driver created
  // by a later load of its scene finds the first one and yields to it: it
  // requests nothing and passes its handler presses on to the first.
  void Awake() override;
  void Start() override;

  // Removes the banner once the last lock is open; otherwise does nothing.
  void PushdestroyButton();
  // Shows the banner while it exists.
  void PushStartButton();

  void saveUnlisted(fe::StateWriter& out) const override;
  void loadUnlisted(fe::StateReader& in) override;

  fe::ObjectRef conect;
  std::string Android_Banner;
  std::string ios_Banner;
  bool bannerView = false;  // the banner created here exists

 private:
  void RequestBanner();
  // The MoveManager of the game scene shown now, found again by name after a
  // reload destroyed the one found at start; null outside the game scene.
  MoveManager* liveMoveManager();
  AdMobBanner* first();

  fe::ObjectRef first_;  // the driver this one yields to; empty for the first
};

}  // namespace game
