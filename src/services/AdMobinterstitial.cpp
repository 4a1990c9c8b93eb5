/*
 * Prepares a full-screen advert and shows it some seconds after a press. Start requests the advert
 * and finds TitleManager, whose Date2 then decides which of the two press handlers schedules
 * INTER. Date2 is read at the press and not again when the delay ends.
 */
#include "services/AdMobinterstitial.h"

#include "platform/Snapshot.h"
#include "title/TitleManager.h"

namespace game {

const fe::ComponentType& AdMobinterstitial::type() {
  static const fe::ComponentType t{
      "AdMobinterstitial",
      [] { return std::unique_ptr<fe::Component>(new AdMobinterstitial); },
      {FE_FIELD_OPT(AdMobinterstitial, conect), FE_FIELD(AdMobinterstitial, Android_Interstitial),
       FE_FIELD(AdMobinterstitial, ios_Interstitial)},
      {FE_HANDLER(AdMobinterstitial, Push_Interstitial), FE_HANDLER(AdMobinterstitial, Push_Interstitial_2),
       FE_HANDLER(AdMobinterstitial, INTER), FE_HANDLER(AdMobinterstitial, RequestInterstitial)}};
  return t;
}

void AdMobinterstitial::Start() {
  RequestInterstitial();
  conect = find("TitleManager");
}

void AdMobinterstitial::RequestInterstitial() {
  // The flag starts false, so the first request destroys nothing; clearing it below marks the new
  // advert as not yet closed.
  if (is_close_interstitial) ads().destroy(fe::AdKind::Interstitial);
  ads().create(fe::AdKind::Interstitial, Android_Interstitial);
  _interstitial = true;
  ads().load(fe::AdKind::Interstitial);
  is_close_interstitial = false;
}

void AdMobinterstitial::HandleAdClosed() { is_close_interstitial = true; }

TitleManager* AdMobinterstitial::title() const { return conect.getComponent<TitleManager>(); }

void AdMobinterstitial::Push_Interstitial() {
  const TitleManager* t = title();
  if (t && t->Date2 == 0) FE_INVOKE(INTER, 4.5);
}

void AdMobinterstitial::Push_Interstitial_2() {
  const TitleManager* t = title();
  // The counterpart of Push_Interstitial: for one value of Date2 at most one of the two schedules
  // INTER, and with 2, say, neither does.
  if (t && t->Date2 == 1) FE_INVOKE(INTER, 4.5);
}

void AdMobinterstitial::INTER() {
  // False until a request has created an advert, so an earlier call shows nothing.
  if (_interstitial) ads().show(fe::AdKind::Interstitial);
}

void AdMobinterstitial::saveUnlisted(fe::StateWriter& out) const {
  out.raw(_interstitial);
  out.raw(is_close_interstitial);
}

void AdMobinterstitial::loadUnlisted(fe::StateReader& in) {
  _interstitial = in.raw<bool>();
  is_close_interstitial = in.raw<bool>();
}

}  // namespace game
