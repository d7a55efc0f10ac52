// One step of a trap's cycle: turn or move by `vector` over `time` seconds with an ease, then wait
// `delay` seconds; an explode step ends the cycle.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace sr {

struct Phase {
  enum class mode : std::int32_t { rotate = 0, move = 1, explode = 2 };

  // The member shares the enumeration's name, so the type is named with `enum` here.
  enum mode mode = mode::rotate;
  // Euler angles (degrees, added about the world axes) or a world offset.
  Vec3 vector{0, 0, 0};
  float time = 0;
  Ease easeType = kDefaultEase;
  float delay = 0;
};

}  // namespace sr
