/*
 * Drives a PlayerRunnerController by moving a simulated pointer frame by frame, then reads the
 * heading, body velocity and walking animation. Pressing starts the walk, sideways pointer
 * movement between frames turns the heading, and the velocity follows that heading. Pointer x is
 * given as a share of the screen width, which keeps the expected angles independent of pixels. The
 * controller reacts while the game manager is in Play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/ex_game_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "player/player_runner_controller.h"

namespace sr {
namespace {

using STATE = EX_GameManager::STATE;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWidth = 1080;

// A walker with a physics body, an animator carrying "Running" and the yaw-steering controller,
// next to a game manager in Play.
class RunnerSteering : public ::testing::Test {
 protected:
  void SetUp() override {
    gm = &NewObject("EX_GameManager").Add<EX_GameManager>();
    gm->state = STATE::Play;
    GameObject& body = NewObject("Walker");
    rb = &body.Add<Rigidbody>();
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({.name = "Running"});
    controller->states.push_back({.name = "Idle"});
    animator = &body.Add<Animator>();
    animator->SetController(controller);
    walker = &body.Add<PlayerRunnerController>();
    walker->sensitivity = 0.5f;
    walker->speed = 4;
    walker->rotateClamp = 60;
    walker->xPosClamp = 3;
    // The bare manager reaches for a level and a HUD that this walker-only scene leaves out.
    LogCapture missing;
    host.RunFrames(1);
    // Each captured error must be one of the two expected kinds; another one makes the counts
    // differ.
    EXPECT_EQ(missing.Count(LogLevel::Error),
              missing.Count("Level asset") + missing.Count("content error: EX_UIManager"));
  }

  // One frame with the pointer at x (a share of the screen width); with `edge` it goes down or up.
  void Frame(float x, bool held, bool edge = false) {
    host.RunFrames(1, [&](long, Input& input) {
      input.pointerPosition = {x * kWidth, 900};
      // The pointer state persists between frames, so it is written on the edges alone; without
      // edge, held has no effect here.
      if (edge) input.SetPointer(held);
    });
  }
  void Press(float x) { Frame(x, true, true); }
  void Release(float x) { Frame(x, false, true); }
  float Heading() const {
    // Yaw reads from 0 to 360, so 340 becomes -20 and left turns compare as negative angles.
    const float y = walker->transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
  }

  Engine engine;
  HeadlessHost host{engine, kDt};
  EX_GameManager* gm = nullptr;
  Rigidbody* rb = nullptr;
  Animator* animator = nullptr;
  PlayerRunnerController* walker = nullptr;
};

TEST_F(RunnerSteering, DraggingRightTurnsRightByTheGainAndWalksAlongTheHeading) {
  Press(0.5f);
  EXPECT_TRUE(walker->initWalk);
  EXPECT_TRUE(animator->GetBool("Running"));
  Frame(0.52f, true);
  // 0.02 of the width * 1000 * 0.5 / 60 is about 0.167 degrees.
  const float turn = 0.02f * 1000 * walker->sensitivity * kDt;
  EXPECT_NEAR(Heading(), turn, 1e-3f);
  const float rad = glm::radians(turn);
  // Heading 0 points along +z, so sine gives x and cosine gives z.
  EXPECT_NEAR(rb->velocity.x, 4 * std::sin(rad), 1e-4f);
  EXPECT_NEAR(rb->velocity.z, 4 * std::cos(rad), 1e-4f);
  Frame(0.42f, true);  // back left past straight ahead
  EXPECT_NEAR(Heading(), turn - 0.1f * 1000 * walker->sensitivity * kDt, 1e-3f);
}

TEST_F(RunnerSteering, TheHeadingStopsAtTheClampEitherSide) {
  walker->sensitivity = 10;  // 166.7 degrees per screen width at 60 frames per second
  Press(0.5f);
  // Half a width would turn 83.3 degrees and is cut to 60. The next move of -0.9 widths asks for
  // -150, which gives -90 and is cut to -60.
  Frame(1.0f, true);
  EXPECT_NEAR(Heading(), 60, 1e-3f);
  Frame(0.1f, true);
  EXPECT_NEAR(Heading(), -60, 1e-3f);
}

TEST_F(RunnerSteering, ReleasingStopsUnlessKeepWalking) {
  for (bool keepWalking : {false, true}) {
    SCOPED_TRACE(keepWalking);
    walker->keepWalking = keepWalking;
    Press(0.5f);
    Frame(0.55f, true);
    const Vec3 walking = rb->velocity;
    ASSERT_GT(walking.z, 0);
    Release(0.55f);
    EXPECT_FALSE(walker->holding);
    EXPECT_EQ(rb->velocity, keepWalking ? walking : Vec3(0, 0, 0));
    EXPECT_EQ(animator->GetBool("Running"), keepWalking);
    // A further frame with the pointer up shows that the result of the release lasts.
    Frame(0.55f, false);
    EXPECT_EQ(rb->velocity, keepWalking ? walking : Vec3(0, 0, 0));
  }
}

TEST_F(RunnerSteering, AutoCenteringTakesFivePercentOfTheHeadingPerFrame) {
  walker->autoCentering = true;
  walker->transform().eulerAngles({0, -20, 0});
  Frame(0.5f, false);
  // Each frame multiplies the heading by 0.95: -20 to -19 to -18.05.
  EXPECT_NEAR(Heading(), -19, 1e-3f);
  Frame(0.5f, false);
  EXPECT_NEAR(Heading(), -18.05f, 1e-3f);
}

TEST_F(RunnerSteering, OutsidePlayNothingHappensNotEvenTheWidthClamp) {
  walker->transform().position({10, 0, 0});
  gm->state = STATE::Pause;
  Press(0.5f);
  Frame(0.9f, true);
  EXPECT_FALSE(walker->initWalk);
  EXPECT_FLOAT_EQ(walker->transform().position().x, 10);
  EXPECT_EQ(rb->velocity, Vec3(0, 0, 0));
  gm->state = STATE::Play;
  // One frame back in Play clamps x from 10 to xPosClamp 3, with no new press.
  Frame(0.9f, false);
  EXPECT_FLOAT_EQ(walker->transform().position().x, 3);
}

}  // namespace
}  // namespace sr
