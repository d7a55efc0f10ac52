// Loads level assets by path ("Levels/Level_3"). The content layer installs the loader in the
// running engine, which drops it with itself; without one every asset is missing.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/ex_level.h"

namespace sr {

class LevelAssets {
 public:
  // Returns null (after logging why) when the asset is missing or unusable.
  using Loader = std::function<std::shared_ptr<EX_Level>(std::string_view path)>;

  // Both act on the running engine's loader.
  static void SetLoader(Loader loader);
  // The loader set last (empty before one is).
  [[nodiscard]] static const Loader& loader();
  [[nodiscard]] static std::shared_ptr<EX_Level> Load(std::string_view path);
};

}  // namespace sr
