#include "title/CoverFade.h"

#include "platform/Snapshot.h"

namespace game {

template <bool kStartsOpaque>
const fe::ComponentType& CoverFade<kStartsOpaque>::type() {
  using Self = CoverFade<kStartsOpaque>;
  static const fe::ComponentType t{kStartsOpaque ? "fadein" : "fadeout",
                                   [] { return std::unique_ptr<fe::Component>(new Self); },
                                   {FE_FIELD_IMPL(Self, fadetime, true, 0)},
                                   {}};
  return t;
}

template <bool kStartsOpaque>
void CoverFade<kStartsOpaque>::Start() {
  time = kStartsOpaque ? fadetime : 0;
  image = gameObject().image();
}

// Runs only while the cover is shown, so the fade starts when it is first shown.
template <bool kStartsOpaque>
void CoverFade<kStartsOpaque>::Update(float dt) {
  time += kStartsOpaque ? -dt : dt;
  if (image) image->color.a = coverAlpha(time, fadetime);
}

// image always points at the own object's image, which a snapshot restores.
template <bool kStartsOpaque>
void CoverFade<kStartsOpaque>::saveUnlisted(fe::StateWriter& out) const {
  out.raw(time);
}

template <bool kStartsOpaque>
void CoverFade<kStartsOpaque>::loadUnlisted(fe::StateReader& in) {
  time = in.raw<float>();
}

template class CoverFade<true>;
template class CoverFade<false>;

}  // namespace game
