// Handle to a sequence of the TweenEngine: tweens and steps placed on one timeline that plays once
// (Repeat and ease have no effect on it). Add steps in the frame it is made, before its first
// update; then treat it as a tween through tween(): id, delay, completion step, finish and stop
// act on the whole sequence. Each step still reads its start value when its own time comes.
#pragma once

#include "platform/core/small_function.h"
#include "platform/tween/tween.h"

namespace sr {

class TweenSequence {
 public:
  TweenSequence() = default;  // a handle to nothing

  // Appends a tween made this frame that belongs to no sequence, with its options already set; it
  // starts after everything added so far has ended, plus its own delay. An endless tween plays
  // once here.
  TweenSequence Then(Tween tween) const;
  // Adds a fresh tween that starts together with the step added last (plus its own delay).
  TweenSequence With(Tween tween) const;
  // Appends a step run when the timeline reaches this point.
  TweenSequence ThenCall(SmallFunction<void()> step) const;
  // Appends a pause.
  TweenSequence ThenWait(float seconds) const;

  [[nodiscard]] Tween tween() const { return self_; }
  [[nodiscard]] bool active() const { return self_.active(); }

 private:
  friend class TweenEngine;
  explicit TweenSequence(Tween self) : self_(self) {}
  Tween self_;
};

}  // namespace sr
