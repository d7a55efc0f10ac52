// What the host draws of the 3D world after a frame, read from the scene in one walk: each shown
// renderer as a primitive with its world matrix and colour, line renderers and playing particle
// effects as small boxes, world text labels, and the screen canvases the HUD lays out. The lists
// keep their storage from frame to frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sr {

class Canvas;
class LineRenderer;
class ParticleEffect;
class Scene;
class Text;
class Transform;

class WorldDrawList {
 public:
  enum class Mesh : int { Cube, Sphere, Cylinder, Capsule, Plane, Quad };
  static constexpr int kMeshCount = 6;

  struct Shape {
    Mesh mesh;
    Mat4 model;
    Color color;
  };
  struct Label {
    Vec3 position;
    const Text* text;
    float worldHeight;  // the text's size in world units
  };

  static constexpr int kParticlesPerEffect = 10;

  void Collect(Scene& scene);

  [[nodiscard]] const std::vector<Shape>& shapes() const { return shapes_; }
  [[nodiscard]] const std::vector<Label>& labels() const { return labels_; }
  // Active screen-space canvases, in scene order; what is under them is the HUD's, not the world's.
  [[nodiscard]] const std::vector<Canvas*>& screenCanvases() const { return canvases_; }

  // The primitive a renderer's mesh name stands for; false (and a cube) for a name it does not
  // know.
  static bool FindMesh(std::string_view name, Mesh& mesh);

 private:
  void Visit(const Transform& t, const Mat4& parent, bool inWorldCanvas);
  void AddLine(const LineRenderer& line);
  void AddParticles(const ParticleEffect& effect, const Mat4& world);
  void WarnUnknownMesh(std::string_view name, const std::string& owner);

  std::vector<Shape> shapes_;
  std::vector<Label> labels_;
  std::vector<Canvas*> canvases_;
  std::vector<std::string> warnedMeshes_;
};

}  // namespace sr
