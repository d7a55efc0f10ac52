/*
 * Runs the camera rig on a headless engine, a fixed 0.02 s at a time, and reads the resulting
 * transforms. The fixture builds a parent with a camera and three markers under it, plus a runner
 * as the target. Chasing moves the parent, while framing changes and shakes move the camera inside
 * it, so the tests check world and local positions separately.
 */
#include <gtest/gtest.h>

#include "framework/ex_camera_manager.h"
#include "platform/core/headless_host.h"
#include "platform/tween/tween_engine.h"

namespace sr {
namespace {

class CameraRig : public ::testing::Test {
 protected:
  void SetUp() override {
    // Equal to the host's frame length, so one frame holds one physics step.
    engine.time().fixedDeltaTime = 0.02f;
    GameObject& parent = NewObject("CameraParent");
    GameObject& cam = NewObject("Camera", &parent.transform());
    GameObject& runner = NewObject("Runner");
    runner.transform().position({0, 0, 10});
    rig = &NewObject("Rig").Add<EX_CameraManager>();
    rig->CameraParent = &parent.transform();
    rig->Camera = &cam.transform();
    rig->target = &runner.transform();
    // List order matters: the Run framing ends at the second marker, (0, 8, -9).
    for (Vec3 p : {Vec3(0, 5, -5), Vec3(0, 8, -9), Vec3(0, 12, -14)}) {
      GameObject& marker = NewObject("Marker", &parent.transform());
      marker.transform().localPosition(p);
      marker.transform().localEulerAngles({30, 0, 0});
      rig->CameraPositions.emplace_back(&marker.transform());
    }
    host.RunFrames(1);
  }
  Engine engine;
  // Declared after the engine, because members are initialised in that order.
  HeadlessHost host{engine, 0.02f};
  EX_CameraManager* rig = nullptr;
};

TEST_F(CameraRig, ChaseClosesAFixedFractionPerPhysicsStep) {
  struct Case {
    float speed, expectedZ;
  };
  // The runner is at z = 10 and the parent restarts at 0: 0.5 covers half the gap and gives 5,
  // while 3 stops at 10 like 1 does, with no overshoot.
  for (const Case c : {Case{0, 0}, Case{1, 10}, Case{3, 10}, Case{0.5f, 5}}) {
    rig->CameraParent->position({0, 0, 0});
    rig->smoothedSpeed = c.speed;
    host.RunFrames(1);  // one frame of 0.02 s: one physics step
    EXPECT_FLOAT_EQ(rig->CameraParent->position().z, c.expectedZ) << c.speed;
  }
}

TEST_F(CameraRig, ShakeSnapsARunningFramingChangeToItsMarker) {
  rig->canFollow = false;
  rig->ChangeCamState(EX_CameraManager::CameraState::Run, 0.35f);
  // Three frames are 0.06 s, so the change is still under way when the shake starts.
  host.RunFrames(3);
  rig->CamShake(0.3f, 0.2f, 40, 90);
  host.RunFrames(1);
  host.RunSeconds(0.4f);
  const Vec3 p = rig->Camera->localPosition();
  EXPECT_NEAR(p.y, 8, 1e-4f);
  EXPECT_NEAR(p.z, -9, 1e-4f);
  EXPECT_EQ(rig->currentCameraState, EX_CameraManager::CameraState::Run);
  EXPECT_NEAR(rig->Camera->localEulerAngles().x, 30, 1e-3f);
}

TEST_F(CameraRig, LookAtUpIgnoresTheCamera) {
  auto& look = NewObject("Label").Add<LookAtCamera>();
  look._lookAtType = LookAtCamera::LookAtType::up;
  host.RunFrames(1);
  const Vec3 f = look.transform().forward();
  EXPECT_NEAR(f.y, -1, 1e-5f);
}

}  // namespace
}  // namespace sr
