// festival-explore [--data DIR] [--threads N] [--max-states N] [--replay SCRIPT]...
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>
#include <thread>

#include "explore/Explorer.h"
#include "headless/HeadlessGame.h"

namespace {

int usage(std::ostream& os, int status) {
  os << "usage: festival-explore [--data DIR] [--threads N] [--max-states N] [--replay SCRIPT]...\n"
        "Visits every state a player can reach from a new game and checks that the ending\n"
        "stays reachable. A console script given with --replay is played too: the buttons\n"
        "its states offer are not dead. Exit status 0: exhausted, nothing stuck, no traps;\n"
        "1: otherwise; 2: bad arguments or data.\n";
  return status;
}

// Accepts a whole decimal number from 1 to max. strtoull would wrap "-1" to a huge number instead
// of failing, hence the early test for a minus. errno is cleared first because strtoull sets it on
// overflow but never resets it. "12x" stops at the x and is refused; out may have been written
// even when the result is false.
bool parseCount(const char* text, unsigned long long max, unsigned long long& out) {
  char* end = nullptr;
  if (!text || !*text || *text == '-') return false;
  errno = 0;
  out = std::strtoull(text, &end, 10);
  return errno == 0 && *end == 0 && out >= 1 && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir = fe::defaultDataDir();
  fe::explore::Options options;
  // hardware_concurrency() may return 0 when the count is unknown; one thread is then used.
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  options.progress = &std::cerr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Only a look ahead: the value is consumed by the extra step at the end of the loop body. An
    // option without its value matches no branch and ends in the error below.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long n = 0;
    if (a == "--help" || a == "-h") return usage(std::cout, 0);
    if (a == "--data" && value) {
      dataDir = value;
    } else if (a == "--threads" && value) {
      if (!parseCount(value, 1024, n)) {
        std::cerr << "error: --threads must be a whole number from 1 to 1024\n";
        return 2;
      }
      options.threads = static_cast<int>(n);
    } else if (a == "--replay" && value) {
      std::ifstream in(value);
      std::ostringstream text;
      if (in.is_open()) text << in.rdbuf();
      // An empty script passes: copying nothing sets the fail bit on text, not on in, so its
      // replay is an empty text.
      if (!in.is_open() || in.bad()) {
        std::cerr << "error: cannot read the script " << value << "\n";
        return 2;
      }
      options.replays.emplace_back(value, text.str());
    } else if (a == "--max-states" && value) {
      if (!parseCount(value, 4000000000ull, n)) {
        std::cerr << "error: --max-states must be a whole number from 1 to 4000000000\n";
        return 2;
      }
      options.maxStates = n;
    } else {
      std::cerr << "error: unknown or incomplete argument " << a << "\n";
      return usage(std::cerr, 2);
    }
    ++i;
  }
  fe::explore::Result result;
  try {
    result = fe::explore::explore(fe::HeadlessGame::readScenes(dataDir), options);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 2;
  }
  fe::explore::printResult(result, std::cout);
  // A search that was not exhausted gives 1 even with both lists empty.
  return result.exhausted && result.stuck.empty() && result.traps.empty() ? 0 : 1;
}
