// The two ways festival-escape runs: a window, or a console script without a
// display. Both return the process exit status and report errors on stderr.
#pragma once

#include "sdl/Options.h"

namespace fe::sdl {

// Plays in a window until it is closed (or SIGINT/SIGTERM, or --quit-after).
// Exit status 0, or 1 with a message when the game cannot start.
int runWindow(const Options& options);

// Runs the console script with SDL's dummy video and audio and the extra
// command "screenshot FILE.png". Exit status 0, 2 for a script error (as the
// console), 1 when the game cannot start.
int runHeadless(const Options& options);

// The data folder: --data, else data/ next to the program, else the source
// tree's.
std::string dataFolder(const Options& options);

}  // namespace fe::sdl
