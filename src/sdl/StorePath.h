// Where the game keeps its progress file.
#pragma once

#include <string>

namespace fe::sdl {

inline constexpr const char* kAppFolder = "festival-escape";
inline constexpr const char* kStoreFile = "progress.db";

struct StoreLocation {
  std::string folder;  // holds the file; created by prepareStoreFolder
  std::string file;
  std::string error;  // set (and the rest empty) when no place can be named
};

// $XDG_DATA_HOME/festival-escape/progress.db when XDG_DATA_HOME is an absolute
// path, else $HOME/.local/share/festival-escape/progress.db. Takes the two
// environment values (null when unset); touches nothing.
StoreLocation defaultStoreLocation(const char* xdgDataHome, const char* home);

// Creates the folder and any missing parents with owner-only rights (0700);
// an existing game folder is set to 0700, its existing parents are left as
// they are. Returns "" when the folder exists and is
// writable, else a message naming the folder and the reason.
std::string prepareStoreFolder(const std::string& folder);

}  // namespace fe::sdl
