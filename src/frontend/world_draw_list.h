// What the host draws of the 3D world after a frame, read from the scene in one walk: each shown
// renderer as a mesh with its world matrix, colour, surface style and bounding sphere (limbs
// posed by their animator), soft shadows under the objects that cast them, line renderers and
// playing particle effects, world text labels, and the screen canvases the HUD lays out. The
// lists keep their storage from frame to frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/mesh_kind.h"
#include "platform/core/math.h"

namespace sr {

class Animator;
class Canvas;
class Image;
class LimbPose;
class LineRenderer;
class ParticleEffect;
class Renderer;
class Scene;
class Text;
class Transform;

class WorldDrawList {
 public:
  using Mesh = MeshKind;
  static constexpr int kMeshCount = kMeshKindCount;

  // How a surface is shaded beyond its colour and light.
  enum class Style : int {
    Plain,
    Tiles,     // ground: soft square tiles
    Stripes,   // belts and moving floors: stripes scrolling with the texture offset
    Hexagons,  // shining ground: a hexagon pattern scrolling with the texture offset
    Shadow,    // a shadow blob: black, its opacity from the mesh's shade
    Glow,      // lit from inside (coins, sparkles): little shading
  };

  struct Shape {
    Mesh mesh;
    Mat4 model;
    Color color;
    Style style = Style::Plain;
    Vec2 offset{0, 0};     // texture offset of the material (scrolling patterns)
    Vec3 centre{0, 0, 0};  // bounding sphere in world space
    float radius = 0;
    const Renderer* renderer = nullptr;  // null for lines, particles and shadows
    bool ground = false;                 // a track or ground piece

    [[nodiscard]] bool opaque() const { return color.a >= 0.999f; }
  };
  struct Label {
    Vec3 position;
    const Text* text;
    float worldHeight;  // the text's size in world units
  };
  // An image on a world canvas (a bar over a stack, a lock on a gate): a picture facing the view,
  // one world unit square times its object's scale.
  struct Panel {
    Vec3 position;
    const Image* image;
    Vec2 worldSize;
  };

  static constexpr int kParticlesPerEffect = 10;

  void Collect(Scene& scene);

  [[nodiscard]] const std::vector<Shape>& shapes() const { return shapes_; }
  [[nodiscard]] const std::vector<Label>& labels() const { return labels_; }
  [[nodiscard]] const std::vector<Panel>& panels() const { return panels_; }
  // Active screen-space canvases, in scene order; what is under them is the HUD's, not the world's.
  [[nodiscard]] const std::vector<Canvas*>& screenCanvases() const { return canvases_; }

  // The mesh a renderer's mesh name stands for; false (and a cube) for a name it does not know.
  static bool FindMesh(std::string_view name, Mesh& mesh);

 private:
  struct Pose {
    const Animator* animator = nullptr;  // the nearest one above
    float runZ = 0;                      // world z of the animator's object
  };

  void Visit(const Transform& t, const Mat4& parent, bool inWorldCanvas, Pose pose);
  [[nodiscard]] Mat4 PosedLocal(const Transform& t, const LimbPose& limb, const Mat4& parent,
                                const Pose& pose) const;
  void AddShape(Mesh mesh, const Mat4& model, Color color, Style style, Vec2 offset,
                const Renderer* renderer, bool ground);
  void AddRenderer(const Renderer& renderer, const Mat4& world);
  void AddShadow(float radius, float darkness, const Mat4& world);
  void AddLine(const LineRenderer& line);
  void AddParticles(const ParticleEffect& effect, Color tint, const Mat4& world);
  void WarnUnknownMesh(std::string_view name, const std::string& owner);

  std::vector<Shape> shapes_;
  std::vector<Label> labels_;
  std::vector<Panel> panels_;
  std::vector<Canvas*> canvases_;
  std::vector<std::string> warnedMeshes_;
};

}  // namespace sr
