// A facility that the frame loop advances besides the behaviours (physics world, tweens, timed
// routines, animators). One instance per engine and type, made on first use.
#pragma once

namespace sr {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the behaviours' physics steps, once per fixed step.
  virtual void FixedStep(float /*dt*/) {}
  // After the behaviours' frame steps, with the frame's game time.
  virtual void AfterFrameSteps(float /*dt*/) {}
  // After AfterFrameSteps of every system: animators and the inverse-kinematics pass.
  virtual void Animate(float /*dt*/) {}
  // After the old scene's objects are gone and before the new scene is built.
  virtual void SceneCleared() {}
};

}  // namespace sr
