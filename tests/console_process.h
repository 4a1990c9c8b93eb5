// Runs the festival-console binary as a separate process, for tests of what a
// person running it sees: exit status, standard output and standard error.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fe::test {

struct ProgramRun {
  int status = -1;  // exit status; -1 when the process did not exit normally
  std::string out, err;
};
using ConsoleRun = ProgramRun;

// Runs a program of this build with its arguments, capturing its output in
// files of work (named after name). Paths must not need quoting.
inline ProgramRun runProgram(const std::string& program, const std::filesystem::path& work,
                             const std::string& name, const std::string& args) {
  namespace fs = std::filesystem;
  const fs::path out = work / (name + ".out"), err = work / (name + ".err");
  const std::string cmd = program + " " + args + " >" + out.string() + " 2>" + err.string();
  const int raw = std::system(cmd.c_str());
  auto slurp = [](const fs::path& p) {
    std::ostringstream os;
    os << std::ifstream(p).rdbuf();
    return os.str();
  };
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

// Runs the script with the given options ("--data DIR --store FILE"); work is
// a folder for the script and the captured output.
inline ConsoleRun runConsole(const std::filesystem::path& work, const std::string& options,
                             const std::string& script) {
  const std::filesystem::path scriptFile = work / "script.console";
  std::ofstream(scriptFile) << script;
  return runProgram(FE_CONSOLE_PATH, work, "console", options + " " + scriptFile.string());
}

}  // namespace fe::test
