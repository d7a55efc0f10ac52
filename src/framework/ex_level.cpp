/*
 * Creates the level's content from its prefab; without one, nothing happens.
 */
#include "framework/ex_level.h"

#include "platform/core/engine.h"

namespace sr {

void EX_Level::InitiliazeLevel() {
  if (LevelPrefab) Instantiate(*LevelPrefab);
}

}  // namespace sr
