// The OpenGL 3.3 side of the desktop host: the primitive meshes, one small lit shader, drawing the
// world's shapes from a camera, and reading the finished picture back. Needs a current context.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frontend/camera_view.h"
#include "frontend/world_draw_list.h"

namespace sr {

class GlRenderer {
 public:
  // The ground colour behind everything.
  static constexpr Color kBackground{0.62f, 0.74f, 0.55f, 1};

  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shader and uploads the meshes; false with the reason in `error`.
  bool Init(std::string& error);
  // Clears a `width` x `height` pixel viewport and draws the opaque shapes, then the translucent.
  // Without a camera only the background shows.
  void Draw(const WorldDrawList& world, const CameraView* view, Vec3 cameraPosition, int width,
            int height);
  // The picture in the back buffer as RGB rows, top row first.
  void ReadPixels(int width, int height, std::vector<unsigned char>& rgb) const;

 private:
  struct MeshBuffers {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  void DrawPass(const WorldDrawList& world, bool translucent);

  unsigned program_ = 0;
  int uViewProjection_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLight_ = -1, uCamera_ = -1,
      uFogColor_ = -1, uFogRange_ = -1;
  std::array<MeshBuffers, WorldDrawList::kMeshCount> meshes_{};
};

}  // namespace sr
