// Reads scenes from JSON data and validates them against the component tables.
//
// A scene is either data/scenes/NAME.json or a folder data/scenes/NAME/ whose
// *.json files are read in name order and merged: sprites and clips are shared
// by the whole scene, objects keep file order, and a file's "patch" section
// sets fields of components declared in another file. Any error rejects the
// whole scene with a message naming the file, the object and the field.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneData.h"

namespace fe {

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SceneFile {
  std::string path;  // as shown in messages
  std::string text;
};

// Parses and validates one scene from its files; throws SceneError.
std::unique_ptr<SceneData> parseScene(const std::string& name, const std::vector<SceneFile>& files,
                                      const ComponentRegistry& registry);

// Every scene of a data folder, read and validated up front.
class SceneLibrary : public SceneSource {
 public:
  // Reads dataDir/scenes; throws SceneError naming the first problem.
  void loadDirectory(const std::string& dataDir, const ComponentRegistry& registry);
  void add(std::unique_ptr<SceneData> scene);
  const SceneData* scene(std::string_view name) const override;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<SceneData>, std::less<>> scenes_;
};

}  // namespace fe
