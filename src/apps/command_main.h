// The body of both programs, the headless `spoolrun` and the window program: parses the command
// line and runs help, check, sim or play. Only `play` differs between them.
#pragma once

#include <filesystem>
#include <functional>

#include "apps/command_line.h"

namespace sr {

// The exit status of `play` when no window can be shown (no display, or a build without one).
inline constexpr int kNoWindowStatus = 3;

// Runs `play` once the content folder is set; returns the process exit status.
using PlayCommand = std::function<int(const CommandLine& cl)>;

// The running program's file (from the system, as argv[0] may be a bare name found on PATH).
[[nodiscard]] std::filesystem::path ExecutablePath(const char* argv0);

int CommandMain(int argc, char** argv, const PlayCommand& play);

}  // namespace sr
