// libFuzzer target: any bytes as a scene file must parse or be rejected with a
// SceneError, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "loader/SceneLoader.h"
#include "registry/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fe::ComponentRegistry registry = [] {
    fe::ComponentRegistry r;
    registry::registerComponents(r);
    return r;
  }();
  try {
    fe::parseScene("Fuzz", {{"fuzz.json", std::string(reinterpret_cast<const char*>(data), size)}}, registry);
  } catch (const fe::SceneError&) {
  }
  return 0;
}
