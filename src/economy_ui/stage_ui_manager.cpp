/*
 * Builds a row of numbered indicators and shows progress by swapping their sprites.
 * StartStageUIManager has to run first: until it fills stageInds, NextStage and Finish do nothing.
 * It is meant to run once, since it adds to stageInds and shifts the row without undoing an
 * earlier build. Faults in the content are reported, and the step they concern is skipped.
 */
#include "economy_ui/stage_ui_manager.h"

#include <cstdint>

#include "framework/ex_game_manager.h"
#include "platform/core/content_checks.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/text.h"

namespace sr {

void StageUIManager::StartStageUIManager() {
  if (const EX_GameManager* game = EX_GameManager::Instance()) stageCount = game->stageCount;
  if (stageCount < 1) {
    ReportContentError(*this, "stageCount", "a stage row needs at least one stage");
    return;
  }
  if (!Require(stageIndicatorPrefab, *this, "stageIndicatorPrefab")) return;
  // Offsets are added to the template's own x: 0, 30 and 60 for three stages. An indicator lacking
  // a rectangle or label is reported but still joins the row, which keeps indexes in step with
  // stages.
  for (int i = 1; i <= stageCount; ++i) {
    GameObject& indicator = Instantiate(*stageIndicatorPrefab, &transform());
    if (auto* rect = indicator.Get<LayoutRect>())
      rect->anchoredPosition.x += 30.0f * static_cast<float>(i - 1);
    else
      ReportContentError(*this, "stageIndicatorPrefab", "the indicator has no layout rectangle");
    Transform* first = indicator.transform().GetChild(0);
    if (Text* label = first ? first->gameObject().Get<Text>() : nullptr)
      label->text = std::to_string(i);
    else
      ReportContentError(*this, "stageIndicatorPrefab",
                         "the indicator's first child has no text label");
    stageInds.emplace_back(indicator);
  }
  // 15 x stageCount - 15 in ints; 64-bit so that no count overflows.
  const std::int64_t shift = 15 * static_cast<std::int64_t>(stageCount) - 15;
  // Three stages span 60 units, so the row moves left by 30 and the middle one lands where the
  // first would have been.
  if (auto* own = gameObject().Get<LayoutRect>())
    own->anchoredPosition.x -= static_cast<float>(shift);
  else
    ReportContentError(*this, "LayoutRect", "the stage row has no layout rectangle to centre");
  SetSprite(0, currentSprite);
}

void StageUIManager::NextStage() {
  // A level shown without a row (one stage, or a row never built) has nothing to advance.
  if (stageInds.empty()) return;
  SetSprite(stageNumber, completedSprite);
  // Widened before adding 1, so the sum cannot overflow an int.
  SetSprite(static_cast<long long>(stageNumber) + 1, currentSprite);
  ++stageNumber;
}

void StageUIManager::Finish() {
  if (stageInds.empty()) return;
  // Takes the index from the row's size, not from stageNumber, so the last indicator is marked
  // whatever stage was reached.
  SetSprite(static_cast<long long>(stageInds.size()) - 1, completedSprite);
}

// The 64-bit index lets callers pass a computed position unchecked; the lookup here decides
// whether there is an indicator to change.
void StageUIManager::SetSprite(long long index, const std::string& sprite) {
  Ref<GameObject>* indicator = AtOrNull(stageInds, index, *this, "stageInds");
  if (!indicator || !Require(*indicator, *this, "stageInds")) return;
  if (Image* image = (*indicator)->Get<Image>())
    image->sprite = sprite;
  else
    ReportContentError(*this, "stageIndicatorPrefab", "the indicator has no image");
}

const OperationTable<StageUIManager> kStageUIManagerOperations{
    {"StartStageUIManager", &StageUIManager::StartStageUIManager},
    {"NextStage", &StageUIManager::NextStage},
    {"Finish", &StageUIManager::Finish}};

bool StageUIManager::CallOperation(std::string_view name, const OpArg& arg) {
  return kStageUIManagerOperations.Call(*this, name, arg);
}

}  // namespace sr
