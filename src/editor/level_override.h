// While it lives, the game reads one level asset ("Levels/Level_5") from text it is given, the
// level being edited, instead of from its file; every other asset comes from the loader that was
// set before, which it sets again when it goes. A level whose text has problems does not load,
// as a broken file would not.
#pragma once

#include <functional>
#include <string>

#include "framework/level_assets.h"

namespace sr {

class LevelOverride {
 public:
  // `text` is asked for the level's text each time the asset loads.
  LevelOverride(std::string assetPath, std::function<std::string()> text);
  ~LevelOverride();
  LevelOverride(const LevelOverride&) = delete;
  LevelOverride& operator=(const LevelOverride&) = delete;

 private:
  std::string assetPath_;
  std::function<std::string()> text_;
  LevelAssets::Loader before_;
};

}  // namespace sr
