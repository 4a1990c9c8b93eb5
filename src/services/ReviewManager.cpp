#include "services/ReviewManager.h"

namespace game {

const fe::ComponentType& ReviewManager::type() {
  static const fe::ComponentType t{"ReviewManager", [] { return std::unique_ptr<fe::Component>(new ReviewManager); }, {}, {}};
  return t;
}

}  // namespace game
