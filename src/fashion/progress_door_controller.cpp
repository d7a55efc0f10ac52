/*
 * Adds a dress's points to a running score and plays it as a row of bars that grow to scale 1 or
 * shrink to 0. A sum below the bar count just lights the bars up to it. A full row runs a timed
 * chain instead: light the remaining bars, raise the station's level, darken the row, then light
 * the leftover. The score changes at once, ahead of the animation.
 */
#include "fashion/progress_door_controller.h"

#include <cstdint>

#include "fashion/phase_controller.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween_engine.h"

namespace sr {

namespace {

constexpr float kBarSeconds = 0.2f;
constexpr float kFillStagger = 0.03f;
constexpr float kPlainStagger = 0.05f;
constexpr float kDarkenAfter = 0.2f;

// Adds as unsigned so that an overflow wraps around; overflow of a signed int is undefined.
int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void ProgressDoorController::OnCreated() {
  _phaseController = gameObject().GetInParent<PhaseController>();
}

int ProgressDoorController::BarCount() const {
  return _fashionBar ? _fashionBar->childCount() : 0;
}

void ProgressDoorController::ScaleBar(int i, float scale, float delay) {
  Transform* bar = _fashionBar ? _fashionBar->GetChild(i) : nullptr;
  if (!bar) return;
  Tweens().FinishTweensOf(*bar);
  // The bar may be gone when the delay ends, so the callback holds a Ref and tests it.
  Ref<Transform> target(bar);
  EX_TimeManager::After(delay, [target, scale] {
    if (target) Tweens().ScaleTo(*target, scale, kBarSeconds);
  });
}

void ProgressDoorController::IncreaseFashionScore(int level) {
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm) return;
  Require(_fashionBar, *this, "_fashionBar");
  const int old = _fashionScore;
  _fashionScore = WrappingAdd(old, At(gm->dressFashionScores, level, *gm, "dressFashionScores"));

  if (_fashionScore >= BarCount()) {
    // Only one row comes off, whatever the sum; a leftover of a full row lights every bar.
    _fashionScore -= BarCount();
    float d = 0;
    // With 10 bars, an old score of 8 and 5 points, the sum 13 leaves 3; bars 8 and 9 light at 0
    // and 0.03 s and the level rises at 0.06 s.
    for (int i = old; i < BarCount(); ++i) {
      ScaleBar(i, 1, d);
      d += kFillStagger;
    }
    const Ref<ProgressDoorController> self(this);
    EX_TimeManager::After(d, [self] {
      if (!self) return;
      self->RaiseStationLevel();
      EX_TimeManager::After(kDarkenAfter, [self] {
        if (self) self->DarkenAll();
      });
    });
    return;
  }

  float d = 0;
  for (int i = 0; i < _fashionScore; ++i) {
    ScaleBar(i, 1, d);
    d += kPlainStagger;
  }
}

void ProgressDoorController::RaiseStationLevel() {
  if (Require(_phaseController, *this, "_phaseController"))
    _phaseController->fashionLevel(WrappingAdd(_phaseController->fashionLevel(), 1));
}

void ProgressDoorController::DarkenAll() {
  float d = 0;
  for (int i = 0; i < BarCount(); ++i) {
    ScaleBar(i, 0, d);
    d += kFillStagger;
  }
  const Ref<ProgressDoorController> self(this);
  EX_TimeManager::After(d, [self] {
    if (self) self->LightLeftover();
  });
}

void ProgressDoorController::LightLeftover() {
  // The score read now: dresses that arrived meanwhile count.
  float d = 0;
  for (int i = 0; i < _fashionScore; ++i) {
    // The score can exceed the row here, as only one row was taken off and more dresses may have
    // come since.
    if (i >= BarCount()) break;
    ScaleBar(i, 1, d);
    d += kFillStagger;
  }
}

}  // namespace sr
