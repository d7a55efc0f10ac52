// Base of the game manager: the game state, the win and loss steps, and small helpers every part
// of the game may use (normalised pointer, angle clamping, short money texts).
#pragma once

#include <string>

#include "framework/singleton.h"
#include "platform/core/math.h"

namespace sr {

// Helpers of GameManager<T> that do not depend on T.
struct GameManagerHelpers {
  // (pointer x / screen width, pointer y / screen height).
  [[nodiscard]] static Vec2 GetMousePosition();
  // An angle in degrees in [0, 360], kept between min and max as the wrapped comparison decides.
  [[nodiscard]] static float ClampAngle(float angle, float min, float max);
  [[nodiscard]] static float ConvertAngle(float _angle) {
    return _angle > 180 ? _angle - 360 : _angle;
  }
  // "$" + amount with a K/M/B/T suffix formatted with `format` ("F1", "F2", ...), or "$" + the
  // amount truncated toward zero below a thousand.
  [[nodiscard]] static std::string ReturnMoneyText(float Money, const std::string& format);
  [[nodiscard]] static std::string ReturnMoneyText(float Money) {
    return ReturnMoneyText(Money, "F1");
  }
};

template <class T>
class GameManager : public Singleton<T>, public GameManagerHelpers {
 public:
  enum class STATE : std::int32_t { Play = 0, Pause = 1, Lose = 2, Win = 3 };

  STATE state = STATE::Pause;

  virtual void Perfect() {}
  virtual void Win() {}
  virtual void Lose() {}
};

}  // namespace sr
