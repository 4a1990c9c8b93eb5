#include "title/fadein.h"

namespace game {

const fe::ComponentType& fadein::type() {
  static const fe::ComponentType t{"fadein", [] { return std::unique_ptr<fe::Component>(new fadein); }, {}, {}};
  return t;
}

}  // namespace game
