// The command line of festival-escape.
#pragma once

#include <string>

namespace fe::sdl {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string store;     // empty: the default save file (memory when headless)
  std::string data;      // empty: the default data folder
  std::string record;    // empty: no recording
  std::string script;    // headless only; empty or "-": standard input
  double quitAfter = 0;  // seconds of real time; 0: run until closed
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the line is valid
};

ParsedOptions parseOptions(int argc, const char* const* argv);
const char* usageText();

}  // namespace fe::sdl
