// The rope model inside a rope shot: it stretches in when the shot is fired, wiggles sideways for
// as long as the object lives and shrinks away when the shot runs out. BulletBehaviour drives it.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class BoneJiggle;

class RopeBullet : public Behaviour {
 public:
  // The right-hand rope of a two-spool slot; once set it stays set for every later use.
  [[nodiscard]] bool right() const { return _right; }
  void right(bool value) { _right = value; }
  [[nodiscard]] BoneJiggle* ropeJiggle() const { return _ropeJiggle.get(); }

  Vec3 _target{0, 0, 0};  // carried for the designer; nothing reads it

  void OnCreated() override;
  void OnFirstFrame() override;

  // Local z scale to 1 over 0.2 s, and the jiggle chain with it (switched on at once).
  void IncreaseScale();
  // Jiggle chain off and flat at once; local z scale to 0 over 1 s.
  void DecreaseScale();
  // One endless swing of the local x between +0.2 and -0.2 (mirrored for a right-hand rope).
  void Move();

 private:
  bool _right = false;
  Ref<BoneJiggle> _ropeJiggle;
};

}  // namespace sr
