#include "support/game_world.h"
