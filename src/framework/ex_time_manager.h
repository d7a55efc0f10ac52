// Fixes the frame rate and carries the game's delays: a step due T seconds later is a tween of
// this object's world x to 0 over T seconds whose completion runs the step.
#pragma once

#include "framework/singleton.h"
#include "platform/tween/tween_engine.h"

namespace sr {

class EX_TimeManager : public Singleton<EX_TimeManager> {
 public:
  void OnCreated() override;

  // A delay of `seconds` of game time on this object, optionally with an id so its owner can
  // complete or kill it early.
  Tween Delay(float seconds, SmallFunction<void()> step, TweenId id = {});

  // The delay carrier of the current scene: the time manager's Delay, or (when the scene has
  // none left) a delay that never runs.
  static Tween After(float seconds, SmallFunction<void()> step, TweenId id = {});
};

// The game's particle manager behaviour of the scene; it has no behaviour of its own.
class EX_ParticleManager : public Behaviour {};

}  // namespace sr
