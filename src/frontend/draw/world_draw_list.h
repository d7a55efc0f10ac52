// What the host draws of the 3D world after a frame: each shown renderer as a mesh with its world
// matrix, colour, surface style and bounding sphere (limbs posed by their animator), soft shadows
// under the objects that cast them, line renderers and playing particle effects, world text
// labels, and the screen canvases the HUD lays out.
//
// It reads the scene's Drawables, never the whole scene: one record per drawable of the awake
// parts of the scene, whose place (under the HUD, a world canvas, an animator) is worked out when
// that changes and whose shape is remade only when its pose or mesh changed. Meshes and surface
// styles are known by the names' ids. Only an animated figure is walked, to pose its limbs. The
// lists keep their storage from frame to frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/draw/mesh_kind.h"
#include "platform/core/drawables.h"
#include "platform/core/math.h"

namespace sr {

class Animator;
class Canvas;
class GameObject;
struct Material;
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
  // What is known of one slot of the Drawables since its entry last changed.
  struct Record {
    std::uint32_t serial = 0;       // of the entry it was made for (0: none yet)
    std::uint32_t placeSerial = 0;  // of the entry when its place was worked out
    bool hud = false;               // under a screen canvas: the HUD's, not the world's
    bool listed = false;            // a screen canvas of the HUD's own
    bool posed = false;             // an animator on it or above: drawn with its figure
    bool worldCanvas = false;       // under a world canvas
    // Renderers: the pose and mesh name the shape was made from.
    std::uint64_t stamp = 0;
    std::uint32_t meshName = ~0u;
    Mesh mesh = Mesh::Cube;
    Mat4 model{1.0f};
    Vec3 centre{0, 0, 0};
    float radius = 0;
  };
  // The surface styles a material name stands for.
  struct Styles {
    bool known = false;
    Style plain = Style::Plain;
    Style ground = Style::Tiles;
  };

  void Place(const Drawables& drawables, const Drawables::Entry& entry, Record& record) const;
  void AddEntry(const Drawables::Entry& entry, Record& record);
  void AddRecordedRenderer(const Renderer& renderer, Record& record);
  [[nodiscard]] Mesh MeshOf(const Renderer& renderer);
  [[nodiscard]] const Styles& StylesOf(const Material& material);
  [[nodiscard]] static const Material* ShownMaterial(const Renderer& renderer);
  [[nodiscard]] static Color ShownColor(const Renderer& renderer, const Material* material);
  void SortCanvases();
  void Visit(const Transform& t, const Mat4& parent, bool inWorldCanvas, Pose pose);
  [[nodiscard]] Mat4 PosedLocal(const Transform& t, const LimbPose& limb, const Mat4& parent,
                                const Pose& pose) const;
  static void Bounds(Mesh mesh, const Mat4& model, Vec3& centre, float& radius);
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

  const Drawables* source_ = nullptr;  // the records are of this list's slots
  std::vector<Record> records_;
  std::vector<Styles> stylesByName_;     // by material name id
  std::vector<std::int8_t> meshByName_;  // by mesh name id: -1 not seen yet
  std::vector<Canvas*> hud_;             // the HUD's screen canvases in scene order
  std::uint64_t hudVersion_ = ~0ull;     // the Drawables' canvas version hud_ was sorted at
  std::vector<std::pair<std::vector<int>, Canvas*>> order_;  // scratch of the sort
};

}  // namespace sr
