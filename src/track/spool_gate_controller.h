// A spool gate across the track: one, two or three spools of a shown level. Shots fill its
// stamina bar (draining after 0.3 s without a hit); an overfilled bar raises the level and the
// excess counts on the next one. The runner passing through takes the spools onto the
// character's placeholders (or, without any, onto the first place holding a single spool).
#pragma once

#include <cstdint>

#include "framework/i_damageable.h"
#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/tween/tween_id.h"

namespace sr {

class Collider;
class Image;
class Text;

// What a designer sets on a SpoolGateController: a level's spool gate reads into it.
struct SpoolGateControllerValues {
  // The gate's level and the damage of its spools.
  float _spoolLevel = 2;
};

class SpoolGateController : public Behaviour,
                            public IInteractable,
                            public IDamageable,
                            public SpoolGateControllerValues {
 public:
  // Which variant is shown; also the index of that variant among the children of _spools.
  enum class SpoolCount : std::int32_t { One = 0, Two = 1, Three = 2 };

  explicit SpoolGateController(const SpoolGateControllerValues& values = {})
      : SpoolGateControllerValues(values) {}

  // Stamina that fills the bar; drawn again whenever the level is set.
  float _maxStamina = 10;
  SpoolCount _spoolCount = SpoolCount::One;
  // The three variants (children 0, 1, 2), each with its spools and labels.
  Ref<Transform> _spools;
  Ref<Image> _fillBar;
  Ref<Text> _currentText;
  Ref<Text> _nextText;

  [[nodiscard]] Transform* currentSpools() const { return _currentSpools.get(); }
  [[nodiscard]] float currentStamina() const { return _currentStamina; }
  [[nodiscard]] bool evolving() const { return _evolve; }
  // "increase" and "staminaDecrease" followed by this gate's instance id.
  [[nodiscard]] const TweenId& fillId() const { return _fillId; }
  [[nodiscard]] const TweenId& drainId() const { return _drainId; }

  // Raises the gate to at least `level` (to level or level + 1 at even odds), draws the stamina
  // between 3 and 5 times the level, empties the bar and refreshes labels and spool damage.
  void SetSpoolText(float level);
  // Ignored while evolving.
  void Hit(float damage) override;
  // The level-up: the bar fills in `increaseTime`, empties in as long while the level rises, and
  // then `newStamina` (the excess) is applied as a hit on the new level.
  void EvolveRopeAnimation(float increaseTime, float newStamina);
  // Hands the spools to the character and sinks; each landing runs it again for the spools left.
  void Interact() override;

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void StartDrain();

  Ref<Transform> _currentSpools;
  Ref<Collider> _collider;
  float _currentStamina = 0;
  bool _evolve = false;
  TweenId _fillId;
  TweenId _drainId;
};

}  // namespace sr
