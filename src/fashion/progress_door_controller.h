// The door at the end of a phase station's dress conveyor: every dress that reaches it adds its
// fashion points, shown as a row of bars. A full row raises the station's fashion level by one and
// starts again from the leftover, which the station hands to the fashion bar when the runner comes.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class PhaseController;

class ProgressDoorController : public Behaviour {
 public:
  // Its direct children, in order, are the bars: lit at local scale 1, dark at 0.
  Ref<Transform> _fashionBar;
  // The station among the door's parents; found at creation.
  Ref<PhaseController> _phaseController;

  [[nodiscard]] int fashionScore() const { return _fashionScore; }

  // Adds the points of a dress of `level` (EX_GameManager::dressFashionScores) and plays the bars.
  void IncreaseFashionScore(int level);

  void OnCreated() override;

 private:
  // Completes bar i's running tweens, then after `delay` s tweens its scale to `scale` over 0.2 s.
  void ScaleBar(int i, float scale, float delay);
  [[nodiscard]] int BarCount() const;
  void RaiseStationLevel();
  void DarkenAll();
  void LightLeftover();

  int _fashionScore = 0;
};

}  // namespace sr
