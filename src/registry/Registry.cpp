/*
 * Hands the type() of the game, title and service components to one registry, one add call per
 * class. The function keeps no state of its own, so every registry that needs these types goes
 * through it.
 */
#include "registry/Registry.h"

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/views/ShownWhileStored.h"
#include "services/AdMobBanner.h"
#include "services/AdMobinterstitial.h"
#include "services/IgnoreTouch.h"
#include "services/ReviewManager.h"
#include "title/CoverFade.h"
#include "title/TitleManager.h"

namespace registry {

// Fills the caller's registry in place, so it runs before SceneLibrary::loadDirectory is given
// that registry.
void registerComponents(fe::ComponentRegistry& types) {
  types.add(game::MoveManager::type());
  types.add(game::ItemManager::type());
  types.add(game::ButtonPassManager::type());
  types.add(game::TitleManager::type());
  types.add(game::fadein::type());
  types.add(game::fadeout::type());
  types.add(game::AdMobBanner::type());
  types.add(game::AdMobinterstitial::type());
  types.add(game::ReviewManager::type());
  types.add(game::IgnoreTouch::type());
  types.add(game::ShownWhileStored::type());
}

}  // namespace registry
