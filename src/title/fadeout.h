// A cover that fades in: fully clear when its object is first shown, fully
// opaque once fadetime has passed. It never hides its own object.
#pragma once

#include "platform/Component.h"

namespace game {

class fadeout : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;
  void Update(float dt) override;

 private:
  fe::Image* image = nullptr;
  float time = 0;

 public:
  // Length of the fade in seconds, a scene setting.
  float fadetime = 0;
};

}  // namespace game
