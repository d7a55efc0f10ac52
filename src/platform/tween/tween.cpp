/*
 * Passes each option and control call on to the engine that made the handle, which checks that the
 * handle's tween is still live. A handle without an engine ignores the call. Options return the
 * same handle, so they can be chained.
 */
#include "platform/tween/tween.h"

#include <utility>

#include "platform/tween/tween_engine.h"

namespace sr {

Tween Tween::WithEase(Ease ease) const {
  if (engine_) engine_->SetEase(*this, ease);
  return *this;
}

// The handle comes back even when the engine ignores the delay because the tween has already
// started.
Tween Tween::WithDelay(float seconds) const {
  if (engine_) engine_->SetDelay(*this, seconds);
  return *this;
}

Tween Tween::Repeat(int loops, LoopMode mode) const {
  if (engine_) engine_->SetLoops(*this, loops, mode);
  return *this;
}

Tween Tween::ByOffset() const {
  if (engine_) engine_->SetRelative(*this);
  return *this;
}

Tween Tween::WithId(TweenId id) const {
  if (engine_) engine_->SetId(*this, std::move(id));
  return *this;
}

Tween Tween::OnDone(SmallFunction<void()> step) const {
  if (engine_) engine_->SetDone(*this, std::move(step));
  return *this;
}

bool Tween::active() const {
  return engine_ && engine_->IsAlive(*this);
}

void Tween::Finish(Callbacks callbacks) const {
  if (engine_) engine_->FinishOne(*this, callbacks);
}

void Tween::Stop() const {
  if (engine_) engine_->StopOne(*this);
}

}  // namespace sr
