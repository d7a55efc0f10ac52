// The game's level asset: the template of the level's content, instantiated when the level starts.
#pragma once

#include "framework/level.h"
#include "platform/core/prefabs.h"

namespace sr {

class EX_Level : public Level {
 public:
  const Prefab* LevelPrefab = nullptr;
  // Walls of the level-end road to break for three stars; 0: every win gives three.
  int par = 0;
  // Instantiates LevelPrefab at its own pose without a parent; its creation hooks run at once.
  void InitiliazeLevel() override;
};

}  // namespace sr
