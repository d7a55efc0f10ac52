// Runs a shell command line for tests of whole programs: its exit status and what it printed on
// standard output (redirect standard error in the command line to see it too).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace sr::test {

struct CommandResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string output;
};

inline CommandResult RunShell(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, n);
  const int raw = ::pclose(pipe);
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  return result;
}

}  // namespace sr::test
