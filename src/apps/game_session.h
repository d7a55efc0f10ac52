// A run of the game: `sim` headless with its bot, or `play` on the player's profile driven by the
// window program's host.
#pragma once

#include <functional>

#include "apps/command_line.h"

namespace sr {

class Engine;
class InputRecording;

// Runs the loaded game to its end; `recording`, when set, takes every frame's input. Returns the
// process exit status.
using GameDriver = std::function<int(Engine& engine, InputRecording* recording)>;

// Runs `sim`, or `play` with `drive` (opening the profile and its services and loading scene 0
// first); returns the process exit status.
int RunGame(const CommandLine& cl, const GameDriver& drive = {});

// One line on where a run stands: the level, its state, game time and the runner's place.
void PrintRunSummary(const char* command, Engine& engine);

}  // namespace sr
