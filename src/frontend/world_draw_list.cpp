/*
 * Flattens a scene into lists the host can draw. Collect empties the lists and walks from each
 * root; Visit multiplies matrices down the tree and sorts the active behaviours it meets into
 * shapes and labels, setting screen canvases aside. Line segments and burst particles become
 * stretched or shrunken cubes, so they share the shape list with the meshes. Labels and canvases
 * are held as pointers into the scene, so they are good only while those objects live.
 */
#include "frontend/world_draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

// FindMesh casts the index of a name straight to Mesh, so this order must match the order of the
// enumerators.
constexpr std::array<std::string_view, WorldDrawList::kMeshCount> kMeshNames{
    "cube", "sphere", "cylinder", "capsule", "plane", "quad"};

// NaN becomes 0 before the clamp, because it compares false with both limits.
float Channel(float v) {
  return std::isnan(v) ? 0.0f : Clamp01(v);
}
Color Clean(const Color& c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The rightmost matrix acts first: scale, then rotation, then translation.
Mat4 LocalMatrix(const Transform& t) {
  return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Mat4(1.0f), t.localScale());
}

// Directions a burst throws its particles along: spread over the upper half of a sphere.
const std::array<Vec3, WorldDrawList::kParticlesPerEffect>& BurstDirections() {
  static const auto directions = [] {
    std::array<Vec3, WorldDrawList::kParticlesPerEffect> d{};
    // The golden angle in radians, about 137.5 degrees; turning by it each step keeps the
    // directions from lining up.
    const float golden = 2.39996323f;
    for (std::size_t i = 0; i < d.size(); ++i) {
      // With 10 directions y runs from 0.1925 to 0.9575, so none flies flat or straight up.
      const float y = 0.15f + 0.85f * (static_cast<float>(i) + 0.5f) / static_cast<float>(d.size());
      // Gives each direction unit length, so reach alone sets how far a particle goes.
      const float r = std::sqrt(1.0f - y * y);
      const float a = golden * static_cast<float>(i);
      d[i] = {r * std::cos(a), y, r * std::sin(a)};
    }
    return d;
  }();
  return directions;
}

}  // namespace

bool WorldDrawList::FindMesh(std::string_view name, Mesh& mesh) {
  for (std::size_t i = 0; i < kMeshNames.size(); ++i) {
    if (kMeshNames[i] == name) {
      mesh = static_cast<Mesh>(i);
      return true;
    }
  }
  // The mesh is written on failure too, so a caller may draw it without checking the result.
  mesh = Mesh::Cube;
  return false;
}

void WorldDrawList::Collect(Scene& scene) {
  shapes_.clear();
  labels_.clear();
  canvases_.clear();
  for (const Transform* root : scene.roots()) Visit(*root, Mat4(1.0f), false);
}

void WorldDrawList::Visit(const Transform& t, const Mat4& parent, bool inWorldCanvas) {
  const GameObject& object = t.gameObject();
  // An inactive object ends the walk here, which drops its whole subtree.
  if (!object.activeInHierarchy()) return;
  const Mat4 world = parent * LocalMatrix(t);

  bool worldCanvas = inWorldCanvas;
  if (auto* canvas = object.Get<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
    if (canvas->space == Canvas::Space::World) {
      worldCanvas = true;
    } else if (!inWorldCanvas) {
      // Returning before the behaviours and children keeps everything under a screen canvas out of
      // the world lists. One nested in a world canvas is not listed and is walked as world
      // content.
      canvases_.push_back(canvas);
      return;
    }
  }

  for (const auto& owned : object.behaviours()) {
    const Behaviour* b = owned.get();
    if (!b->isActiveAndEnabled()) continue;
    if (const auto* renderer = dynamic_cast<const Renderer*>(b)) {
      Mesh mesh;
      if (!FindMesh(renderer->mesh, mesh)) WarnUnknownMesh(renderer->mesh, object.name());
      const Color color =
          renderer->materials.empty() ? Color{} : Clean(renderer->materials[0].color);
      shapes_.push_back({mesh, world, color});
    } else if (const auto* line = dynamic_cast<const LineRenderer*>(b)) {
      AddLine(*line);
    } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(b)) {
      if (effect->isPlaying()) AddParticles(*effect, world);
    } else if (const auto* text = dynamic_cast<const Text*>(b)) {
      if (!text->text.empty()) {
        // The length of the Y column is the accumulated vertical scale: font size 2 under a scale
        // of 3 gives a height of 6.
        const float height = text->fontSize * glm::length(Vec3(world[1]));
        labels_.push_back({Vec3(world[3]), text, height});
      }
    }
  }
  for (const Transform* child : t.children()) Visit(*child, world, worldCanvas);
}

// Each segment is a box as wide and tall as the line, stretched from one point to the next.
void WorldDrawList::AddLine(const LineRenderer& line) {
  // Points are used as world positions; the object's own matrix is not applied.
  const auto points = line.points();
  const Color color = Clean(line.color);
  const float width = std::max(line.width, 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec3 a = points[i - 1], b = points[i];
    const float length = glm::length(b - a);
    // A segment without length has no direction to look along; the negated test also skips a NaN
    // length.
    if (!(length > 1e-5f)) continue;
    const Mat4 model = glm::translate(Mat4(1.0f), (a + b) * 0.5f) *
                       glm::mat4_cast(LookRotation(b - a)) *
                       glm::scale(Mat4(1.0f), Vec3(width, width, length));
    shapes_.push_back({Mesh::Cube, model, color});
  }
}

// A burst: small cubes fly out from the effect's origin and shrink away over its duration.
void WorldDrawList::AddParticles(const ParticleEffect& effect, const Mat4& world) {
  // An effect without a positive duration counts as finished: its size comes out 0 and nothing is
  // added.
  const float t = effect.duration > 0 ? Clamp01(effect.time() / effect.duration) : 1.0f;
  const float scale = glm::length(Vec3(world[0]));
  // Fast at first, then slowing: halfway through, at scale 1, the cubes are 1.125 out and 0.15
  // wide.
  const float reach = 1.5f * scale * (1.0f - (1.0f - t) * (1.0f - t));
  const float size = 0.3f * scale * (1.0f - t);
  if (!(size > 1e-4f)) return;
  const Vec3 origin(world[3]);
  const Color color = Clean(effect.color);
  for (const Vec3& d : BurstDirections()) {
    const Mat4 model =
        glm::translate(Mat4(1.0f), origin + d * reach) * glm::scale(Mat4(1.0f), Vec3(size));
    shapes_.push_back({Mesh::Cube, model, color});
  }
}

void WorldDrawList::WarnUnknownMesh(std::string_view name, const std::string& owner) {
  // Each unknown name is logged once, for the first owner met; otherwise every walk would repeat
  // it.
  if (std::find(warnedMeshes_.begin(), warnedMeshes_.end(), name) != warnedMeshes_.end()) return;
  warnedMeshes_.emplace_back(name);
  LogWarning("Renderer on '" + owner + "': unknown mesh '" + std::string(name) +
             "' (known: cube, sphere, cylinder, capsule, plane, quad); drawn as a cube");
}

}  // namespace sr
