// A shootable spool stack: a ring of spools on a stand with a level drawn around the player's own
// spool level. Shots wind rope on (the stamina bar fills, and drains after 0.2 s without a hit); an
// overfilled bar raises the level. The runner touching it takes one spool of the stack's level,
// which rides on to the nearest phase station. Registers with EX_GameManager on creation.
#pragma once

#include <string>
#include <vector>

#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/tween/tween_id.h"

namespace sr {

class Collider;
class Image;
class Prefab;
class Renderer;
class Text;

// What a designer sets on a CollectibleSpools: a level's spool stack reads into it.
struct CollectibleSpoolsValues {
  // Spools in the ring, 2 to 5.
  int _spoolCount = 2;
  // The level is authored: SetLevel only raises it.
  bool _manuelLevel = false;
  int _level = 0;
  float _staminaHardness = 2;
  float _maxStaminaIncreaseTreshold = 1.5f;
};

class CollectibleSpools : public Behaviour, public IInteractable, public CollectibleSpoolsValues {
 public:
  explicit CollectibleSpools(const CollectibleSpoolsValues& values = {})
      : CollectibleSpoolsValues(values) {}

  // Stamina that fills the bar; recomputed from the level.
  float _maxStamina = 10;
  Ref<GameObject> _canvas;
  // The spool given away on touch; the new spool is made at its position.
  Ref<GameObject> _spool;
  // Ring holder: the ring spools are made under it, and it turns as rope winds.
  Ref<Transform> _spoolParent;
  const Prefab* _spoolPrefab = nullptr;
  // Switched on by the first hit.
  Ref<GameObject> _stencil;
  // Stand-in used while authoring; destroyed on creation.
  Ref<GameObject> _placeHolder;
  // Rope already on the stack, in the colour of the current level.
  Ref<Transform> _collectableSpoolInnerRope;
  // Rope being wound on, in the colour of the next level; moves down as the bar fills.
  Ref<Transform> _collectableSpoolOuterRope;
  // Rope renderers of the ring spools, filled on creation.
  std::vector<Ref<Renderer>> _ropeRenderers;
  Ref<Image> _staminaFillBar;
  Ref<Text> _ropeLevelText;
  const Prefab* _spoolControllerPrefab = nullptr;

  // The outer rope's lowest local y.
  static constexpr float _ropeMaxY = -0.3f;

  [[nodiscard]] float _ropeDistance() const { return _startYpos - _ropeMaxY; }
  [[nodiscard]] float startYpos() const { return _startYpos; }
  [[nodiscard]] float ropeDistanceIncreaseTreshold() const { return _ropeDistanceIncreaseTreshold; }
  [[nodiscard]] float currentStamina() const { return _currentStamina; }
  [[nodiscard]] bool firstHit() const { return _firstHit; }
  [[nodiscard]] bool evolving() const { return _evolve; }
  // "increase" and "staminaDecrease" followed by this stack's instance id.
  [[nodiscard]] const TweenId& fillId() const { return _fillId; }
  [[nodiscard]] const TweenId& drainId() const { return _drainId; }

  // Draws the level around the player's spool level `myLevel` (at least 1): 40 % the same, 15 %
  // one above, 5 % two above, 20 % one below, 20 % two below, never below 1. An authored level
  // below myLevel becomes myLevel or myLevel + 1; one at or above it stays.
  void SetLevel(int myLevel);
  // Winds `damage` of rope on; ignored while evolving.
  void Hit(float damage);
  // The level-up after an overfilling hit, `increaseTime` being its time unit t: the level rises
  // at t and hits are taken again at 4t. `newStamina` is not used.
  void EvolveRopeAnimation(float increaseTime, float newStamina);
  // The runner takes one spool of the stack's level; the stack sinks.
  void Interact() override;
  // Level label and rope colours at once: inner rope evolveColors[L - 1], outer and ring ropes
  // evolveColors[L]; a level past the colours drops to the last one first.
  void SetColorRope();
  // Level label at once, inner and ring rope colours over `duration` seconds.
  void SetColorAnimate(float duration);
  // _maxStamina = (_staminaHardness x level) ^ _maxStaminaIncreaseTreshold, and the rope's drop
  // per unit of stamina.
  void CalculateRopeDistance();

  void OnCreated() override;
  void OnFirstFrame() override;
  // Space winds 5 on (a debugging aid).
  void OnFrame() override;

 private:
  void StartDrain();
  [[nodiscard]] Renderer* RopeRenderer(const Ref<Transform>& rope, const char* field) const;

  float _startYpos = 0;
  float _ropeDistanceIncreaseTreshold = 0;
  float _currentStamina = 0;
  Ref<Collider> _interactCollider;
  Ref<Collider> _damageCollider;
  bool _firstHit = false;
  bool _evolve = false;
  TweenId _fillId;
  TweenId _drainId;
};

}  // namespace sr
