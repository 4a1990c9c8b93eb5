// The title's covers. `fadein` fades away: fully opaque when its object is
// first shown, fully clear once fadetime has passed. `fadeout` is the same run
// backwards: clear at first, opaque at the end. Neither hides its own object.
#pragma once

#include "platform/Component.h"

namespace game {

// time / fadetime held within 0..1, so a cover stays fully clear or fully
// opaque once its fade is over; a fadetime of 0 or less fades at once.
inline float coverAlpha(float time, float fadetime) {
  if (fadetime <= 0) return time > 0 ? 1.0f : 0.0f;
  const float a = time / fadetime;
  return a < 0 ? 0.0f : (a > 1 ? 1.0f : a);
}

template <bool kStartsOpaque>
class CoverFade : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;
  void Update(float dt) override;
  void saveUnlisted(fe::StateWriter& out) const override;
  void loadUnlisted(fe::StateReader& in) override;

  // Length of the fade in seconds, a scene setting.
  float fadetime = 0;

 private:
  fe::Image* image = nullptr;
  float time = 0;
};

using fadein = CoverFade<true>;
using fadeout = CoverFade<false>;

}  // namespace game
