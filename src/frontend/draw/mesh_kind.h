// The shapes a renderer can name, and the name each goes by in content ("cube", "spool" ...).
#pragma once

#include <string_view>

namespace sr {

enum class MeshKind : int {
  Cube,      // 1 x 1 x 1 around the origin
  Sphere,    // diameter 1
  Cylinder,  // diameter 1, y from -1 to 1
  Capsule,   // diameter 1, y from -1 to 1 with round ends
  Plane,     // 10 x 10 on the ground, facing up
  Quad,      // 1 x 1 upright, facing -z
  Spool,     // a reel: two flanges of diameter 1 at y -1 and 1 around a thin core
  Coil,      // rope wound round and round: diameter 0.84, y from -0.84 to 0.84
  Rope,      // a twisted rope of diameter 1 along z, from -0.5 to 0.5
  Cone,      // a flared skirt: diameter 1 at y -1, 0.4 at y 1
  Ring,      // a flat ring round y: outer diameter 1, tube 0.2
  RoundBox,  // the cube with bevelled edges
  Gem,       // an eight-faced sparkle, diameter 1
  Blob,      // a soft disc on the ground, diameter 1, dark in the middle (shadows)
};
inline constexpr int kMeshKindCount = 14;

// The kind a content name stands for; false (and Cube) for a name it does not know.
bool FindMeshKind(std::string_view name, MeshKind& kind);
[[nodiscard]] std::string_view MeshKindName(MeshKind kind);

}  // namespace sr
