#include "player/rope_bullet.h"

#include "platform/core/game_object.h"
#include "platform/render/bone_jiggle.h"
#include "platform/tween/tween_engine.h"

namespace sr {

namespace {

constexpr float kSwing = 0.2f;
constexpr float kSwingSeconds = 0.4f;

// A tween of the local z scale alone, so the rope keeps its authored thickness.
Tween ScaleZ(Object& owner, Transform& t, float to, float seconds) {
  return Tweens().Value(
      owner, [&t] { return t.localScale().z; },
      [&t](float z) {
        Vec3 s = t.localScale();
        s.z = z;
        t.localScale(s);
      },
      to, seconds);
}

}  // namespace

void RopeBullet::OnCreated() {
  _ropeJiggle = gameObject().GetInChildren<BoneJiggle>(true);
  if (BoneJiggle* jiggle = _ropeJiggle.get()) jiggle->enabled(false);
}

// Once in the object's life, not on every reuse: the swing phase is fixed at the first frame.
void RopeBullet::OnFirstFrame() {
  Move();
}

void RopeBullet::Move() {
  const float first = _right ? -kSwing : kSwing;
  Tweens()
      .MoveLocalX(transform(), first, kSwingSeconds)
      .WithEase(Ease::InOutSine)
      .OnDone([this, first] {
        Tweens()
            .MoveLocalX(transform(), -first, kSwingSeconds)
            .WithEase(Ease::InOutSine)
            .OnDone([this] { Move(); });
      });
}

void RopeBullet::IncreaseScale() {
  ScaleZ(*this, transform(), 1, 0.2f);
  if (BoneJiggle* jiggle = _ropeJiggle.get()) {
    ScaleZ(*jiggle, jiggle->transform(), 1, 0.2f);
    jiggle->enabled(true);
  }
}

void RopeBullet::DecreaseScale() {
  if (BoneJiggle* jiggle = _ropeJiggle.get()) {
    jiggle->enabled(false);
    ScaleZ(*jiggle, jiggle->transform(), 0, 0);
  }
  ScaleZ(*this, transform(), 0, 1);
}

}  // namespace sr
