// libFuzzer target: any bytes as a console script run against the real game
// data must run or stop with an error, never crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "headless/Console.h"
#include "platform/MemoryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fe::HeadlessGame* game = new fe::HeadlessGame(std::make_unique<fe::MemoryStore>());
  std::string script(reinterpret_cast<const char*>(data), size);
  // Bound the simulated time one input may ask for.
  if (script.find("frames") != std::string::npos || script.find("wait") != std::string::npos) {
    int digits = 0;
    for (char c : script) {
      digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
      if (digits > 3) return 0;
    }
  }
  std::ostringstream out, err;
  fe::Console console(*game, out);
  std::istringstream in(script);
  console.run(in, err);
  return 0;
}
