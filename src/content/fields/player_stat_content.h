// Reads the designer values of the shooting stats (the "PlayerStatManager" section of game.json).
#pragma once

#include "content/fields/game_config.h"
#include "player/player_stat_manager.h"

namespace sr {

// Reads the section through its field table. Curves are arrays of keys [time, value, inTangent,
// outTangent] (or [time, value] with flat tangents); weapon tables are arrays of numbers. Fields
// left out keep what `m` holds.
void ReadPlayerStatManager(GameConfig& config, PlayerStatManager& m);

}  // namespace sr
