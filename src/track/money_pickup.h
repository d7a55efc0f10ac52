// What one money pick-up of the level-end road pays when the runner collects it. The road builder
// sets it from the level's moneyPerWall, so walls pay more on later levels.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class MoneyPickup : public Behaviour {
 public:
  static constexpr float kDefaultWorth = 25;
  float worth = kDefaultWorth;
};

}  // namespace sr
