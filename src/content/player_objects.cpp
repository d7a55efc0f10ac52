// The player's part of scene 0: the runner, its character rig and the shooting stats.
#include "content/game_scene.h"

namespace sr {

void BuildPlayerObjects(Engine&, GameConfig&) {}

}  // namespace sr
