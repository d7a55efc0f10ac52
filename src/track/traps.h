// A trap that cycles for ever through its list of phases, turning or moving its object, after a
// wait of startDelay seconds; an explode phase stops the cycle.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "track/phase.h"

namespace sr {

// What a designer sets on a Traps: a level's trap reads into it.
struct TrapsValues {
  float startDelay = 0;
  std::vector<Phase> Phases;
};

class Traps : public Behaviour, public TrapsValues {
 public:
  explicit Traps(const TrapsValues& values = {}) : TrapsValues(values) {}

  // Index of the next phase.
  int phaseCount = 0;

  // Runs the next phase, wrapping to the first after the last.
  void PhaseController();
  // Tweens the object by the phase and, when it ends, waits the phase's delay and runs the next;
  // an explode phase does nothing.
  void RunPhase(const Phase& phase);

  void OnFirstFrame() override;

 private:
  void AfterPhase(float delay);
};

}  // namespace sr
