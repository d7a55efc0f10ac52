/*
 * Picks one shape by flag, sets each shape's visibility from its own flag, and starts one endless
 * tween on the picked shape; nothing here runs per frame.
 */
#include "track/obstacle_rl.h"

#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween_engine.h"

namespace sr {

namespace {

constexpr float kSlideSeconds = 4;
constexpr float kMinWait = 0.2f;
constexpr float kMaxWait = 1.0f;

void Show(const Ref<GameObject>& shape, bool on, const Behaviour& owner, const char* field) {
  if (Require(shape, owner, field)) shape->SetActive(on);
}

}  // namespace

void ObstacleRL::OnFirstFrame() {
  SelectedObstacle = Wall ? WallObs : (Spike ? SpikeObs : SawObs);
  Show(WallObs, Wall, *this, "WallObs");
  Show(SpikeObs, Spike, *this, "SpikeObs");
  Show(SawObs, Saw, *this, "SawObs");

  const int side = Rng().Range(0, 2);
  const float wait = Rng().Range(kMinWait, kMaxWait);
  if (!Require(SelectedObstacle, *this, "SelectedObstacle")) return;
  Transform& shape = SelectedObstacle->transform();
  // Side 0 starts at x = 3 and heads for -3, any other side the reverse; Yoyo brings it back, so a
  // full round takes 8 s.
  const float from = side == 0 ? kSideX : -kSideX;
  shape.localPosition({from, 0, 0});
  Tweens()
      .MoveLocalX(shape, -from, kSlideSeconds)
      .Repeat(-1, LoopMode::Yoyo)
      .WithEase(Ease::InOutQuad)
      .WithDelay(wait);
}

}  // namespace sr
