/*
 * Hands the type description of each game, title and service component to the registry the caller
 * passes in; every description comes from the component's own type() function, so a new component
 * needs one more add call here and nothing else in this code.
 */
#include "game/Registry.h"

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/views/ShownWhileStored.h"
#include "title/TitleManager.h"
#include "title/CoverFade.h"
#include "services/AdMobBanner.h"
#include "services/AdMobinterstitial.h"
#include "services/ReviewManager.h"
#include "services/IgnoreTouch.h"

namespace game {

void registerComponents(fe::ComponentRegistry& registry) {
  registry.add(MoveManager::type());
  registry.add(ItemManager::type());
  registry.add(ButtonPassManager::type());
  registry.add(TitleManager::type());
  registry.add(fadein::type());
  registry.add(fadeout::type());
  registry.add(AdMobBanner::type());
  registry.add(AdMobinterstitial::type());
  registry.add(ReviewManager::type());
  registry.add(IgnoreTouch::type());
  registry.add(ShownWhileStored::type());
}

}  // namespace game
