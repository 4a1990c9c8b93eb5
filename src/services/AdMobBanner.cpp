/*
 * Keeps one banner advert going while scenes come and go. Awake decides the role of each driver:
 * the first in scene order keeps its object and creates the banner, a later one stores a reference
 * to it in first_. Both press handlers test that reference before anything else, so the banner's
 * state is read and changed in the first driver alone.
 */
#include "services/AdMobBanner.h"

#include "game/MoveManager.h"
#include "platform/Engine.h"
#include "platform/Snapshot.h"

namespace game {

const fe::ComponentType& AdMobBanner::type() {
  static const fe::ComponentType t{
      "AdMobBanner",
      [] { return std::unique_ptr<fe::Component>(new AdMobBanner); },
      {FE_FIELD_OPT(AdMobBanner, conect), FE_FIELD(AdMobBanner, Android_Banner),
       FE_FIELD(AdMobBanner, ios_Banner)},
      {FE_HANDLER(AdMobBanner, PushdestroyButton), FE_HANDLER(AdMobBanner, PushStartButton)}};
  return t;
}

void AdMobBanner::Awake() {
  // Only drivers before this one count: kept objects come first in scene order.
  for (const auto& o : engine().objects()) {
    // Stopping here also keeps this driver from finding itself, which would make its press
    // handlers call themselves without end.
    if (o.get() == &gameObject()) break;
    if (!o->getComponent<AdMobBanner>()) continue;
    first_ = o->ref();
    return;
  }
  keepAcrossLoads();
  RequestBanner();
}

void AdMobBanner::Start() {
  if (first_) return;
  conect = find("MoveManager");
}

void AdMobBanner::RequestBanner() {
  ads().create(fe::AdKind::Banner, Android_Banner);
  bannerView = true;
  ads().load(fe::AdKind::Banner);
}

AdMobBanner* AdMobBanner::first() { return first_.getComponent<AdMobBanner>(); }

MoveManager* AdMobBanner::liveMoveManager() {
  if (!conect) conect = find("MoveManager");
  return conect.getComponent<MoveManager>();
}

void AdMobBanner::PushdestroyButton() {
  if (AdMobBanner* f = first()) return f->PushdestroyButton();
  MoveManager* m = liveMoveManager();
  // Once destroyed, the banner stays gone: a second press stops at bannerView, and only Awake
  // requests one.
  if (!m || m->t12open != 1 || !bannerView) return;
  ads().destroy(fe::AdKind::Banner);
  bannerView = false;
}

void AdMobBanner::PushStartButton() {
  if (AdMobBanner* f = first()) return f->PushStartButton();
  if (bannerView) ads().show(fe::AdKind::Banner);
}

void AdMobBanner::saveUnlisted(fe::StateWriter& out) const {
  out.raw(bannerView);
  out.ref(first_);
}

void AdMobBanner::loadUnlisted(fe::StateReader& in) {
  // Read in the order saveUnlisted writes: the flag, then the reference.
  bannerView = in.raw<bool>();
  first_ = in.ref();
}

}  // namespace game
