/*
 * Installs the level asset loader and registers scene 0, whose callback reads game.json and passes
 * the config through each group of builders.
 */
#include "content/game_scene.h"

#include "content/data_folder.h"
#include "content/level_loader.h"
#include "framework/level_assets.h"

namespace sr {

void BuildGameScene(Engine& engine, GameConfig& config) {
  BuildFrameworkObjects(engine, config);
  BuildEconomyObjects(engine, config);
  BuildHudObjects(engine, config);
  BuildToolsObjects(engine, config);
  BuildPlayerObjects(engine, config);
  BuildFashionObjects(engine, config);
  BuildWorldObjects(engine, config);
  BuildLevelObjects(engine, config);
  // Has to come last: a section counts as known only once a builder has asked for it.
  config.RejectUnknownSections();
}

void InstallGame(Engine& engine) {
  LevelAssets::SetLoader([](std::string_view path) { return LoadLevelAsset(path, DataFolder()); });
  engine.RegisterScene(0, [](Engine& e) {
    // Lives only during the build, so builders must not keep references into it.
    GameConfig config;
    config.Load(DataFolder());
    // A broken game.json still builds the scene, on code defaults where values were unusable.
    BuildGameScene(e, config);
    config.file().LogProblems();
  });
}

}  // namespace sr
