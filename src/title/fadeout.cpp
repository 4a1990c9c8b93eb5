#include "title/fadeout.h"

#include "title/CoverFade.h"

namespace game {

const fe::ComponentType& fadeout::type() {
  static const fe::ComponentType t{"fadeout",
                                   [] { return std::unique_ptr<fe::Component>(new fadeout); },
                                   {FE_FIELD_IMPL(fadeout, fadetime, true, 0)},
                                   {}};
  return t;
}

void fadeout::Start() {
  time = 0;
  image = gameObject().image();
}

// Runs only while the cover is shown, so the fade starts when it is first shown.
void fadeout::Update(float dt) {
  time += dt;
  if (image) image->color.a = coverAlpha(time, fadetime);
}

}  // namespace game
