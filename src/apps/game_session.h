// A run of the game: profile store, services and scene 0, driven by a window host when one is
// built, else headless.
#pragma once

#include "apps/command_line.h"

namespace sr {

// Runs `play` or `sim`; returns the process exit status (1 when another running game holds the
// profile).
int RunGame(const CommandLine& cl);

}  // namespace sr
