// The OpenGL side of the hosts: draws a frame of the world from a camera into a viewport: a sky,
// then every shape inside the view and out of the fog, batched into one draw for the opaque
// shapes (by mesh, near to far) and one for the translucent ones (far to near). The batches are
// built on the CPU each frame from the mesh library in two cuts (a low one for small shapes):
// software rasterisers pay per draw and per instance far more than per vertex. Multisamples 4x
// where the GL is a real GPU. Needs a current context; works on OpenGL 3.3 core and OpenGL ES
// 3.0 (WebGL2).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/draw/camera_view.h"
#include "frontend/draw/mesh_library.h"
#include "frontend/draw/shader_source.h"
#include "frontend/draw/world_draw_list.h"

namespace sr {

class GlRenderer {
 public:
  // A rectangle of the framebuffer in pixels, origin at the bottom left.
  struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // The look of the air where the scene has no environment: the fog fades into the horizon colour.
  static constexpr Color kHorizon{0.72f, 0.88f, 1.0f, 1};
  static constexpr Color kZenith{0.33f, 0.6f, 0.96f, 1};
  static constexpr Color kBelow{0.52f, 0.78f, 0.97f, 1};
  static constexpr float kFogStart = 70, kFogEnd = 260;

  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and builds the meshes; false with the reason in `error`.
  bool Init(GlslDialect dialect, std::string& error);
  // The colour of the bands beside the safe area.
  static constexpr Color kBands{0.14f, 0.17f, 0.4f, 1};

  // Clears the whole `width` x `height` window to the bands' colour (the world then covers the
  // safe area).
  void ClearWindow(int width, int height) const;
  // Draws the world into `viewport` of the window's framebuffer, leaving the rest as it was.
  // Without a camera only the sky colour shows.
  void Draw(const WorldDrawList& world, const CameraView* view, Viewport viewport);
  // After the world is drawn into `column`: fills the rest of `window` with a soft copy of it,
  // shrunk to 1/`divisor` and stretched out mirrored at the column's edges (desktop GL; a
  // browser's multisampled page cannot be read back so).
  void SoftenBands(Viewport column, Viewport window, int divisor);
  // The picture in the back buffer as RGB rows, top row first.
  void ReadPixels(int width, int height, std::vector<unsigned char>& rgb) const;

  [[nodiscard]] bool multisampled() const { return samples_ > 0; }
  // What the last Draw sent to the GPU.
  [[nodiscard]] int drawnShapes() const { return drawnShapes_; }
  [[nodiscard]] int drawCalls() const { return drawCalls_; }
  [[nodiscard]] long drawnTriangles() const { return drawnTriangles_; }

 private:
  // One vertex of a batch, in world space.
  struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float params[4];  // style, texture offset x and y, shade
  };
  struct Sorted {
    int mesh;     // the mesh and its cut: an index into meshes_
    bool ground;  // ground goes after the rest, as it lies behind it
    float depth;  // opaque near to far within a mesh, translucent far to near
    int shape;
  };

  void Cull(const WorldDrawList& world, const CameraView& view, float viewportHeight);
  void Append(const WorldDrawList& world, const std::vector<Sorted>& order);
  bool LinkWorld(int pattern, std::string& error);
  void UseMultisampleTarget(Viewport viewport);
  void Upload();

  GlslDialect dialect_ = GlslDialect::Desktop330;
  unsigned program_ = 0, skyProgram_ = 0, skyVao_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  int uViewProjection_ = -1, uLight_ = -1, uCamera_ = -1, uFogColor_ = -1, uFogRange_ = -1,
      uSkyLight_ = -1, uGroundLight_ = -1;
  int pattern_ = -1;  // the track pattern the world shader was built with
  int uSkyInverse_ = -1, uSkyCamera_ = -1, uSkyHorizon_ = -1, uSkyZenith_ = -1, uSkyBelow_ = -1,
      uSkySun_ = -1;
  // Each mesh kind in its full cut, then in its low cut.
  std::array<MeshData, 2 * WorldDrawList::kMeshCount> meshes_{};
  std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;

  int samples_ = 0;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int msaaWidth_ = 0, msaaHeight_ = 0;
  unsigned softFbo_ = 0, softColor_ = 0;
  int softWidth_ = 0, softHeight_ = 0;

  std::vector<Sorted> opaque_, translucent_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  int drawnShapes_ = 0, drawCalls_ = 0;
  long drawnTriangles_ = 0;
};

}  // namespace sr
