/*
 * Checks the playing state of a particle effect as game time advances in fixed frames. The fixture
 * owns an engine and a headless host stepping it by 0.1 s, so frame counts translate directly into
 * seconds. Effects are made silent and started by hand unless a test turns playOnEnable on.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/headless_host.h"
#include "platform/render/particle_effect.h"

namespace sr {
namespace {

class ParticleEffectPlay : public ::testing::Test {
 protected:
  // Built like a template, so the fields are set before the enable hook runs.
  ParticleEffect& Make(float duration, bool looping) {
    engine.scene().BeginBuild();
    ParticleEffect& effect = NewObject("Hit").Add<ParticleEffect>();
    effect.playOnEnable = false;
    effect.duration = duration;
    effect.looping = looping;
    engine.scene().EndBuild();
    return effect;
  }
  Engine engine;
  // Declared after the engine it refers to, so it is built later and destroyed first.
  HeadlessHost host{engine, 0.1f};
};

TEST_F(ParticleEffectPlay, PlaysForItsDurationInGameTimeThenStops) {
  ParticleEffect& effect = Make(0.45f, false);
  EXPECT_FALSE(effect.isPlaying());
  effect.Play();
  // Four frames reach 0.4 s, short of 0.45; the fifth reaches 0.5 and ends it. The odd half step
  // keeps rounding from deciding the result.
  host.RunFrames(4);
  EXPECT_TRUE(effect.isPlaying());
  host.RunFrames(1);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectPlay, WaitsWhileTheTimeScaleIsZero) {
  ParticleEffect& effect = Make(0.45f, false);
  effect.Play();
  engine.time().timeScale = 0;
  host.RunFrames(20);
  EXPECT_TRUE(effect.isPlaying());
  engine.time().timeScale = 1;
  host.RunFrames(5);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectPlay, LoopingKeepsPlayingUntilStopped) {
  ParticleEffect& effect = Make(0.3f, true);
  effect.Play();
  host.RunFrames(10);
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_GE(effect.time(), 0.0f);
  EXPECT_LT(effect.time(), 0.3f);
  effect.Stop();
  host.RunFrames(1);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectPlay, PlayRestartsAndReturningToThePoolStopsIt) {
  ParticleEffect& effect = Make(0.45f, false);
  effect.Play();
  // Three frames before the restart and three after make 0.6 s, which would have ended the effect
  // had Play not set its time back to zero.
  host.RunFrames(3);
  effect.Play();
  host.RunFrames(3);
  EXPECT_TRUE(effect.isPlaying());
  effect.gameObject().SetActive(false);
  EXPECT_FALSE(effect.isPlaying());
  effect.playOnEnable = true;
  effect.gameObject().SetActive(true);
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_EQ(effect.time(), 0.0f);
}

}  // namespace
}  // namespace sr
