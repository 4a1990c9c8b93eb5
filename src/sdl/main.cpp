// festival-escape: the game in a window (see --help).
#include <iostream>

#include "sdl/App.h"
#include "sdl/Options.h"

// Exit codes: 2 for a bad command line, 1 for a std::exception out of the chosen run, otherwise
// what that run returns. A parse error is tested first, so it wins over help and version, which
// both end before the try.
int main(int argc, char** argv) {
  const fe::sdl::ParsedOptions parsed = fe::sdl::parseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::cerr << "festival-escape: " << parsed.error << "\n" << fe::sdl::usageText();
    return 2;
  }
  const fe::sdl::Options& options = parsed.options;
  if (options.help) {
    std::cout << fe::sdl::usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "festival-escape " << FE_VERSION << "\n";
    return 0;
  }
  try {
    return options.headless ? fe::sdl::runHeadless(options) : fe::sdl::runWindow(options);
  } catch (const std::exception& e) {
    std::cerr << "festival-escape: " << e.what() << "\n";
    return 1;
  }
}
