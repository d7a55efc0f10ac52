// The spoolrun command: play, sim (headless) and check (content). It links no window, GL or audio
// library: `play` hands over to the window program beside it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "apps/command_main.h"

namespace {

// The window program takes over this process with the same arguments; returns only on failure.
int PlayInWindowProgram(char** argv) {
  const std::filesystem::path window =
      sr::ExecutablePath(argv[0]).parent_path() / "spoolrun-window";
  ::execv(window.c_str(), argv);
  if (errno == ENOENT)
    std::fprintf(stderr,
                 "spoolrun: this build has no window (it was built without SDL2, OpenGL and Dear "
                 "ImGui); `spoolrun sim` plays the game headless\n");
  else
    std::fprintf(stderr, "spoolrun: cannot start %s: %s\n", window.c_str(), std::strerror(errno));
  return sr::kNoWindowStatus;
}

}  // namespace

int main(int argc, char** argv) {
  return sr::CommandMain(argc, argv,
                         [argv](const sr::CommandLine&) { return PlayInWindowProgram(argv); });
}
