/*
 * Checks what an IKController writes into its Animator: goal positions, rotations and weights for
 * the limbs, plus the look-at point. The fixture builds one model with target objects placed
 * around it and leaves the left foot without one. Each test sets ikActive, runs a frame so that
 * the driver's pass happens, and reads the Animator back, which is the state both components
 * share.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/animator.h"
#include "platform/core/headless_host.h"
#include "player/ik_controller.h"

namespace sr {
namespace {

constexpr IKGoal kLimbs[] = {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot,
                             IKGoal::LeftFoot};

// A character model with an animator playing one looping state and the limb driver on it; every
// target but the left foot is set.
class LimbDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Character";
    controller->states.push_back({.name = "Run"});
    GameObject& model = NewObject("Model");
    animator = &model.Add<Animator>();
    animator->SetController(controller);
    ik = &model.Add<IKController>();
    ik->weight = 0.8f;
    ik->lookObj = &Target("Look", {0, 2, 9}).transform();
    ik->hands[0] = &Target("RightHand", {0.4f, 1.2f, 0.5f}).transform();
    ik->hands[1] = &Target("LeftHand", {-0.4f, 1.2f, 0.5f}).transform();
    ik->feets[0] = &Target("RightFoot", {0.2f, 0, 0}).transform();
    // The quarter turn gives the rotation goal something other than an unrotated pose to be
    // compared with.
    ik->hands[0]->eulerAngles({0, 90, 0});
  }
  GameObject& Target(const char* name, Vec3 p) {
    GameObject& t = NewObject(name);
    t.transform().position(p);
    return t;
  }

  Engine engine;
  HeadlessHost host{engine};
  Animator* animator = nullptr;
  IKController* ik = nullptr;
};

TEST_F(LimbDriver, ActiveDriverPinsTheSetLimbsAndLeavesEmptyOnesToTheAnimation) {
  // The foot without a target gets a weight by hand. Reading 0.3 back shows that the driver
  // skipped it, where 0 or 0.8 would mean a write.
  animator->SetIKPositionWeight(IKGoal::LeftFoot, 0.3f);
  ik->ikActive = true;
  host.RunFrames(1);
  // Looking uses full weight 1; the 0.8 in weight applies to the limbs.
  EXPECT_FLOAT_EQ(animator->lookAtWeight(), 1);
  EXPECT_EQ(animator->lookAtPosition(), Vec3(0, 2, 9));
  for (IKGoal g : {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot}) {
    EXPECT_FLOAT_EQ(animator->IKPositionWeight(g), 0.8f);
    EXPECT_FLOAT_EQ(animator->IKRotationWeight(g), 0.8f);
  }
  EXPECT_EQ(animator->IKPosition(IKGoal::RightHand), ik->hands[0]->position());
  EXPECT_EQ(animator->IKRotation(IKGoal::RightHand), ik->hands[0]->rotation());
  EXPECT_EQ(animator->IKPosition(IKGoal::LeftHand), Vec3(-0.4f, 1.2f, 0.5f));
  EXPECT_FLOAT_EQ(animator->IKPositionWeight(IKGoal::LeftFoot), 0.3f);

  // Goals follow their targets every pass.
  ik->hands[1]->position({-1, 1, 3});
  host.RunFrames(1);
  EXPECT_EQ(animator->IKPosition(IKGoal::LeftHand), Vec3(-1, 1, 3));
}

TEST_F(LimbDriver, InactiveDriverZeroesEveryWeightEvenWithTargetsSet) {
  ik->ikActive = true;
  host.RunFrames(1);
  ik->ikActive = false;
  // Unlike the active pass, the inactive one has to clear this hand-set weight too, target or not.
  animator->SetIKPositionWeight(IKGoal::LeftFoot, 0.3f);
  host.RunFrames(1);
  for (IKGoal g : kLimbs) {
    EXPECT_EQ(animator->IKPositionWeight(g), 0);
    EXPECT_EQ(animator->IKRotationWeight(g), 0);
  }
  EXPECT_EQ(animator->lookAtWeight(), 0);
}

}  // namespace
}  // namespace sr
