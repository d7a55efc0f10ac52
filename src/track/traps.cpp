/*
 * Works through the phases as a chain of callbacks: a timer starts the first, each turn or move
 * ends in AfterPhase, and its timer calls PhaseController again. Explode starts no tween, so
 * nothing continues the chain.
 */
#include "track/traps.h"

#include "platform/core/content_checks.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_engine.h"
#include "track/timer_tween.h"

namespace sr {

void Traps::OnFirstFrame() {
  TimerTween(*this, startDelay, [this] {
    if (!Phases.empty()) PhaseController();
  });
}

void Traps::PhaseController() {
  // With three phases the index runs 0, 1, 2, and the 3 left after the last one wraps to 0 here.
  if (phaseCount == static_cast<int>(Phases.size())) phaseCount = 0;
  // A copy: the phase's tweens must not depend on the list staying put.
  if (const Phase* phase = AtOrNull(Phases, phaseCount, *this, "Phases")) RunPhase(Phase(*phase));
  ++phaseCount;
}

void Traps::RunPhase(const Phase& phase) {
  const float delay = phase.delay;
  switch (phase.mode) {
    case Phase::mode::rotate:
      Tweens()
          .TurnBy(transform(), phase.vector, phase.time, Axes::World)
          .WithEase(phase.easeType)
          .OnDone([this, delay] { AfterPhase(delay); });
      break;
    case Phase::mode::move:
      // The target is taken from where the object stands now, so offsets add up from phase to
      // phase.
      Tweens()
          .Move(transform(), transform().position() + phase.vector, phase.time)
          .WithEase(phase.easeType)
          .OnDone([this, delay] { AfterPhase(delay); });
      break;
    case Phase::mode::explode:
      break;
  }
}

void Traps::AfterPhase(float delay) {
  TimerTween(*this, delay, [this] { PhaseController(); });
}

}  // namespace sr
