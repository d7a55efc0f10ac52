// Base of every component on a game object. The scene calls the hooks below in a fixed order:
//   OnCreated        once, as soon as the object is active in the hierarchy (at once for an object
//                    added or instantiated active; designer fields are already set by then)
//   OnEnabled        each time it becomes enabled and active in the hierarchy
//   OnFirstFrame     once, before its first OnFrame, ordered by ExecutionOrder() then creation
//   OnPhysicsStep    every fixed 0.02 s step of game time
//   OnFrame          every frame
//   OnAfterFrame     every frame, after all OnFrame steps, tweens and animators
//   OnDisabled       when it stops being enabled and active (also before destruction)
//   OnDestroyed      when it is destroyed (deferred to the end of the frame)
//   OnQuit           when the application quits
// Trigger and inverse-kinematics hooks are called by the physics world and the animators.
// The scene visits a behaviour in the frame, after-frame and physics-step passes only while its
// class overrides that hook, and the physics world skips trigger hooks it does not override: the
// base versions note that they ran.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/operations.h"

#include "platform/core/object.h"

namespace sr {

class Collider;
class GameObject;
class Transform;

class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override = default;

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform& transform() const { return *transform_; }

  [[nodiscard]] bool enabled() const { return enabled_; }
  void enabled(bool value);
  [[nodiscard]] bool isActiveAndEnabled() const { return live_; }
  // Before-first-frame steps due in the same frame run in ascending order of this value.
  [[nodiscard]] virtual int ExecutionOrder() const { return 0; }
  // Plain class name, as in log texts ("StageUIManager").
  [[nodiscard]] std::string ClassName() const;

  // Hooks that callers may skip once a call has shown the class does not override them.
  enum Hook : std::uint8_t {
    kPhysicsStepHook = 1,
    kFrameHook = 2,
    kAfterFrameHook = 4,
    kTriggerEnteredHook = 8,
    kTriggerStayingHook = 16,
    kTriggerExitedHook = 32,
  };
  [[nodiscard]] bool lacks(Hook hook) const { return (missingHooks_ & hook) != 0; }

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnPhysicsStep() { Missed(kPhysicsStepHook); }
  virtual void OnFrame() { Missed(kFrameHook); }
  virtual void OnAfterFrame() { Missed(kAfterFrameHook); }
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnQuit() {}
  virtual void OnTriggerEntered(Collider&) { missingHooks_ |= kTriggerEnteredHook; }
  virtual void OnTriggerStaying(Collider&) { missingHooks_ |= kTriggerStayingHook; }
  virtual void OnTriggerExited(Collider&) { missingHooks_ |= kTriggerExitedHook; }
  virtual void OnIKPass(int /*layer*/) {}

  // What a host draws of it, as a Drawables::Kind, or -1 for nothing; the drawable classes list
  // themselves in Drawables when enabled and leave when disabled.
  [[nodiscard]] virtual int DrawKind() const { return -1; }

  // Calls the operation `name` if this class lists it (see operations.h); false otherwise.
  virtual bool CallOperation(std::string_view /*name*/, const OpArg& /*arg*/) { return false; }

 private:
  friend class Scene;
  friend class GameObject;
  void Missed(Hook hook) {
    missingHooks_ |= hook;
    missedHook_ = true;
  }
  // Set when a pass reached a base hook: the pass then drops that class from its list.
  static inline bool missedHook_ = false;
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's
  long sequence_ = 0;               // creation order within the scene
  bool enabled_ = true;
  bool created_ = false;  // OnCreated has run
  bool live_ = false;     // OnEnabled has run without a matching OnDisabled
  bool started_ = false;  // OnFirstFrame has run
  bool runs_ = false;     // live and started: the passes call it (dead ones are never live)
  bool pendingAwake_ =
      false;  // added while the scene builds a tree; hooks wait for the build to end
  bool destroyQueued_ = false;
  bool dead_ = false;
  bool waitingToStart_ = false;    // in the scene's list of behaviours to start
  bool asleep_ = false;            // its part of the scene sleeps
  bool outOfPasses_ = false;       // taken out of the passes while asleep; back when it wakes
  std::uint8_t missingHooks_ = 0;  // Hook bits found not overridden
};

}  // namespace sr
