/*
 * Works out where the save file belongs and gets its folder ready. defaultStoreLocation() only
 * builds strings; prepareStoreFolder() then does the file system work on the resulting folder and
 * reports the first step that fails.
 */
#include "sdl/StorePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fe::sdl {
namespace {

// "/data//" becomes "/data", while a lone "/" is kept because it names the root.
std::string trimSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string failure(const std::string& what, const std::string& folder, int error) {
  return "cannot " + what + " the save folder " + folder + ": " + std::strerror(error);
}

}  // namespace

StoreLocation defaultStoreLocation(const char* xdgDataHome, const char* home) {
  std::string base;
  if (xdgDataHome && xdgDataHome[0] == '/') {
    base = trimSlashes(xdgDataHome);
  } else if (home && home[0] != '\0') {
    base = trimSlashes(home) + "/.local/share";
  } else {
    return {"", "", "neither XDG_DATA_HOME nor HOME is set; give the save file with --store FILE"};
  }
  // With the root as base, this gives "/festival-escape" and not a path starting with two slashes.
  if (base == "/") base.clear();
  StoreLocation at;
  at.folder = base + "/" + kAppFolder;
  at.file = at.folder + "/" + kStoreFile;
  return at;
}

std::string prepareStoreFolder(const std::string& folder) {
  // Create each missing level from the top down.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    // The search starts at index 1 to skip the root slash: "/a/b/c" yields "/a", "/a/b" and
    // "/a/b/c".
    const std::string level = slash == std::string::npos ? folder : folder.substr(0, slash);
    if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
      return failure("create", level, errno);
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return failure("open", folder, errno);
  // mkdir also reports EEXIST for a plain file of that name, so the type is checked here.
  if (!S_ISDIR(st.st_mode)) return failure("use", folder, ENOTDIR);
  // The saves are the owner's only, whoever made the folder.
  if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
    return failure("protect", folder, errno);
  // Creating a file in a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return failure("write to", folder, errno);
  return "";
}

}  // namespace fe::sdl
