// A button that never takes a touch: the touch falls through to whatever lies
// behind it.
#pragma once

#include "platform/Component.h"

namespace game {

class IgnoreTouch : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  bool acceptsTouch() const override { return false; }
};

}  // namespace game
