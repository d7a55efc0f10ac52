/*
 * Keeps one level loader for each engine and passes load requests to the running engine's own.
 */
#include "framework/level_assets.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sr {

namespace {
// The running engine's loader: each engine starts with none.
struct LoaderHook {
  LevelAssets::Loader loader;
};
LevelAssets::Loader& CurrentLoader() {
  return Engine::Current().Hook<LoaderHook>().loader;
}
}  // namespace

void LevelAssets::SetLoader(Loader loader) {
  CurrentLoader() = std::move(loader);
}

const LevelAssets::Loader& LevelAssets::loader() {
  return CurrentLoader();
}

std::shared_ptr<EX_Level> LevelAssets::Load(std::string_view path) {
  // Calling an empty std::function throws std::bad_function_call, so a load before SetLoader logs
  // an error and returns null instead.
  if (!CurrentLoader()) {
    LogError("Level asset '" + std::string(path) + "' is missing: no level content is installed");
    return nullptr;
  }
  return CurrentLoader()(path);
}

}  // namespace sr
