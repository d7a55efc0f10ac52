#include "content/prefabs/game_scene.h"

#include "content/fields/data_folder.h"
#include "content/levels/level_loader.h"
#include "framework/level_assets.h"
#include "platform/anim/animators.h"
#include "platform/physics/physics_world.h"
#include "platform/tween/routine_runner.h"
#include "platform/tween/tween_engine.h"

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
  config.RejectUnknownSections();
}

void InstallGame(Engine& engine) {
  LevelAssets::SetLoader([](std::string_view path) { return LoadLevelAsset(path, DataFolder()); });
  engine.RegisterScene(0, [](Engine& e) {
    // The systems the game's frames use are made with the scene, not in the first frame that
    // needs one.
    e.System<RoutineRunner>();
    e.System<TweenEngine>();
    e.System<PhysicsWorld>();
    e.System<Animators>();
    GameConfig config;
    config.Load(DataFolder());
    // A broken game.json still builds the scene, on code defaults where values were unusable.
    BuildGameScene(e, config);
    config.file().LogProblems();
  });
}

}  // namespace sr
