// A run of the game: profile store, services and scene 0, driven by a host: headless by default,
// or the window program's.
#pragma once

#include <functional>

#include "apps/command_line.h"

namespace sr {

class Engine;

// Runs the loaded game to its end; returns the process exit status.
using GameDriver = std::function<int(Engine&)>;

// Opens the profile and its services, loads scene 0 and runs `drive` on it (empty: the headless
// run of `sim`); returns the process exit status.
int RunGame(const CommandLine& cl, const GameDriver& drive = {});

// One line on where a run stands: the level, its state, game time and the runner's place.
void PrintRunSummary(const char* command, Engine& engine);

}  // namespace sr
