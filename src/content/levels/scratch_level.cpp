#include "content/levels/scratch_level.h"

#include "content/prefabs/game_scene.h"
#include "content/levels/level_loader.h"
#include "framework/ex_game_manager.h"

namespace sr {

namespace {
// The prefab the scratch level registers; the scratch engine holds nothing else of that name.
constexpr const char* kPrefabName = "LayoutCheck";
}  // namespace

ScratchLevel::ScratchLevel(const std::filesystem::path& dataFolder) : useStore_(store_) {
  // The scene's own level manager finds no level: only the level placed here is built.
  store_.SetString("levels", "none");
  config_.Load(dataFolder);
  Scene& scene = engine_.scene();
  scene.BeginBuild();
  BuildGameScene(engine_, config_);
  scene.EndBuild();
}

GameObject* ScratchLevel::PlaceFile(const std::filesystem::path& file, ContentFile& content) {
  level_ = ReadLevelFile(file, content, kPrefabName, &pointers_);
  return Place(level_ != nullptr);
}

GameObject* ScratchLevel::PlaceText(const std::string& text, ContentFile& content) {
  level_ = ReadLevelText(text, content, kPrefabName, &pointers_);
  return Place(level_ != nullptr);
}

// As in the game, the level is made once the scene's objects have run their creation steps.
GameObject* ScratchLevel::Place(bool read) {
  if (!read || !level_->LevelPrefab) return nullptr;
  return &Instantiate(*level_->LevelPrefab);
}

const EX_GameManager* ScratchLevel::game() {
  return engine_.scene().FindFirstActive<EX_GameManager>();
}

}  // namespace sr
