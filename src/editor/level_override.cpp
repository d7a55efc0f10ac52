/*
 * Puts a loader in front of the current one that answers for a single asset and passes other names
 * on.
 */
#include "editor/level_override.h"

#include "content/levels/level_loader.h"
#include "platform/core/log.h"

namespace sr {

LevelOverride::LevelOverride(std::string assetPath, std::function<std::string()> text)
    : assetPath_(std::move(assetPath)), text_(std::move(text)), before_(LevelAssets::loader()) {
  // The lambda holds copies, not `this`. before_ was read in the initializer list, ahead of this
  // call, so `other` is the earlier loader.
  LevelAssets::SetLoader([path = assetPath_, text = text_,
                          other = before_](std::string_view asset) -> std::shared_ptr<EX_Level> {
    if (asset == path) {
      std::string why;
      auto level = ReadLevelAssetText(asset, text(), why);
      if (!level) LogError(why);
      return level;
    }
    if (other) return other(asset);
    LogError("Level asset '" + std::string(asset) + "' is missing: no level content is installed");
    return nullptr;
  });
}

LevelOverride::~LevelOverride() {
  // Overrides that overlap must end in reverse order, or an ended one's loader comes back.
  LevelAssets::SetLoader(before_);
}

}  // namespace sr
