/*
 * Maps mesh kinds to their content names and back through one table indexed by the enum's value.
 */
#include "frontend/draw/mesh_kind.h"

#include <array>

namespace sr {

namespace {

// The order must follow MeshKind, since a position here is cast straight to the enum: "sphere" at
// 1 is MeshKind::Sphere.
constexpr std::array<std::string_view, kMeshKindCount> kNames{
    "cube", "sphere", "cylinder", "capsule", "plane",    "quad", "spool",
    "coil", "rope",   "cone",     "ring",    "roundbox", "gem",  "blob"};

}  // namespace

bool FindMeshKind(std::string_view name, MeshKind& kind) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      kind = static_cast<MeshKind>(i);
      return true;
    }
  }
  kind = MeshKind::Cube;
  return false;
}

std::string_view MeshKindName(MeshKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kNames.size() ? kNames[i] : "cube";
}

}  // namespace sr
