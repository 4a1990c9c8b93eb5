// libFuzzer target: any bytes as a console script run against the real game
// data must run or stop with an error, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "headless/Console.h"
#include "platform/MemoryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fe::HeadlessGame* game = new fe::HeadlessGame(std::make_unique<fe::MemoryStore>());
  std::string script(reinterpret_cast<const char*>(data), size);
  // Bound the simulated time one input may ask for: the frames of every
  // frames and wait command together, whatever way the number is written
  // ("wait 7E7" is four billion frames).
  double frames = 0;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string command, count;
    words >> command >> count;
    if (command != "frames" && command != "wait") continue;
    const double n = std::strtod(count.c_str(), nullptr);
    if (!(n >= 0 && n < 1e6)) return 0;
    frames += command == "wait" ? n / game->engine().step() : n;
    if (frames > 2000) return 0;
  }
  std::ostringstream out, err;
  fe::Console console(*game, out);
  std::istringstream in(script);
  console.run(in, err);
  return 0;
}
