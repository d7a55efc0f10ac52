// A door on the level-end road that demands a fashion level. Rope shots fly through a door the
// player may pass and are spent on one the player may not. For now only the pass rule exists;
// the door's look, its touch sequence and its registration come with the level-end road.
#pragma once

#include "framework/ex_game_manager.h"
#include "framework/i_damageable.h"
#include "platform/core/behaviour.h"
#include "platform/core/content_checks.h"

namespace sr {

class LevelEndFashionDoorController : public Behaviour, public IDamageable {
 public:
  // True when the player's fashion level has reached the door's: shots pass without hitting it.
  [[nodiscard]] bool isHitable() const { return _isHitable; }
  // A shot that strikes a locked door is spent without effect.
  void Hit(float /*damage*/) override {}

  // Stands in for the fashion-level comparison until the fashion bar exists.
  bool _isHitable = false;

  // The fashion level the door demands.
  int _fashionLevel = 0;
  [[nodiscard]] int fashionLevel() const { return _fashionLevel; }
  // Takes an index into the game manager's levelEndFashionScores; the road builder writes 1, 2, ...
  void fashionLevel(int index) {
    const EX_GameManager* gm = EX_GameManager::Instance();
    _fashionLevel = gm ? At(gm->levelEndFashionScores, index, *gm, "levelEndFashionScores") : 0;
  }
};

}  // namespace sr
