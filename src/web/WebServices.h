// The browser's side of the web build: localStorage for the store, new tabs
// for links. Emscripten only.
#pragma once

#include "platform/Services.h"
#include "web/LocalStorageStore.h"

namespace fe::web {

// window.localStorage. A browser that blocks it (a private mode, a sandboxed
// frame, storage turned off) or a full one answers with an error, never an
// exception.
class BrowserStorage : public TextStorage {
 public:
  ReadResult read(const std::string& key) override;
  std::string write(const std::string& key, const std::string& text) override;
};

// Opens an address in a new tab that cannot reach back to the game's page
// (window.open with "noopener"). Fire and forget: with "noopener" the browser
// tells nothing back, not even whether a popup blocker stopped it.
class TabBrowser : public Browser {
 public:
  void openUrl(std::string_view url) override;
};

}  // namespace fe::web
