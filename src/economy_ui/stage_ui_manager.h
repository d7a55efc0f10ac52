// The row of numbered stage indicators for levels made of several stages: built from a template
// under this object, centred, and advanced by the game manager's NextStage.
#pragma once

#include <string>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/prefabs.h"

namespace sr {

class StageUIManager : public Singleton<StageUIManager> {
 public:
  int stageCount = 0;  // copied from EX_GameManager.stageCount when the row is built
  // One indicator: an image on a layout rectangle whose first child carries a text label.
  const Prefab* stageIndicatorPrefab = nullptr;
  std::string completedSprite;
  std::string currentSprite;
  int stageNumber = 0;  // index of the current stage's indicator
  std::vector<Ref<GameObject>> stageInds;

  // Builds one indicator per stage, 30 units apart and numbered from 1, moves this row left by
  // 15 x (stageCount - 1) to centre it and marks the first as current. Needs stageCount >= 1.
  void StartStageUIManager();
  // The current indicator is completed and the next becomes current.
  void NextStage();
  // The last indicator is completed.
  void Finish();

  bool CallOperation(std::string_view name, const OpArg& arg) override;

 private:
  void SetSprite(long long index, const std::string& sprite);
};

}  // namespace sr
