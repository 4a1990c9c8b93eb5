/*
 * Registers a component without fields or handlers; its behaviour is the acceptsTouch override.
 */
#include "services/IgnoreTouch.h"

namespace game {

const fe::ComponentType& IgnoreTouch::type() {
  static const fe::ComponentType t{
      "IgnoreTouch", [] { return std::unique_ptr<fe::Component>(new IgnoreTouch); }, {}, {}};
  return t;
}

}  // namespace game
