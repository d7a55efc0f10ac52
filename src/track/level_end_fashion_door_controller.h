// A door on the level-end road that demands a fashion level. Open (the player's level reaches it),
// it shows green, lets rope shots through and sinks when the runner touches it; locked, it shows
// red, spends the shots that strike it and ends the run where the runner meets it.
#pragma once

#include <vector>

#include "framework/i_damageable.h"
#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/recycled_allocator.h"

namespace sr {

class Collider;
class Image;
class Text;
class Transform;

class LevelEndFashionDoorController : public Behaviour, public IInteractable, public IDamageable {
 public:
  static constexpr Color kOpenBar{0, 1, 0, 1};
  static constexpr Color kLockedBar{1, 0, 0, 1};

  Ref<Image> _backgroundColor;
  Ref<Text> _fashionLevelText;
  // Element 0 is the background when open, element 1 when locked.
  RecycledVector<Color> _colors;
  // Its direct children are the bar pieces, each with a renderer.
  Ref<Transform> _fashionBar;
  // The fashion level the door demands.
  int _fashionLevel = 0;
  // Found on this object at creation.
  Ref<Collider> _collider;

  [[nodiscard]] int fashionLevel() const { return _fashionLevel; }
  // Takes an index into the game manager's levelEndFashionScores (the road builder writes 1, 2,
  // ...) and shows the demanded level.
  void fashionLevel(int index);

  // True when the player's fashion level has reached the door's: shots pass without hitting it.
  [[nodiscard]] bool isHitable() const;

  // Finds the collider and joins the game manager's levelEndfashionDoorList.
  void OnCreated() override;
  // Shows the open or locked look for the fashion bar's current level.
  void SetLevelEndMaterial();
  // Once: an open door sinks; a locked one stops the run, wins the level 1.5 s later and offers
  // the distance reached as the high score.
  void Interact() override;
  // A shot that strikes a locked door is spent without effect.
  void Hit(float /*damage*/) override {}

 private:
  // The fashion bar's level; 0 (with one content error) when the scene has no bar.
  [[nodiscard]] int PlayerFashionLevel() const;
  void StopRun();
};

}  // namespace sr
