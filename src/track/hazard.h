// A deadly part of the track: a saw, a crusher's head, a pit or a barrier. A runner that touches it
// during the run loses the level: the run stops, the character falls, and a moment later the game
// manager's Lose follows with the hazard's label as what the run was lost to. A barrier takes the
// shots' damage and sinks away at zero health; the other kinds let shots through.
#pragma once

#include <cstdint>
#include <string>

#include "framework/i_damageable.h"
#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/physics/aabb.h"

namespace sr {

class Text;
class Transform;

class Hazard : public Behaviour, public IInteractable, public IDamageable {
 public:
  enum class HazardTypes : std::int32_t { Saw = 0, Crusher = 1, Pit = 2, Barrier = 3 };

  HazardTypes HazardType = HazardTypes::Saw;
  // A barrier's health; shots wear it down. Unused by the other kinds.
  float _health = 0;
  Ref<Text> HealthText;
  // Sideways travel either side of where it stands, and the seconds of one way (0: it stands).
  float sweepX = 0;
  float sweepSeconds = 0;
  // A crusher's head rises this high above where it strikes and comes down again, once every
  // slamSeconds, the first time after slamDelay.
  float slamHeight = 0;
  float slamSeconds = 0;
  float slamDelay = 0;
  // What EX_GameManager::lostTo names: the type and where it stands, e.g. "Saw@z120". Set before
  // the first frame from the world z it stands at.
  std::string label;

  [[nodiscard]] float health() const { return _health; }
  // Stores v and shows it on the health label.
  void health(float v);
  // Shots can break it: a barrier.
  [[nodiscard]] bool breakable() const { return HazardType == HazardTypes::Barrier; }
  // Still dangerous: not broken (a barrier at zero health is out of the way).
  [[nodiscard]] bool standing() const { return !broken_; }
  // The world box the runner must keep out of, over the hazard's whole movement: its collider at
  // rest, widened by the sideways sweep and raised by the crusher's stroke. Valid from creation
  // on, before any frame has moved it.
  [[nodiscard]] Aabb Reach() const;

  void OnCreated() override;
  // Names the hazard and starts its sweep or its slams.
  void OnFirstFrame() override;
  // The runner touched it: while the run is on and nothing else has ended it, the run is lost.
  void Interact() override;
  // A shot struck it: a standing barrier loses the damage and sinks away at zero.
  void Hit(float damage) override;

 private:
  void Break();

  Vec3 restLocal_{0, 0, 0};
  bool broken_ = false;
};

// "Saw", "Crusher", "Pit", "Barrier".
[[nodiscard]] const char* HazardTypeName(Hazard::HazardTypes type);

}  // namespace sr
