#include <gtest/gtest.h>

#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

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
  for (float d : CarriedDamage()) EXPECT_FLOAT_EQ(d, 1.0f);

  EX_IncrementalManager::Instance()->BuyIncremental("Damage");
  const auto after = CarriedDamage();
  ASSERT_FALSE(after.empty());
  for (float d : after) EXPECT_FLOAT_EQ(d, 1.5f);
  EXPECT_EQ(world.memory_.GetInt("IncDamageLevel"), 1);
  EXPECT_LT(EX_CurrencyManager::Instance()->Money(), 1000.0f);

  world.engine.ReloadScene();
  world.Frames(1);
  for (float d : CarriedDamage()) EXPECT_FLOAT_EQ(d, 1.5f);
}

}  // namespace
}  // namespace sr
