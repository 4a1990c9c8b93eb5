// The browser and advert services of the window front end.
#pragma once

#include "platform/Services.h"

namespace fe::sdl {

// Opens addresses with SDL_OpenURL (the desktop's handler, no shell).
class SdlBrowser : public Browser {
 public:
  void openUrl(std::string_view url) override;
};

// There is no advert network on the desktop: every call is logged at verbose
// priority (shown with SDL_LOG_PRIORITY_VERBOSE) and nothing is drawn.
class SdlAds : public AdService {
 public:
  void create(AdKind kind, std::string_view unitId) override;
  void load(AdKind kind) override;
  void show(AdKind kind) override;
  void destroy(AdKind kind) override;
};

}  // namespace fe::sdl
