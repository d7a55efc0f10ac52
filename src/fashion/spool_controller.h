// One spool of rope: on the character's carousel it decides the damage and colour of the shots
// of its slot; it shows its damage as a number on a label and as an evolve colour on its rope.
// A spool won from a stack rides the nearest phase station's conveyor into a free rope-area slot.
// Written by the character rig, spool stacks, spool gates and the phase sequence.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class Renderer;
class Text;

class SpoolController : public Behaviour {
 public:
  // What a spool needs of a phase station; the station behaviour implements it. Listed through
  // the scene, so every station of the scene takes part in the search for the nearest conveyor.
  class Station {
   public:
    virtual ~Station() = default;
    // The spool belt's transform: the spool lands on its world x.
    [[nodiscard]] virtual Transform* spoolConveyor() const = 0;
    // Its world z is the line where the ride ends.
    [[nodiscard]] virtual Transform* ropeAreaTrigger() const = 0;
    // Its direct children are the parking slots, in order.
    [[nodiscard]] virtual Transform* ropeArea() const = 0;
  };

  Ref<Renderer> _ropeRenderer;
  // Conveyor speed in world units per second along +z.
  float _speed = 5;
  // The label among the children; found at creation when the template leaves it empty.
  Ref<Text> _damageText;
  // Index into the evolve colours, from the damage.
  int _evolveLevel = 0;
  // A placeholder on the character waiting for a real spool.
  bool isClone = false;
  bool _move = false;
  bool _collected = false;
  Ref<Transform> _trigger;

  [[nodiscard]] float damage() const { return _damage; }
  // Stores the damage, rewrites the label ("n0" when whole, else "F1") and calls SetColor().
  void damage(float value);
  // Finishes the spool's running scale tweens, pulses it to 1.1x and back, and tweens the rope to
  // the evolve colour of the damage over 0.2 s.
  void SetColor();
  // The rope's current material colour (mid-tween values included).
  [[nodiscard]] Color GetColor() const;

  // The spool conveyor of the station nearest to the spool (the first listed on a tie), or null
  // when the scene has none; sets _trigger to that station's rope-area trigger.
  Transform* FindNearestConveyor();
  // Throws the spool onto the nearest conveyor, 4 units ahead at height 1.3, where it starts
  // riding; does nothing without a station.
  void Collect();

  void OnCreated() override;
  // The ride along +z and the parking in the first free rope-area slot.
  void OnFrame() override;

 private:
  float _damage = 0;
};

}  // namespace sr
