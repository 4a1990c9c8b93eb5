#include "title/fadeout.h"

namespace game {

const fe::ComponentType& fadeout::type() {
  static const fe::ComponentType t{"fadeout", [] { return std::unique_ptr<fe::Component>(new fadeout); }, {}, {}};
  return t;
}

}  // namespace game
