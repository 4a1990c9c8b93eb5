// A validated description of one scene, as the loader produces it. Building a
// scene from it cannot fail: every name in it was checked when it was read.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Types.h"

namespace fe {

// A field value as written in the scene. Names of objects are resolved when
// the scene is built; sprites and clips already point at the scene's assets.
struct FieldValue {
  struct ObjectName {
    std::string name;
  };
  using Value = std::variant<int32_t, float, bool, std::string, std::optional<std::string>,
                             ObjectName, const Sprite*, const SoundClip*, std::vector<int32_t>,
                             std::vector<float>, std::vector<ObjectName>,
                             std::vector<const Sprite*>, std::vector<const SoundClip*>>;
  const FieldInfo* field = nullptr;
  Value value;
};

struct ComponentData {
  const ComponentType* type = nullptr;
  std::vector<FieldValue> fields;
};

struct BindingData {
  std::string objectName;
  std::string handlerName;
};

struct ObjectData {
  std::string name;
  std::string parent;  // empty: a root object
  bool active = true;
  Vec3 position;
  Vec2 size;
  bool clipsChildren = false;
  std::optional<Image> image;
  std::optional<std::vector<BindingData>> button;
  std::vector<ComponentData> components;
  std::string covers;  // a tap area: the part of the art beneath it that it stands for
};

struct SceneData {
  std::string name;
  // Assets live as long as the scene data, so sprite identity is stable across
  // loads and objects kept across loads never see a dangling asset.
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> clips;
  std::vector<ObjectData> objects;  // scene order; parents come first
};

// Where the engine gets scenes by name.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // nullptr when there is no scene of that name.
  virtual const SceneData* scene(std::string_view name) const = 0;
};

}  // namespace fe
