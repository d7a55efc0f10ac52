// A pooled rope shot: flies along its forward direction for the shooting range (a lifetime in
// seconds), is tinted by its damage through the evolve tables, hits the first damageable object
// it enters and goes back to the pool on a hit or when its time runs out.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class BoxCollider;
class Renderer;
class Rigidbody;
class RopeBullet;

class BulletBehaviour : public Behaviour {
 public:
  float bulletSpeed = 0;
  Ref<BoxCollider> bulletCollider;
  Ref<Renderer> _ropeRenderer;
  // The body on the same object, fetched on every activation.
  Ref<Rigidbody> bulletRb;
  // Seconds of flight left.
  float destroyTimer = 0;
  bool isHit = false;

  [[nodiscard]] float damage() const { return _damage; }
  // Stores the damage and recolours the shot (SetColor(false)).
  void damage(float value);
  // Rope colour from the damage; with `right` also marks the rope as the right-hand one.
  void SetColor(bool right);
  // The rope's current material colour.
  [[nodiscard]] Color GetColor() const;
  // Ends the flight without a hit: the rope shrinks and the shot returns to the pool.
  void DestroyBullet();
  [[nodiscard]] RopeBullet* ropeBullet() const { return _ropeBullet.get(); }

  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnTriggerEntered(Collider& other) override;

 private:
  Ref<RopeBullet> _ropeBullet;
  float _damage = 0;
};

}  // namespace sr
