// A wait of some seconds of game time on the tween clock that belongs to one behaviour: it runs
// its step at the end unless the owner is destroyed first, and freezes with the time scale.
#pragma once

#include <utility>

#include "platform/core/behaviour.h"
#include "platform/tween/tween_engine.h"

namespace sr {

inline Tween TimerTween(Behaviour& owner, float seconds, SmallFunction<void()> step) {
  // The tweened number is a throwaway: only the tween's clock and completion matter.
  return Tweens()
      .Value(
          owner, [] { return 0.0f; }, [](float) {}, 1, seconds)
      .OnDone(std::move(step));
}

}  // namespace sr
