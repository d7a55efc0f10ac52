/*
 * Checks the row of stage indicators against the game manager that drives it. The fixture starts
 * the real level, which has a single stage and so an empty row; a test sets stageCount on the game
 * manager and then calls StartStageUIManager to build the row from it. After that each NextStage
 * marks one indicator completed and the following one current, until the last stage wins the game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_ui/stage_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/text.h"
#include "support/game_world.h"

namespace sr {
namespace {

float AnchoredX(const GameObject& object) {
  return object.Get<LayoutRect>()->anchoredPosition.x;
}
std::string Sprite(const Ref<GameObject>& indicator) {
  return indicator->Get<Image>()->sprite;
}

class StageRow : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    gm = EX_GameManager::Instance();
    row = StageUIManager::Instance();
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // without checking them.
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(row, nullptr);
  }
  GameWorld world;
  EX_GameManager* gm = nullptr;
  StageUIManager* row = nullptr;
};

TEST_F(StageRow, ThreeStagesAreNumberedSpacedCentredAndAdvancedByTheGameManager) {
  // The shipped level has one stage and shows no row until content builds one.
  EXPECT_TRUE(row->stageInds.empty());
  const float rowX = AnchoredX(row->gameObject());
  gm->stageCount = 3;
  row->StartStageUIManager();
  EXPECT_EQ(row->stageCount, 3);
  ASSERT_EQ(row->stageInds.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const GameObject& indicator = *row->stageInds[static_cast<std::size_t>(i)];
    EXPECT_EQ(indicator.transform().parent(), &row->transform());
    EXPECT_FLOAT_EQ(AnchoredX(indicator), 30.0f * static_cast<float>(i));
    EXPECT_EQ(indicator.transform().GetChild(0)->gameObject().Get<Text>()->text,
              std::to_string(i + 1));
  }
  // Three indicators 30 apart span 60, so the row moves left by half of that to stay centred.
  EXPECT_FLOAT_EQ(AnchoredX(row->gameObject()), rowX - 30);
  EXPECT_EQ(Sprite(row->stageInds[0]), row->currentSprite);
  EXPECT_NE(Sprite(row->stageInds[1]), row->currentSprite);

  gm->NextStage();
  EXPECT_EQ(Sprite(row->stageInds[0]), row->completedSprite);
  EXPECT_EQ(Sprite(row->stageInds[1]), row->currentSprite);
  gm->NextStage();
  EXPECT_EQ(Sprite(row->stageInds[1]), row->completedSprite);
  EXPECT_EQ(Sprite(row->stageInds[2]), row->currentSprite);
  // Stage numbers count from 0, so 2 is the third and last stage. The next call wins.
  EXPECT_EQ(row->stageNumber, 2);
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Pause);
  gm->NextStage();
  EXPECT_EQ(Sprite(row->stageInds[2]), row->completedSprite);
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Win);
}

TEST_F(StageRow, ARowWithoutStagesIsRefusedAndALevelWithoutARowStillWins) {
  LogCapture log;
  gm->stageCount = 0;
  const float rowX = AnchoredX(row->gameObject());
  row->StartStageUIManager();
  EXPECT_TRUE(row->stageInds.empty());
  EXPECT_FLOAT_EQ(AnchoredX(row->gameObject()), rowX);
  EXPECT_EQ(log.Count("at least one stage"), 1);

  gm->stageCount = 1;
  gm->NextStage();
  EXPECT_EQ(gm->state, EX_GameManager::STATE::Win);
  // The single error is the refusal above; winning with an empty row must not add another.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace sr
