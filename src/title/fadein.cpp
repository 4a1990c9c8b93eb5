#include "title/fadein.h"

#include "title/CoverFade.h"

namespace game {

const fe::ComponentType& fadein::type() {
  static const fe::ComponentType t{"fadein",
                                   [] { return std::unique_ptr<fe::Component>(new fadein); },
                                   {FE_FIELD_IMPL(fadein, fadetime, true, 0)},
                                   {}};
  return t;
}

void fadein::Start() {
  time = fadetime;
  image = gameObject().image();
}

// Runs only while the cover is shown, so the fade starts when it is first shown.
void fadein::Update(float dt) {
  time -= dt;
  if (image) image->color.a = coverAlpha(time, fadetime);
}

}  // namespace game
