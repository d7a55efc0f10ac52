// A facility that the frame loop advances besides the behaviours (physics world, tweens, timed
// routines, animators). One instance per engine and type, made on first use.
#pragma once

namespace sr {

class GameObject;
class SleepUnit;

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

  // A part of the scene fell asleep or woke (see SleepIndex): the system sets aside or takes up
  // its work on the unit's objects. Woke comes before anything of the unit changes.
  virtual void Slept(SleepUnit& /*unit*/) {}
  virtual void Woke(SleepUnit& /*unit*/) {}
  // Whether the unit must stay awake for now (it takes part in something under way).
  [[nodiscard]] virtual bool HoldsAwake(const SleepUnit& /*unit*/) const { return false; }
  // Widens the unit's span along z by what the system knows of its objects (collider bounds).
  virtual void Extend(const SleepUnit& /*unit*/, float& /*minZ*/, float& /*maxZ*/) const {}
  // Widens the window along z that keeps units awake (where moving bodies are).
  virtual void Reach(float& /*lo*/, float& /*hi*/) const {}
  // `object` was moved to another parent (with its descendants).
  virtual void Reparented(GameObject& /*object*/) {}
};

}  // namespace sr
