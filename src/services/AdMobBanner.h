#pragma once

#include "platform/Component.h"

namespace game {

class AdMobBanner : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
};

}  // namespace game
