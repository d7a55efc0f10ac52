// The OpenGL side of the hosts: uploads the mesh library, and draws a frame of the world from a
// camera into a viewport: a sky, then every shape inside the view and the fog, in one instanced
// draw per mesh for the opaque ones and back to front for the translucent ones, with 4x
// multisampling where the GL is a real GPU (a software rasteriser draws without). Needs a current
// context; works on OpenGL 3.3 core and OpenGL ES 3.0 (WebGL2).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frontend/camera_view.h"
#include "frontend/shader_source.h"
#include "frontend/world_draw_list.h"

namespace sr {

class GlRenderer {
 public:
  // A rectangle of the framebuffer in pixels, origin at the bottom left.
  struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // The look of the air: the fog fades into the horizon colour.
  static constexpr Color kHorizon{0.72f, 0.88f, 1.0f, 1};
  static constexpr Color kZenith{0.33f, 0.6f, 0.96f, 1};
  static constexpr Color kBelow{0.52f, 0.78f, 0.97f, 1};
  static constexpr float kFogStart = 70, kFogEnd = 260;

  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and uploads the meshes; false with the reason in `error`.
  bool Init(GlslDialect dialect, std::string& error);
  // Draws the world into `viewport` of the window's framebuffer, leaving the rest as it was.
  // Without a camera only the sky colour shows.
  void Draw(const WorldDrawList& world, const CameraView* view, Viewport viewport);
  // The picture in the back buffer as RGB rows, top row first.
  void ReadPixels(int width, int height, std::vector<unsigned char>& rgb) const;

  [[nodiscard]] bool multisampled() const { return samples_ > 0; }
  // Shapes sent to the GPU and draw calls made by the last Draw.
  [[nodiscard]] int drawnShapes() const { return drawnShapes_; }
  [[nodiscard]] int drawCalls() const { return drawCalls_; }

 private:
  struct MeshBuffers {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct Instance {
    float model[16];
    float color[4];
    float params[4];
  };
  struct Sorted {
    float key;  // mesh for opaque shapes, depth for translucent ones
    int shape;
  };

  void Cull(const WorldDrawList& world, const CameraView& view);
  void AppendInstances(const WorldDrawList& world, const std::vector<Sorted>& order);
  void UseMultisampleTarget(Viewport viewport);

  GlslDialect dialect_ = GlslDialect::Desktop330;
  unsigned program_ = 0, skyProgram_ = 0, skyVao_ = 0, instanceVbo_ = 0;
  int uViewProjection_ = -1, uLight_ = -1, uCamera_ = -1, uFogColor_ = -1, uFogRange_ = -1,
      uSkyLight_ = -1, uGroundLight_ = -1;
  int uSkyInverse_ = -1, uSkyCamera_ = -1, uSkyHorizon_ = -1, uSkyZenith_ = -1, uSkyBelow_ = -1,
      uSkyLight2_ = -1;
  std::array<MeshBuffers, WorldDrawList::kMeshCount> meshes_{};
  std::size_t instanceCapacity_ = 0;

  int samples_ = 0;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int msaaWidth_ = 0, msaaHeight_ = 0;

  std::vector<Sorted> opaque_, translucent_;
  std::vector<Instance> instances_;
  int drawnShapes_ = 0, drawCalls_ = 0;
};

}  // namespace sr
