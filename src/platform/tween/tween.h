// Handle to one tween of the TweenEngine: sets its options right after creation and controls it
// later. A handle stays safe after its tween has ended (its operations then do nothing), but it
// must not outlive the engine that made it.
#pragma once

#include <cstdint>

#include "platform/core/small_function.h"

#include "platform/tween/ease.h"
#include "platform/tween/tween_id.h"

namespace sr {

class TweenEngine;

// How a tween with several loops plays each loop after the first.
enum class LoopMode : std::int32_t {
  Restart,  // from the start value to the end value again
  Yoyo,     // back and forth: odd loops play backwards
};

// Whether finishing a tween early runs its completion steps.
enum class Callbacks : std::int32_t { Run, Skip };

class Tween {
 public:
  Tween() = default;  // a handle to nothing

  // Options. Delay and offset only count when given before the tween starts (the engine's next
  // update); the others may change at any time.
  Tween WithEase(Ease ease) const;
  Tween WithDelay(float seconds) const;
  // `loops` is the total number of cycles (1 plays once); -1 repeats until stopped or finished.
  Tween Repeat(int loops, LoopMode mode = LoopMode::Restart) const;
  // The end value becomes start value + given value, the start being read when the tween starts.
  Tween ByOffset() const;
  Tween WithId(TweenId id) const;
  // Runs once, when the tween reaches its end or is finished with Callbacks::Run. Replaces an
  // earlier step.
  Tween OnDone(SmallFunction<void()> step) const;

  // Alive: waiting out its delay or running. False once it has ended, been stopped or its target
  // has been destroyed.
  [[nodiscard]] bool active() const;
  // Jumps to the end value (see TweenEngine::Finish) and ends; completion steps per `callbacks`.
  void Finish(Callbacks callbacks = Callbacks::Run) const;
  // Ends where it is, without completion steps.
  void Stop() const;

  friend bool operator==(const Tween&, const Tween&) = default;

 private:
  friend class TweenEngine;
  friend class TweenSequence;
  Tween(TweenEngine* engine, std::uint32_t slot, std::uint32_t generation)
      : engine_(engine), slot_(slot), generation_(generation) {}

  TweenEngine* engine_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace sr
