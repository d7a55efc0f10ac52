// Plays an AnimatorController on its object: named parameters, one clip state at a time, clip
// events that call operations on the object's behaviours, and the limb and look-at goals set
// during the inverse-kinematics pass, kept for hosts to draw. The Animators system advances it
// while it is enabled; disabling pauses it where it is.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace sr {

class Animators;

enum class IKGoal : std::int32_t { LeftHand, RightHand, LeftFoot, RightFoot };

class Animator : public Behaviour {
 public:
  // Multiplies game time for this animator.
  float speed = 1;

  // Plays `controller` from its default state, with every parameter at its default. Broken
  // references in it are reported as content errors naming this animator and the field, and the
  // piece they break is left out. Null stops playing.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  [[nodiscard]] const AnimatorController* controller() const { return controller_.get(); }

  // Parameters by name. A name the controller lacks, or one of another type, logs one warning per
  // name and is otherwise ignored (reads give false or 0).
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  [[nodiscard]] int GetInteger(std::string_view name) const;
  // A set trigger stays set until a transition that checks it fires, or until reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

  // The playing state; empty name when there is none.
  [[nodiscard]] const std::string& stateName() const;
  [[nodiscard]] bool IsInState(std::string_view name) const;
  // Clip seconds into the current loop of the playing state.
  [[nodiscard]] float clipTime() const { return clipTime_; }
  // Completed loops plus the fraction of the current one.
  [[nodiscard]] double normalizedTime() const;

  // Goals for the inverse-kinematics pass. Weights are limited to 0..1 (NaN reads as 0). Values
  // stay as set until set again.
  void SetIKPosition(IKGoal goal, Vec3 position);
  void SetIKPositionWeight(IKGoal goal, float weight);
  void SetIKRotation(IKGoal goal, Quat rotation);
  void SetIKRotationWeight(IKGoal goal, float weight);
  void SetLookAtPosition(Vec3 position) { lookAtPosition_ = position; }
  void SetLookAtWeight(float weight);
  [[nodiscard]] Vec3 IKPosition(IKGoal goal) const;
  [[nodiscard]] float IKPositionWeight(IKGoal goal) const;
  [[nodiscard]] Quat IKRotation(IKGoal goal) const;
  [[nodiscard]] float IKRotationWeight(IKGoal goal) const;
  [[nodiscard]] Vec3 lookAtPosition() const { return lookAtPosition_; }
  [[nodiscard]] float lookAtWeight() const { return lookAtWeight_; }

  [[nodiscard]] int DrawKind() const override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class Animators;
  using Type = AnimatorController::ParameterType;

  struct Value {
    bool b = false;  // bools and triggers
    int i = 0;
    float f = 0;
  };
  struct Mark {
    float time;
    const AnimatorController::ClipEvent* event;
    bool reported;  // a missing receiver was reported
  };
  struct Clip {
    float length;
    float speed;
    int speedParameter;  // -1: none
    bool loop;
    std::vector<Mark> marks;  // by time
  };
  struct Test {
    int parameter;
    Type type;
    AnimatorController::Check check;
    float threshold;
  };
  struct Route {
    int from;  // -1: any state
    int to;
    bool atEnd;
    std::vector<Test> tests;
  };
  struct Goal {
    Vec3 position{0, 0, 0};
    Quat rotation = kIdentity;
    float positionWeight = 0;
    float rotationWeight = 0;
  };

  // Advances by `dt` game seconds, taking transitions and firing the events passed.
  void Advance(float dt);
  // OnIKPass(0) on the live behaviours of this object.
  void RunIKPass();

  void Compile();
  void Enter(int state);
  bool TakeTransition(bool atEnd);
  [[nodiscard]] bool Holds(const Test& test) const;
  bool FireEvents(float from, float to, std::uint32_t generation);
  bool CountHop(int& hops);
  // Index of parameter `name` of `type`, or -1 after one warning.
  [[nodiscard]] int Lookup(std::string_view name, Type type) const;
  [[nodiscard]] Goal* GoalAt(IKGoal goal);
  [[nodiscard]] const Goal* GoalAt(IKGoal goal) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<Clip> clips_;
  std::vector<Route> routes_;
  int state_ = -1;
  float clipTime_ = 0;
  long long loops_ = 0;
  bool fresh_ = false;  // the clip has just (re)started: events at its start time are still due
  bool ended_ = false;  // a clip that does not loop has reached its end
  std::uint32_t generation_ =
      0;  // bumped by SetController, so an advance stops when events swap it
  mutable std::vector<std::string> warned_;

  std::array<Goal, 4> goals_{};
  Vec3 lookAtPosition_{0, 0, 0};
  float lookAtWeight_ = 0;

  Animators* system_ = nullptr;
  std::size_t slot_ = 0;
};

}  // namespace sr
