// The explorer: every state a player can reach from a new game, breadth first,
// and the checks on them (see the section on the explorer in docs/design.md).
//
// States are settled states (no delayed call pending but the ambient loops,
// no scene change waiting), told apart by Snapshot::identity with the ambient
// objects left out. Moves from a state: a tap on every button a finger can
// reach (shown, on screen, topmost at its centre: what the console's
// `buttons` lists), each followed by frames until the game is settled; quit
// and continue (a new process on what the store holds, from its title); and,
// for every frame of a timed sequence a tap started, quit at that frame.
// The settings of panels no finger reaches (or whose lock is open) are left
// out of the identity; an exhausted run then proves each such merge exact or
// lists it in Result::unproved. A state whose selected slot a finger could
// select again stands for all the states that differ from it only in which
// such slot is selected; the taps that read the selection are made from each
// of them, the others once. Likewise a state on an open lamp row stands for
// the states that differ from it only in the lamps a finger can switch: the
// lamp taps are made from each of them, the others once.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "loader/SceneLoader.h"

namespace fe::explore {

struct Options {
  int threads = 1;
  uint64_t maxStates = 0;  // 0: no limit
  std::ostream* progress = nullptr;
  // Leave closed and frozen panels' settings out of states (and prove it).
  bool mergePanels = true;
  // Let a state stand for every state that differs from it only in which
  // selectable slot is selected (and checks each class at run time).
  bool mergeSelection = true;
  // Let a state on an open lamp row stand for every state that differs from
  // it only in the lamps a finger can switch there (and check each class).
  bool mergeOpenPanels = true;
  // When the run stops at maxStates: prove, for every store content a
  // reached state holds, that the title a new process shows on it leads to
  // the ending over clean moves.
  bool proveStores = true;
  // Console scripts played after the run, as (name, text): the states they
  // pass through are reachable, so the buttons they offer are not dead.
  std::vector<std::pair<std::string, std::string>> replays;
};

// A state that fails a check, with the shortest way to it from a new game as
// a console script (parts separated by quit lines, see kQuitLine).
struct Finding {
  uint32_t state = 0;
  std::string script;
};

struct Result {
  uint64_t states = 0;
  uint64_t transitions = 0;
  bool exhausted = false;
  std::vector<Finding> stuck;  // the ending cannot be reached from there
  std::vector<Finding> traps;  // only through a use with a slot showing another item
  std::vector<std::string> dead;  // OBJECT.HANDLER bound to a button no tap reached
  // Merges of panel settings the run could not prove exact, and classes of
  // selections whose run-time checks failed (then the run counts as not
  // exhausted).
  std::vector<std::string> unproved;
  // Store contents reached, and the first state holding each one whose
  // title no clean way to the ending was found from.
  uint64_t stores = 0;
  std::vector<Finding> unprovenStores;
  uint64_t unsettled = 0;  // taps after which the game never settled within a minute (no move; reported)
  double seconds = 0;
};

// Between two parts of a script: the process ends here and the next part
// runs in a new festival-console on the same --store file.
inline constexpr const char* kQuitLine = "# ---- quit: run the rest in a new festival-console on the same --store ----";

// Throws std::runtime_error when the scenes lack the title.
Result explore(std::shared_ptr<const SceneLibrary> scenes, const Options& options);

// Everything the tool prints on standard output: a block per finding, the
// summary line, one line per dead handler.
void printResult(const Result& result, std::ostream& out);

}  // namespace fe::explore
