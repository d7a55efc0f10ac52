// The game manager of one level: the game state (Pause until the start control calls StartGame),
// win and loss, stages, and the level-wide data and registries that track elements read.
#pragma once

#include <string>
#include <vector>

#include "framework/game_manager.h"
#include "platform/core/prefabs.h"

namespace sr {

class CollectibleSpools;
class DressCollectable;
class FashionBarController;
class GateBehaviour;
class LevelEnd;
class LevelEndFashionDoorController;
class PlayerController;
class SpoolController;

class EX_GameManager : public GameManager<EX_GameManager> {
 public:
  int stageCount = 1;
  int currentStageIndex = 0;
  Ref<LevelEnd> levelEnd;
  Ref<PlayerController> player;
  Ref<GameObject> Banner;
  std::vector<int> levelEndFashionScores;
  std::vector<int> dressFashionScores;
  std::vector<int> evolveDamages;
  std::vector<Color> evolveColors;
  Ref<FashionBarController> fashionBarController;
  std::vector<Ref<CollectibleSpools>> collectibleSpoolsList;
  const Prefab* SpoolControllerPrefab = nullptr;
  std::vector<Ref<LevelEndFashionDoorController>> levelEndfashionDoorList;
  std::vector<Ref<GateBehaviour>> fashionGateList;
  std::vector<Ref<DressCollectable>> dressCollectableList;
  // The name of the level element that ended the run in a loss; whatever calls Lose sets it first.
  std::string lostTo;

  // Makes room in the registries: elements register in the level's first frame.
  void OnCreated() override;
  void OnFirstFrame() override;
  void StartGame();
  void Win() override;
  void Lose() override;
  void Perfect() override {}
  void NextStage();
  // Switch a character between animated and physics-driven limbs.
  void CharacterRagdoll(Transform& characterParent);
  void CharacterUnRagdoll(Transform& characterParent);

  // How many of the ascending evolveDamages thresholds `damage` reaches; each reader turns the
  // count into an index by its own rule.
  [[nodiscard]] long long EvolveThresholdsReached(float damage) const;

  // The level number of reports and captions: the stored level counter + 1.
  [[nodiscard]] static int LevelNumber();

  bool CallOperation(std::string_view name, const OpArg& arg) override;
};

}  // namespace sr
