#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace game {

class TitleManager : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }

  int32_t Date2 = 0;  // (shared with title)
};

}  // namespace game
