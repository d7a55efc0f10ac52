// One wall of the level-end road: shows its health, loses it to rope shots and breaks at zero,
// dropping its money pick-up; a runner that meets it standing ends the run there.
#pragma once

#include "framework/i_damageable.h"
#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class GameObject;
class Text;
class Transform;

class FinWall : public Behaviour, public IInteractable, public IDamageable {
 public:
  float _wallHealth = 0;
  Ref<Text> WallHealthText;
  // Tagged "FinMoney"; the runner collects it only once the broken wall has let it go.
  Ref<GameObject> WallMoney;
  // The part that shakes when the runner runs into the wall.
  Ref<Transform> Wall;
  Ref<GameObject> Armor;

  [[nodiscard]] float WallHealth() const { return _wallHealth; }
  // Shows v as a money text, then stores it.
  void WallHealth(float v);

  // Refreshes the label with the health the road builder set.
  void OnFirstFrame() override;
  // The runner ran into the standing wall: the run stops, the level is won 1.5 s later and the
  // distance becomes the high score when it beats the stored one.
  void Interact() override;
  // Hops the money, takes the damage (health stays within 0 and the int range) and breaks the
  // wall at exactly 0.
  void Hit(float damage) override;
  // Drops the detached money pick-up to the ground.
  void DropMoney();
};

}  // namespace sr
