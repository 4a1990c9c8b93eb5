#include "services/AdMobBanner.h"

namespace game {

const fe::ComponentType& AdMobBanner::type() {
  static const fe::ComponentType t{"AdMobBanner", [] { return std::unique_ptr<fe::Component>(new AdMobBanner); }, {}, {}};
  return t;
}

}  // namespace game
