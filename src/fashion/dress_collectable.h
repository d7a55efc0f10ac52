// A dress stand on the track: rope shots (through its hit volume) fill it and wind coloured rope
// pieces on it that keep filling until they wear off. A full stand throws its current dress to the
// nearest phase station's dress conveyor and moves to the next dress; after the last it sinks, and
// it sinks at once when the runner touches it. Loaded by the upgrade manager from the Evolution
// level.
#pragma once

#include <vector>

#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class Collider;
class GameObject;
class Image;
class Text;

// What a designer sets on a DressCollectable: a level's dress stand reads into it.
struct DressCollectableValues {
  // Fill needed per dress level.
  std::vector<float> _dressFillAmounts;
  // The stencil's height once the stand is full.
  float _stencilMaxYPos = -0.5f;
};

class DressCollectable : public Behaviour, public IInteractable, public DressCollectableValues {
 public:
  explicit DressCollectable(const DressCollectableValues& values = {})
      : DressCollectableValues(values) {}

  float _maxFillAmount = 10;
  // Seconds without a hit after which the newest rope piece wears off, and again each period.
  float _particleDestroyTimeTreshold = 2;
  // Fill added per second by each attached rope piece.
  float _ropeIncreaseTreshold = 0.5f;
  // Fill amount 0..1; its parent object is the bar's holder.
  Ref<Image> _fillbar;
  // Children, in order, are the rope pieces: child 0 the rope (chain physics, tinted renderer on
  // its child 0), a skinned renderer among the children, child 1 a companion object.
  Ref<Transform> _particles;
  // Child i is the dress of level i, each with a DressController.
  Ref<Transform> _dresses;
  Ref<GameObject> _stencil;
  Ref<Text> _fashionScoreText;
  float _fillAmount = 0;
  int _ropeCount = 0;
  bool _firstHit = false;
  bool _particleActive = false;
  float _particleDestroyTimer = 0;
  float _stencilStartYPos = 0;
  float _stencilDecreaseTreshold = 0;
  float _distance = 0;
  int _dressChildCount = 0;
  bool _death = false;
  // The current dress is always the child at this index of _dresses.
  int _startLevel = 0;
  Ref<Collider> _collider;
  Color _color{0, 0, 0, 0};
  bool _evolving = false;
  bool _maxed = false;

  [[nodiscard]] int level() const { return _level; }
  // Stores the level and, when dressFashionScores has an entry for it, shows "+" and its points.
  void level(int value);

  // Starts at dress level ⌊Evolution upgrade level / 10⌋ with that level's fill and the stencil
  // at its current height.
  void Load();
  // A shot's damage; ignored while a dress is being collected and after the last one.
  void Hit(float damage);
  // The runner touched the stand: it sinks and stops filling.
  void Interact() override;

  // Tint of new rope pieces: the evolve colour of `damage`.
  void SetColor(float damage);
  void ActivateRope();
  // Wears off the newest piece each time the timer passes its threshold.
  void DeactivateRope();
  void DeactivateAllRope();
  // Tops up the bar, throws the current dress and moves on to the next level with the surplus.
  void Evolve();

  void OnCreated() override;
  // Registers in the game manager's dressCollectableList.
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void CollectDress(float carry);
  void Detach(Transform& piece);

  int _level = 0;
};

}  // namespace sr
