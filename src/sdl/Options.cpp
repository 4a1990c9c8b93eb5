/*
 * Turns the arguments into Options, left to right, stopping at the first bad one. Rules about
 * combinations come after the loop, so the order of the flags does not matter. Nothing is printed
 * here: the caller acts on the error text and the help and version flags.
 */
#include "sdl/Options.h"

#include <cmath>
#include <cstdlib>

namespace fe::sdl {

const char* usageText() {
  return "usage: festival-escape [--store FILE] [--data DIR] [--record FILE] [--quit-after SECONDS]\n"
         "       festival-escape --headless [--store FILE] [--data DIR] [--script FILE]\n"
         "Plays Festival Escape in a window.\n"
         "  --store FILE        save progress in FILE instead of the default save file\n"
         "                      ($XDG_DATA_HOME/festival-escape/progress.db)\n"
         "  --data DIR          read the scenes from DIR/scenes\n"
         "  --record FILE       write every tap to FILE as a console script\n"
         "  --quit-after S      close after S seconds\n"
         "  --headless          run a console script without a display (no store file unless\n"
         "                      --store); adds the command 'screenshot FILE.png'\n"
         "  --script FILE       the console script for --headless (default: standard input)\n"
         "  --help, --version\n"
         "Keys: Escape or Backspace = back button, M = sound on/off, F11 = fullscreen,\n"
         "hold H (or a two-finger long press) = show the buttons a tap can reach.\n";
}

// A repeated option keeps its last value. --help does not end the parsing, so a bad argument after
// it still gives an error.
ParsedOptions parseOptions(int argc, const char* const* argv) {
  ParsedOptions r;
  Options& o = r.options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--store" || a == "--data" || a == "--record" || a == "--script" || a == "--quit-after") {
      // Empty values are refused because an empty string in Options means the option was not
      // given.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        r.error = a + " needs a value";
        return r;
      }
      const std::string v = argv[++i];
      if (a == "--store")
        o.store = v;
      else if (a == "--data")
        o.data = v;
      else if (a == "--record")
        o.record = v;
      else if (a == "--script")
        o.script = v;
      else {
        char* end = nullptr;
        o.quitAfter = std::strtod(v.c_str(), &end);
        // The end check rejects "5s" and "abc", isfinite rejects "inf" and "nan", and 0 is refused
        // because it stands for no limit.
        if (*end != '\0' || !std::isfinite(o.quitAfter) || o.quitAfter <= 0) {
          r.error = "--quit-after must be a number of seconds above 0";
          return r;
        }
      }
    } else {
      r.error = "unknown argument " + a;
      return r;
    }
  }
  // An option counts as given when its field differs from the default, which holds because the
  // loop accepts no empty value and no time of 0 or less.
  if (!o.headless && !o.script.empty())
    r.error = "--script needs --headless";
  else if (o.headless && !o.record.empty())
    r.error = "--record records taps of a window; it does not go with --headless";
  else if (o.headless && o.quitAfter > 0)
    r.error = "--quit-after does not go with --headless";
  return r;
}

}  // namespace fe::sdl
