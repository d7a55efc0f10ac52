#include <gtest/gtest.h>

#include "framework/ex_game_manager.h"
#include "gate_fixture.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/text/number_format.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "player/player_stat_manager.h"

namespace sr {
namespace {

TEST(GateRun, TheCharactersShotsGrowAGateAheadAndRunningThroughHandsTheValueOver) {
  LogCapture log;
  // Upgraded fire rate, so that several shots reach the gate before the runner does.
  MemorySettingsStore store;
  store.SetInt("IncFireRateLevel", 150);
  store.SetInt("WeaponLevel", 4);
  GameWorld world(&store);
  world.Start();
  PlayerController& runner = *EX_GameManager::Instance()->player;
  PlayerStatManager& stats = *PlayerStatManager::Instance();
  const float gateZ = runner.transform().position().z + 14;
  auto gates = PlaceGateGroup({0, 0, gateZ}, R"([{"type": "FireRate", "value": 0}])");
  ASSERT_EQ(gates.size(), 1u);
  GateBehaviour& gate = *gates[0];
  world.Frames(1);
  const float shotDamage = stats.RopeDamage();
  ASSERT_GT(shotDamage, 0);

  EX_GameManager::Instance()->StartGame();
  world.Seconds(1.1f);  // still short of the gate
  ASSERT_LT(runner.transform().position().z + 1, gateZ);
  // Every hit plays the selection haptic; nothing else does during a plain run.
  const auto hits = static_cast<float>(world.haptics.calls().size());
  EXPECT_GE(hits, 3);
  EXPECT_FLOAT_EQ(gate.GateValue(), hits * shotDamage);
  // One point is one per cent of the base rate with the shipped stat tables.
  EXPECT_EQ(gate.GateValueText->text, "+" + FormatInt(SaturatingToInt(gate.GateValue())) + "%");
  const float rateBefore = stats.BulletRate();

  float passedWith = 0;
  world.Seconds(0.6f, [&](long, Input&) {
    if (gate.gameObject().Get<BoxCollider>()->enabled()) passedWith = gate.GateValue();
  });
  EXPECT_GT(runner.transform().position().z, gateZ + 1);
  EXPECT_FALSE(gate.gameObject().Get<BoxCollider>()->enabled());
  EXPECT_GT(passedWith, 0);
  EXPECT_FLOAT_EQ(gate.GateValue(), passedWith);
  EXPECT_FLOAT_EQ(stats.GateFireRateValue, passedWith * 5);  // the shipped GateEarnMultiplier
  EXPECT_NEAR(stats.BulletRate() - rateBefore, passedWith / 100, 1e-4f);  // of a base rate of 1
  // The firing takes the new pace from the next shot on.
  const Animator& anim = *runner.characterController()->animator();
  EXPECT_FLOAT_EQ(anim.GetFloat(CharacterController::FIRE_RATE), stats.BulletRate());
  EXPECT_FLOAT_EQ(gate.transform().position().y, -5);
  for (const LogEntry& e : log.entries())
    if (e.message.find("Gate") != std::string::npos) ADD_FAILURE() << e.message;
}

}  // namespace
}  // namespace sr
