// Picks the level of this scene load from the stored level counter and the level order string,
// loads its asset and instantiates its content during its own creation step.
#pragma once

#include <string>
#include <vector>

#include "framework/ex_level.h"
#include "framework/level_manager.h"

namespace sr {

class EX_LevelManager : public LevelManager<EX_LevelManager, EX_Level> {
 public:
  int currentLevelNumber = 0;
  int levelnumber = 0;
  std::string levelsurl = "Levels/Level_";
  int levelCount = 0;
  // The asset path this scene load asked for ("Levels/Level_3"), loaded or not.
  std::string levelPath;

  void OnCreated() override;
  void LevelCompleted() {}

  // The order string split at every comma; entries are not trimmed and empty entries remain.
  [[nodiscard]] static std::vector<std::string> SplitLevelOrder(const std::string& order);
};

}  // namespace sr
