// The console language: one command a line, run against a headless game.
// Tests, maintainers and bug reports rely on it; keep it stable.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "headless/HeadlessGame.h"

namespace fe {

class ConsoleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Console {
 public:
  using Args = std::vector<std::string>;
  using Command = std::function<void(const Args&)>;

  Console(HeadlessGame& game, std::ostream& out);

  // Runs one line (blank and # lines do nothing); throws ConsoleError.
  void execute(std::string_view line);
  // Runs a script; on the first error prints "error: line N: what" to err and
  // returns 2, otherwise returns 0.
  int run(std::istream& in, std::ostream& err);

  // Adds a command (front ends add their own, such as screenshot).
  void addCommand(const std::string& name, Command command);
  std::ostream& out() { return out_; }
  HeadlessGame& game() { return game_; }

  // A button a finger could press now: shown, on screen, and topmost at its
  // centre (so not covered).
  bool reachable(const GameObject& object) const;
  static Vec2 centreOnScreen(const GameObject& object);

  // Resolves OBJ.field or OBJ.field[i] to a printable value; for tests.
  std::string valueOf(const std::string& path) const;
  // Resolves #NAME, OBJ.field or OBJ.field[i] to a scene object.
  GameObject& objectAt(const std::string& path) const;

 private:
  struct FieldPath;
  FieldPath resolve(const std::string& path) const;
  static std::string join(std::vector<std::string>& items);

  HeadlessGame& game_;
  std::ostream& out_;
  std::map<std::string, Command, std::less<>> commands_;
  std::size_t adsSeen_ = 0;
};

}  // namespace fe
