#include "title/TitleManager.h"

namespace game {

const fe::ComponentType& TitleManager::type() {
  static const fe::ComponentType t{"TitleManager",
                                   [] { return std::unique_ptr<fe::Component>(new TitleManager); },
                                   {FE_FIELD(TitleManager, Date2)},  // (shared with title)
                                   {}};
  return t;
}

}  // namespace game
