/*
 * Buys the Damage upgrade in a whole game world, once by calling the manager before a run and once
 * by clicking the strip after a run is won. Both tests put money straight into the settings store
 * and read the outcome back from the live spools, the upgrade or the store. The world is started
 * first, since the managers and the rig are reached through the running scene.
 */
#include <gtest/gtest.h>

#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/ui/button.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

// Skips slots that have no child or whose first child carries no SpoolController. The result can
// therefore be empty, and callers assert that it is not, because a loop over nothing would pass
// unchecked.
std::vector<float> CarriedDamage() {
  std::vector<float> out;
  const EX_GameManager* gm = EX_GameManager::Instance();
  auto* rig = gm->player->gameObject().GetInChildren<CharacterController>();
  for (const Transform* slot : rig->spools()->children())
    if (auto* spool =
            slot->GetChild(0) ? slot->GetChild(0)->gameObject().Get<SpoolController>() : nullptr)
      out.push_back(spool->damage());
  return out;
}

TEST(Upgrades, DamagePurchaseRaisesTheCarriedSpoolsNowAndAfterAReload) {
  GameWorld world;
  world.memory_.SetFloat("Currency", 1000);
  world.Start();
  const auto before = CarriedDamage();
  ASSERT_FALSE(before.empty());
  for (float d : before) EXPECT_FLOAT_EQ(d, 1.0f);

  EX_IncrementalManager::Instance()->BuyIncremental("Damage");
  const auto after = CarriedDamage();
  ASSERT_FALSE(after.empty());
  for (float d : after) EXPECT_FLOAT_EQ(d, 1.5f);
  EXPECT_EQ(world.memory_.GetInt("IncDamageLevel"), 1);
  EXPECT_LT(EX_CurrencyManager::Instance()->Money(), 1000.0f);

  // The scene's objects are built anew here, so the spools are looked up again and their 1.5 has
  // to come from what the store kept.
  world.engine.ReloadScene();
  world.Frames(1);
  const auto reloaded = CarriedDamage();
  ASSERT_FALSE(reloaded.empty());
  for (float d : reloaded) EXPECT_FLOAT_EQ(d, 1.5f);
}

// The level-complete panel shows the upgrade strip: after a real run of level 1 its buy buttons are
// live again, and a click on one buys.
TEST(Upgrades, TheLevelCompletePanelsStripBuys) {
  GameWorld world;
  world.Start();
  EX_GameManager& gm = *EX_GameManager::Instance();
  // Level 1 starts with placeholders in the first two slots.
  auto* rig = gm.player->characterController();
  ASSERT_GE(rig->spools()->childCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(rig->spools()->GetChild(i)->GetChild(0)->gameObject().Get<SpoolController>()->isClone,
              i < 2);

  gm.StartGame();
  // At most 3600 frames, so a run that is never won fails the assertion below instead of hanging.
  for (int i = 0; i < 60 * 60 && gm.state != EX_GameManager::STATE::Win; ++i) world.Frames(1);
  ASSERT_EQ(gm.state, EX_GameManager::STATE::Win);
  world.memory_.SetFloat("Currency", 1000);  // what earlier levels banked
  world.Seconds(0.6f);

  EX_IncrementalManager& upgrades = *EX_IncrementalManager::Instance();
  ASSERT_TRUE(upgrades.IncrementalButtons->activeInHierarchy());
  EX_IncrementalManager::Incremental& damage = *upgrades.FindIncremental("Damage");
  // The money went into the store past the currency manager, so the buttons are told to check it
  // again.
  upgrades.SetIncrementalButtons();
  ASSERT_FALSE(damage.DisableBtn->activeInHierarchy());
  Button* buy = damage.EnabledBtn->Get<Button>();
  ASSERT_TRUE(buy && buy->Click());
  EXPECT_EQ(damage.level, 1);
  EXPECT_EQ(world.memory_.GetInt("IncDamageLevel"), 1);
  EXPECT_FLOAT_EQ(EX_CurrencyManager::Instance()->Money(), 1000 - damage.baseCost);
}

}  // namespace
}  // namespace sr
