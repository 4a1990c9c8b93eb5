/*
 * Passes web addresses to SDL's URL opener and turns advert calls into verbose log lines. Failures
 * to open an address are logged and not reported to the caller.
 */
#include "sdl/SdlServices.h"

#include <SDL.h>

#include <string>

namespace fe::sdl {
namespace {

// Any kind other than Banner is logged as "interstitial".
const char* kindName(AdKind kind) { return kind == AdKind::Banner ? "banner" : "interstitial"; }

void logAd(AdKind kind, const char* what, std::string_view detail = {}) {
  // A string_view need not end in a null character, which %s relies on, hence the copy. A load
  // logs "ads: banner.load"; a create adds a space and the unit id.
  const std::string d(detail);
  SDL_LogVerbose(SDL_LOG_CATEGORY_APPLICATION, "ads: %s.%s%s%s", kindName(kind), what, d.empty() ? "" : " ",
                 d.c_str());
}

}  // namespace

void SdlBrowser::openUrl(std::string_view url) {
  const std::string address(url);
  if (!isWebAddress(url)) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "not opening %s: only http: and https: addresses are opened",
                address.c_str());
    return;
  }
  if (SDL_OpenURL(address.c_str()) != 0)
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "cannot open %s: %s", address.c_str(), SDL_GetError());
}

void SdlAds::create(AdKind kind, std::string_view unitId) { logAd(kind, "create", unitId); }
void SdlAds::load(AdKind kind) { logAd(kind, "load"); }
void SdlAds::show(AdKind kind) { logAd(kind, "show"); }
void SdlAds::destroy(AdKind kind) { logAd(kind, "destroy"); }

}  // namespace fe::sdl
