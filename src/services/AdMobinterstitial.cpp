#include "services/AdMobinterstitial.h"

namespace game {

const fe::ComponentType& AdMobinterstitial::type() {
  static const fe::ComponentType t{"AdMobinterstitial", [] { return std::unique_ptr<fe::Component>(new AdMobinterstitial); }, {}, {}};
  return t;
}

}  // namespace game
