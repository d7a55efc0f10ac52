// The look and sound of the world a level stands in: the sky's colours and the fog the far track
// fades into, the light, the ground's tile pattern and the music loop. Content puts one in each
// level (its world); hosts draw and play what Current() holds, and a plain sky without one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace sr {

class Environment : public Behaviour {
 public:
  Color horizon{0.72f, 0.88f, 1.0f, 1};  // the haze at the horizon; the fog takes it too
  Color zenith{0.33f, 0.6f, 0.96f, 1};   // high up
  Color below{0.52f, 0.78f, 0.97f, 1};   // under the horizon
  Color skyLight{1.0f, 1.0f, 1.05f, 1};  // ambient light from above
  Color groundLight{0.62f, 0.6f, 0.7f, 1};
  Vec3 sun{-0.4f, -1.0f, 0.55f};  // direction the sunlight travels
  float fogStart = 70, fogEnd = 260;
  // The pattern hosts draw on plain track pieces: "tiles", "planks", "stone" or "grid".
  std::string groundPattern = "tiles";
  int music = 0;  // which of the host's music loops plays
  // The world's palette, which content dresses the level's track and props in when it builds it.
  Color floor{0.93f, 0.92f, 0.98f, 1};
  Color sides{0.35f, 0.4f, 0.55f, 1};
  std::string propMesh = "spool";
  std::vector<Color> propColors{{0.95f, 0.75f, 0.3f, 1}};
  bool glowingProps = false;

  // The first live environment of the current engine's scene, in the order they became live;
  // null when there is none.
  [[nodiscard]] static const Environment* Current();

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace sr
