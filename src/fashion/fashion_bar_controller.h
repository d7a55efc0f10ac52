// The HUD element of the player's fashion level (a number) and of the score toward the next level
// (a row of bars that light green). Evolution purchases and phase stations add points; a full row
// raises the level, which opens level-end doors and fashion gates and evolves the character.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class Image;
class Text;

class FashionBarController : public Behaviour {
 public:
  static constexpr Color kLit{0, 1, 0, 1};
  static constexpr Color kDark{1, 1, 1, 1};

  Ref<Text> _fashionLevelText;
  // Its direct children, in order, are the bars; the image on child 1 of each bar is its light.
  Ref<Transform> _fashionBar;

  [[nodiscard]] int fashionLevel() const { return _fashionLevel; }
  [[nodiscard]] float fashionScore() const { return _fashionScore; }

  // The state at load, from the stored Evolution upgrade; expects score below the bar count.
  void LoadFashionScore(int level, int score);
  // Adds points and levels with the bar animation; a full row adds one more level.
  void IncreaseFashionScore(int fashionScore, int fashionlevel);

 private:
  [[nodiscard]] int BarCount() const;
  [[nodiscard]] Image* Light(int i) const;
  // Completes the light's running tweens, then tweens it to `color` over 0.2 s: at once, or
  // through a delay of `delay` s when `delayed`.
  void TintLight(int i, Color color, float delay, bool delayed = true);
  void ShowLevel();
  // Level-end doors, then fashion gates, take the current level.
  void RefreshDependants();
  void LoadEvolve(int level);
  void Evolve(int level);
  void AfterFill();
  void DarkenAll();
  void LightLeftover();

  int _fashionLevel = 0;
  float _fashionScore = 0;
};

}  // namespace sr
