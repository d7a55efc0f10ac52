// Builds the vertex data of every mesh kind in code (no asset files) and knows each kind's local
// bounds, which the renderer culls with and the frame checks measure with. No GL here.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/draw/mesh_kind.h"
#include "platform/core/math.h"

namespace sr {

struct MeshData {
  // Interleaved: position (3), normal (3), shade (1): a darkening in creases, and the opacity of
  // a shadow blob.
  static constexpr int kFloats = 7;
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;

  [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices.size() / kFloats); }
};

struct MeshBounds {
  Vec3 min;
  Vec3 max;
};

// Round meshes come in two cuts: the full one, and a low one for shapes a few pixels wide.
enum class MeshDetail { Full, Low };

[[nodiscard]] MeshData BuildMesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);
[[nodiscard]] MeshBounds BoundsOf(MeshKind kind);

}  // namespace sr
