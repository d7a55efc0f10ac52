// The character rig on the runner: drives the character's animator, fires the rope shots from
// the carousel of spools on its back (from the firing clip's event), keeps the rope panel on the
// next slot, turns the carousel after each shot, and swaps outfit, hair, skin and shoes when the
// character evolves. Listens to the game start, the phase stations and the end of the run.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/tween/tween_id.h"

namespace sr {

class Animator;
class IKController;
class Image;
class Prefab;
class Text;

class CharacterController : public Behaviour {
 public:
  // Animator parameters.
  static constexpr const char* RUNNING = "Running";
  static constexpr const char* FIRE = "Fire";
  static constexpr const char* FIRE_RATE = "FireRate";
  static constexpr const char* EVOLVE = "Evolve";
  static constexpr const char* RUN_SPEED = "RunSpeed";

  const Prefab* _bulletPrefab = nullptr;
  // Each child is a slot holding one or two spools (children with a SpoolController).
  Ref<Transform> _spools;
  // One child per evolution level; the renderer on _outfits itself carries the body materials.
  Ref<Transform> _outfits;
  Ref<Transform> _hairs;
  Material _transparentSkin;
  Material _normalSkin;
  std::vector<Material> _shoeMaterials;
  Ref<GameObject> _ropeUiCanvas;
  Ref<GameObject> _twoRope;
  Ref<Text> _firstRopeText;
  Ref<Text> _secondRopeText;
  Ref<Image> _firstRopeUi;
  Ref<Image> _secondRopeUi;

  [[nodiscard]] Transform* spools() const { return _spools.get(); }
  // The slot that fires next and its index among the carousel's children.
  [[nodiscard]] Transform* spoolParent() const { return _spoolParent.get(); }
  [[nodiscard]] int spoolIndex() const { return _spoolIndex; }
  [[nodiscard]] bool evolving() const { return _evolve; }
  [[nodiscard]] int level() const { return _level; }
  [[nodiscard]] Animator* animator() const { return _animator.get(); }
  [[nodiscard]] IKController* ikController() const { return _ikController.get(); }

  // One shot cycle: one shot (two from a two-spool slot), the next slot, the rope panel, the turn.
  void Fire();
  // The first spool of every slot takes the rope damage of the shooting stats.
  void SetSpoolsDamage();
  // Shows evolution `level` at once; levels past the last outfit show the last one.
  void LoadEvolve(int level);
  // Requests evolution `level` through the animator's evolve clip.
  void Evolve(int level);
  // Applies the requested level (evolve clip event).
  void ChangeDress();
  // The evolve clip has ended (evolve clip event).
  void EndEvolve();

  void OnGameStart();
  void OnPlayerEnterPhase();
  void OnPlayerExitPhase();
  void OnplayerHitFinWall();
  // A fire-rate gate changed the rate: the firing clip takes the new pace.
  void OnFireRateChage();

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;
  bool CallOperation(std::string_view name, const OpArg& arg) override;

 private:
  // Shows `level` (limited to the last outfit) and returns the level shown.
  int ApplyLevel(int level);
  void FillRopePanel();
  void TurnCarousel();

  Ref<Animator> _animator;
  Ref<IKController> _ikController;
  Ref<Transform> _spoolParent;
  int _spoolIndex = 0;
  bool _evolve = false;
  int _level = 0;
  TweenId _rotateId;  // "spoolrotate" + this behaviour's instance id
};

}  // namespace sr
