// festival-console [--store FILE] [--data DIR] [--dt SECONDS] [SCRIPT]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "headless/Console.h"
#include "platform/MemoryStore.h"
#include "platform/Notices.h"
#include "store/SqliteStore.h"

namespace {

int usage(std::ostream& os, int status) {
  os << "usage: festival-console [--store FILE] [--data DIR] [--dt SECONDS] [SCRIPT]\n"
        "Runs console commands from SCRIPT (or standard input) against a headless game.\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string storePath, dataDir = fe::defaultDataDir(), script;
  double dt = fe::kDefaultStep;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i onto the option's value, so the loop does not read that value as an argument of its
    // own. Null when the option is the last argument.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help" || a == "-h") return usage(std::cout, 0);
    if (a == "--store" || a == "--data" || a == "--dt") {
      const char* v = next();
      if (!v) return usage(std::cerr, 2);
      if (a == "--store")
        storePath = v;
      else if (a == "--data")
        dataDir = v;
      else {
        char* end = nullptr;
        dt = std::strtod(v, &end);
        // A leftover character refuses input such as 0.5s. The range is tested in negated form so
        // that NaN, for which both comparisons are false, is refused too; an empty value parses as
        // 0 and fails the range.
        if (*end || !(dt > 0 && dt <= 1)) {
          std::cerr << "error: --dt must be a number of seconds above 0 and at most 1\n";
          return 2;
        }
      }
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      std::cerr << "error: unknown option " << a << "\n";
      return usage(std::cerr, 2);
    } else if (script.empty()) {
      // A lone "-" lands here as well and later selects standard input.
      script = a;
    } else {
      return usage(std::cerr, 2);
    }
  }
  try {
    std::unique_ptr<fe::KeyValueStore> store;
    if (storePath.empty())
      store = std::make_unique<fe::MemoryStore>();
    else
      store = std::make_unique<fe::SqliteStore>(storePath, std::cerr);
    // The game takes over the store, so from here on it is reached through game.store().
    fe::HeadlessGame game(std::move(store), dataDir, dt);
    fe::Console console(game, std::cout);
    int status = 2;
    if (script.empty() || script == "-") {
      status = console.run(std::cin, std::cerr);
    } else if (std::ifstream in(script); in) {
      status = console.run(in, std::cerr);
    } else {
      std::cerr << "error: cannot read " << script << "\n";
      return 2;
    }
    // Unsaved changes outrank the script's own result: the exit status is then 3, whatever the
    // console returned.
    return fe::reportUnsaved(game.store(), std::cerr) ? 3 : status;
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 2;
  }
}
