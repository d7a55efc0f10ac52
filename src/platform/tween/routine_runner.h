// Timed routines: a step that runs once after some seconds of game time, owned by a behaviour.
// A routine ends unrun when its owner is destroyed or its owner's object is found inactive in the
// hierarchy at an update (every frame, also while time is frozen). Reach it through Routines().
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/core/small_function.h"

namespace sr {

class Behaviour;

class RoutineRunner final : public EngineSystem {
 public:
  // Advances before the tweens (TweenEngine::kOrder).
  static constexpr int kOrder = 100;

  // Safe to keep after the routine has ended; must not outlive the runner.
  class Handle {
   public:
    Handle() = default;  // a handle to nothing
    [[nodiscard]] bool active() const;
    // Ends the routine without running its step.
    void Stop() const;

   private:
    friend class RoutineRunner;
    Handle(RoutineRunner* runner, std::uint32_t slot, std::uint32_t generation)
        : runner_(runner), slot_(slot), generation_(generation) {}
    RoutineRunner* runner_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
  };

  explicit RoutineRunner(Engine& engine);

  // Runs `step` once `seconds` of game time after this frame (time scale 0 holds it back).
  // An owner that is not active in the hierarchy starts nothing (a warning names it).
  Handle After(Behaviour& owner, float seconds, SmallFunction<void()> step);
  // Ends every routine of `owner` without running them; returns how many.
  int StopAll(const Behaviour& owner);
  [[nodiscard]] int activeCount() const { return alive_; }

  void AfterFrameSteps(float dt) override;

 private:
  struct Record {
    Ref<Behaviour> owner;
    SmallFunction<void()> step;
    double remaining = 0;
    long createdFrame = 0;
    std::uint32_t generation = 1;
    bool alive = false;
  };
  void End(Record& r);

  Engine& engine_;
  std::vector<Record> records_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;
  int alive_ = 0;
};

// The current engine's timed routines.
inline RoutineRunner& Routines() {
  return Engine::Current().System<RoutineRunner>();
}

}  // namespace sr
