/*
 * Forwards each building step of a sequence to its engine, which keeps the timeline. Handles are
 * returned by value so that calls chain; a handle without an engine drops the step and still
 * chains.
 */
#include "platform/tween/tween_sequence.h"

#include <utility>

#include "platform/tween/tween_engine.h"

namespace sr {

TweenSequence TweenSequence::Then(Tween tween) const {
  if (self_.engine_) self_.engine_->SequenceAdd(self_, tween, false);
  return *this;
}

TweenSequence TweenSequence::With(Tween tween) const {
  if (self_.engine_) self_.engine_->SequenceAdd(self_, tween, true);
  return *this;
}

TweenSequence TweenSequence::ThenCall(SmallFunction<void()> step) const {
  if (self_.engine_) self_.engine_->SequenceCall(self_, std::move(step));
  return *this;
}

TweenSequence TweenSequence::ThenWait(float seconds) const {
  if (self_.engine_) self_.engine_->SequenceWait(self_, seconds);
  return *this;
}

}  // namespace sr
