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

struct ConsoleRun {
  int status = -1;  // exit status; -1 when the process did not exit normally
  std::string out, err;
};

// Runs the script with the given options ("--data DIR --store FILE"); work is
// a folder for the script and the captured output. Paths must not need quoting.
inline ConsoleRun runConsole(const std::filesystem::path& work, const std::string& options,
                             const std::string& script) {
  namespace fs = std::filesystem;
  const fs::path scriptFile = work / "script.console", out = work / "out.txt", err = work / "err.txt";
  std::ofstream(scriptFile) << script;
  const std::string cmd = std::string(FE_CONSOLE_PATH) + " " + options + " " + scriptFile.string() + " >" +
                          out.string() + " 2>" + err.string();
  const int raw = std::system(cmd.c_str());
  auto slurp = [](const fs::path& p) {
    std::ostringstream os;
    os << std::ifstream(p).rdbuf();
    return os.str();
  };
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

}  // namespace fe::test
