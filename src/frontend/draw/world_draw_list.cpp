/*
 * Turns the awake drawables of a scene into flat lists of shapes, labels, panels and HUD canvases,
 * emptied and refilled by each Collect. Collect first brings the record of a slot up to date by
 * comparing serial numbers, then sends the entry one of several ways: to the HUD list, to nothing
 * if a screen canvas owns it, to Visit if it is an outermost animated figure, or to AddEntry.
 * Recorded renderers reuse the pose kept in their record, while posed limbs are computed afresh.
 * The lists hold bare pointers into the scene, so they must be read while those objects still
 * live.
 */
#include "frontend/draw/world_draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/draw/mesh_library.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/limb_pose.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

constexpr float kPi = 3.14159265358979f;
// Shadows take the ground to be at y = 0. A disc at exactly that height would flicker against a
// surface lying there, hence the small lift.
constexpr float kShadowY = 0.02f;          // just above the ground
constexpr float kShadowFadeHeight = 2.5f;  // a caster this far from the ground casts none

// NaN is caught first because it fails ordinary comparisons and could slip through a clamp. It
// becomes 0, so a broken channel shows as dark or transparent instead of spreading through later
// blending.
float Channel(float v) {
  return std::isnan(v) ? 0.0f : Clamp01(v);
}
Color Clean(const Color& c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Translation x rotation x scale, written out: the walk composes one for every object of the scene
// each frame, so it avoids general matrix products.
Mat4 Compose(Vec3 p, Quat q, Vec3 s) {
  // `q` must be of unit length, or the rotation part brings in a scale of its own. Storage is by
  // column: elements 0 to 2 are the x axis times s.x, and 12 to 14 the position. With no rotation,
  // scale (2, 1, 1) and position (5, 0, 0), the first column is (2, 0, 0, 0) and the last (5, 0,
  // 0, 1). All sixteen elements are written, so nothing depends on how `m` starts.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 m;
  float* o = glm::value_ptr(m);
  o[0] = (1 - 2 * (y * y + z * z)) * s.x;
  o[1] = 2 * (x * y + w * z) * s.x;
  o[2] = 2 * (x * z - w * y) * s.x;
  o[3] = 0;
  o[4] = 2 * (x * y - w * z) * s.y;
  o[5] = (1 - 2 * (x * x + z * z)) * s.y;
  o[6] = 2 * (y * z + w * x) * s.y;
  o[7] = 0;
  o[8] = 2 * (x * z + w * y) * s.z;
  o[9] = 2 * (y * z - w * x) * s.z;
  o[10] = (1 - 2 * (x * x + y * y)) * s.z;
  o[11] = 0;
  o[12] = p.x;
  o[13] = p.y;
  o[14] = p.z;
  o[15] = 1;
  return m;
}

// a x b for matrices whose last row is (0, 0, 0, 1), as every object's is.
Mat4 Affine(const Mat4& a, const Mat4& b) {
  const float* l = glm::value_ptr(a);
  const float* r = glm::value_ptr(b);
  Mat4 m;
  float* o = glm::value_ptr(m);
  for (int c = 0; c < 4; ++c) {
    const float r0 = r[c * 4], r1 = r[c * 4 + 1], r2 = r[c * 4 + 2];
    // The three axis columns are directions and must not pick up the parent's translation, so
    // their fourth element counts as 0; the position column counts as 1 and is moved by it.
    const float r3 = c == 3 ? 1.0f : 0.0f;
    for (int k = 0; k < 3; ++k)
      o[c * 4 + k] = l[k] * r0 + l[4 + k] * r1 + l[8 + k] * r2 + l[12 + k] * r3;
    o[c * 4 + 3] = r3;
  }
  return m;
}

// Directions a burst throws its particles along: spread over the upper half of a sphere.
const std::array<Vec3, WorldDrawList::kParticlesPerEffect>& BurstDirections() {
  // Built on the first call and shared by later bursts, so a particle's index stands for the same
  // direction in each frame and no state is kept per particle.
  static const auto directions = [] {
    std::array<Vec3, WorldDrawList::kParticlesPerEffect> d{};
    const float golden = 2.39996323f;
    for (std::size_t i = 0; i < d.size(); ++i) {
      // Heights step evenly from 0.2875 to 0.9625 for ten particles, so they all leave upward. The
      // radius below then makes the vector unit length, and turning by the golden angle keeps
      // neighbours from lining up.
      const float y = 0.25f + 0.75f * (static_cast<float>(i) + 0.5f) / static_cast<float>(d.size());
      const float r = std::sqrt(1.0f - y * y);
      const float a = golden * static_cast<float>(i);
      d[i] = {r * std::cos(a), y, r * std::sin(a)};
    }
    return d;
  }();
  return directions;
}

// The hexagon name must match in full while the stripe names match by their beginning:
// "ConveyorLeft" gives stripes, but "HexagonGround2" falls through to tiles. StylesOf keeps the
// answer, so this runs once for a name id.
WorldDrawList::Style GroundStyle(const Material& m) {
  if (m.name == "HexagonGround") return WorldDrawList::Style::Hexagons;
  if (m.name.starts_with("Conveyor") || m.name.starts_with("Platform"))
    return WorldDrawList::Style::Stripes;
  return WorldDrawList::Style::Tiles;
}

// Slots are made with this much room, so that the records of a level's drawables never grow in
// play.
constexpr std::size_t kRecordRoom = 4096;

}  // namespace

bool WorldDrawList::FindMesh(std::string_view name, Mesh& mesh) {
  return FindMeshKind(name, mesh);
}

void WorldDrawList::Collect(Scene& scene) {
  const Drawables& drawables = Drawables::Of(scene.engine());
  // Serials of another list could equal the recorded ones by chance, so the old records cannot be
  // trusted after a switch. Resetting the version also forces the HUD list to be rebuilt, as it
  // holds pointers from the old list.
  if (source_ != &drawables) {
    source_ = &drawables;
    records_.clear();
    hudVersion_ = ~0ull;
  }
  // Records grow but do not shrink, so a slot number indexes them directly. Reserving ahead keeps
  // growth rare: 100 slots make room for 4096, 5000 slots for 10000. It happens before the loop,
  // which holds a reference into this vector.
  if (records_.size() < drawables.slotCount()) {
    if (records_.capacity() < drawables.slotCount())
      records_.reserve(std::max(kRecordRoom, 2 * drawables.slotCount()));
    records_.resize(drawables.slotCount());
  }
  shapes_.clear();
  labels_.clear();
  panels_.clear();
  canvases_.clear();
  // The HUD list is refilled and sorted only when the canvas version has moved; otherwise last
  // frame's order stands. Both the clearing here and the gathering in the loop hang on this one
  // flag, so they cannot disagree.
  const bool newHud = hudVersion_ != drawables.canvasVersion();
  if (newHud) hud_.clear();
  for (const std::uint32_t slot : drawables.awake()) {
    const Drawables::Entry& e = drawables.entry(slot);
    Record& r = records_[slot];
    // A different serial means the slot now belongs to another entry. The fresh record also resets
    // the place serial, stamp and mesh name, so neither the place nor the shape of the former
    // owner is reused.
    if (r.serial != e.serial) r = Record{e.serial};
    if (r.placeSerial != e.placeSerial) {
      Place(drawables, e, r);
      r.placeSerial = e.placeSerial;
    }
    // Tested ahead of the `hud` check below, so that a canvas is handled here whatever lies above
    // it, and is not passed on as something to draw.
    if (e.kind == Drawables::Kind::Canvas) {
      if (r.listed && newHud) hud_.push_back(static_cast<Canvas*>(e.behaviour));
      continue;
    }
    if (r.hud) continue;
    if (e.kind == Drawables::Kind::Animator) {
      // A figure not inside another: its whole tree is drawn here, its limbs posed.
      if (!r.posed) {
        const Transform& t = e.behaviour->transform();
        const Transform* parent = t.parent();
        Visit(t, parent ? parent->localToWorld() : Mat4(1.0f), r.worldCanvas, {});
      }
      continue;
    }
    // Posed entries are skipped because Visit adds them with their figure; adding them here too
    // would draw them twice, the second time in their unposed stance.
    if (!r.posed) AddEntry(e, r);
  }
  if (newHud) {
    SortCanvases();
    hudVersion_ = drawables.canvasVersion();
  }
  canvases_.insert(canvases_.end(), hud_.begin(), hud_.end());
}

// Where an entry stands: the topmost canvas on its chain decides (a screen canvas makes it the
// HUD's; under a world canvas, screen canvases count for nothing), and any animator on the chain
// draws it with its figure. A canvas's own place is that of its object's parent.
void WorldDrawList::Place(const Drawables& drawables, const Drawables::Entry& entry,
                          Record& record) const {
  const Transform& own = entry.behaviour->transform();
  const bool canvas = entry.kind == Drawables::Kind::Canvas;
  const Canvas* top = nullptr;
  bool animator = false;
  // The walk goes on to the root without stopping, so the last canvas found is the topmost. An
  // image under a world canvas that itself sits under a screen canvas ends up as the HUD's; with
  // the two swapped it counts as under a world canvas.
  for (const Transform* t = &own; t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    // An animator's own figure is drawn by its tree; a figure inside another, by the outer one.
    if (drawables.AnimatorOn(o) && (t != &own || entry.kind != Drawables::Kind::Animator))
      animator = true;
    // Skipped after the animator test, so an animator on the canvas's own object still counts.
    // Without the skip a canvas would find itself as `top` and could not be listed.
    if (canvas && t == &own) continue;
    if (const Behaviour* c = drawables.CanvasOn(o)) top = static_cast<const Canvas*>(c);
  }
  record.posed = animator;
  record.hud = top && top->space == Canvas::Space::Screen;
  record.worldCanvas = top && top->space == Canvas::Space::World;
  // A canvas nested in another is not listed, as the outer one decides for what is below it. One
  // inside an animated figure is left out as well.
  record.listed = canvas && !top && !animator &&
                  static_cast<const Canvas*>(entry.behaviour)->space == Canvas::Space::Screen;
}

// The HUD's canvases in scene order: depth first over the roots, children in order.
void WorldDrawList::SortCanvases() {
  // The paths are kept between sorts so that their storage can be reused, which is why each is
  // cleared before it is filled.
  order_.resize(hud_.size());
  for (std::size_t i = 0; i < hud_.size(); ++i) {
    std::vector<int>& path = order_[i].first;
    path.clear();
    // Walking goes from the canvas upward, so indices are put in at the front to make the path
    // read from the root down.
    for (const Transform* t = &hud_[i]->transform(); t; t = t->parent())
      path.insert(path.begin(), t->siblingIndex());
    order_[i].second = hud_[i];
  }
  // Vectors compare element by element and a shorter one sorts before its own extensions. Thus {0,
  // 3} comes before {1}, and {1} before {1, 0}, which is depth-first order with a parent ahead of
  // its children.
  std::sort(order_.begin(), order_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < hud_.size(); ++i) hud_[i] = order_[i].second;
}

void WorldDrawList::AddEntry(const Drawables::Entry& e, Record& r) {
  const Behaviour& b = *e.behaviour;
  // The casts below are unchecked and rest on `kind` agreeing with the behaviour's real type. A
  // new kind needs its case here and, if it can sit inside an animated figure, a matching branch
  // in Visit.
  switch (e.kind) {
    case Drawables::Kind::Renderer:
      AddRecordedRenderer(static_cast<const Renderer&>(b), r);
      break;
    case Drawables::Kind::Shadow: {
      const auto& shadow = static_cast<const BlobShadow&>(b);
      AddShadow(shadow.radius, shadow.darkness, b.transform().localToWorld());
      break;
    }
    case Drawables::Kind::Line:
      AddLine(static_cast<const LineRenderer&>(b));
      break;
    case Drawables::Kind::Particles: {
      const auto& effect = static_cast<const ParticleEffect&>(b);
      if (!effect.isPlaying()) break;
      // Tinted like its renderer's material where it has one (on or off: it only holds it).
      const Renderer* tint = b.gameObject().Get<Renderer>();
      AddParticles(effect,
                   tint && !tint->materials.empty() ? tint->materials[0].color : effect.color,
                   b.transform().localToWorld());
      break;
    }
    case Drawables::Kind::Text: {
      const auto& text = static_cast<const Text&>(b);
      if (text.text.empty()) break;
      // A text never shows above its largest size (limited gates shrink their value so).
      const Mat4 world = b.transform().localToWorld();
      // Column 1 of the matrix is the object's y axis, and its length is the vertical scale. A
      // font size of 5 with a maximum of 3 on an object scaled by 2 gives a label 6 units high.
      const float size = std::min(text.fontSize, text.maxFontSize);
      labels_.push_back({Vec3(world[3]), &text, size * glm::length(Vec3(world[1]))});
      break;
    }
    case Drawables::Kind::Image: {
      const auto& image = static_cast<const Image&>(b);
      // Written as a negated comparison so that a NaN alpha is dropped along with zero and
      // negative ones.
      if (!r.worldCanvas || !(image.color.a > 0)) break;
      const Mat4 world = b.transform().localToWorld();
      panels_.push_back(
          {Vec3(world[3]), &image, {glm::length(Vec3(world[0])), glm::length(Vec3(world[1]))}});
      break;
    }
    // Collect deals with these two before it calls here; they are named so the switch covers them.
    case Drawables::Kind::Canvas:
    case Drawables::Kind::Animator:
      break;
  }
}

WorldDrawList::Mesh WorldDrawList::MeshOf(const Renderer& renderer) {
  const std::uint32_t id = renderer.mesh.id();
  // New places are filled with -1, meaning not looked up yet. The resize must come before the
  // reference below is taken, since it may move the storage.
  if (id >= meshByName_.size()) meshByName_.resize(id + 1, -1);
  std::int8_t& known = meshByName_[id];
  if (known < 0) {
    Mesh mesh;
    // The result is stored even for an unknown name, so the lookup and its warning are not
    // repeated for later renderers with that name id. Mesh kinds must stay within 127 to fit the
    // stored type.
    if (!FindMesh(renderer.mesh.str(), mesh))
      WarnUnknownMesh(renderer.mesh.str(), renderer.gameObject().name());
    known = static_cast<std::int8_t>(mesh);
  }
  return static_cast<Mesh>(known);
}

// The returned reference points into a vector that a later call may enlarge, so callers read it at
// once and do not keep it.
const WorldDrawList::Styles& WorldDrawList::StylesOf(const Material& material) {
  const std::uint32_t id = material.name.id();
  if (id >= stylesByName_.size()) stylesByName_.resize(id + 1);
  Styles& styles = stylesByName_[id];
  if (!styles.known) {
    styles.known = true;
    styles.ground = GroundStyle(material);
    // Applied after the ground style so that it wins: a glowing material on a ground piece glows
    // instead of getting tiles.
    if (material.name.starts_with("Glow")) styles.plain = styles.ground = Style::Glow;
  }
  return styles;
}

// A slot of the shared source takes precedence over the renderer's own first material. A negative
// slot is read as 0, and one past the end falls back to the own material: slot 2 of a source with
// two materials does so. Null means there is neither, and callers then use a plain style, a
// default colour and no offset.
const Material* WorldDrawList::ShownMaterial(const Renderer& renderer) {
  const Material* material = renderer.materials.empty() ? nullptr : &renderer.materials[0];
  if (const Renderer* source = renderer.sharedFrom.get()) {
    const auto slot = static_cast<std::size_t>(std::max(renderer.sharedSlot, 0));
    if (slot < source->materials.size()) material = &source->materials[slot];
  }
  return material;
}

// The material's colour with the host's flash over it.
Color WorldDrawList::ShownColor(const Renderer& renderer, const Material* material) {
  Color color = material ? Clean(material->color) : Color{};
  if (renderer.highlight > 0) {
    // Each channel moves toward white by the fraction k: 0.2 at k = 0.5 becomes 0.6. Alpha is left
    // alone, so a flash does not change whether the shape counts as opaque.
    const float k = Clamp01(renderer.highlight);
    color = {color.r + (1 - color.r) * k, color.g + (1 - color.g) * k,
             color.b + (1 - color.b) * k, color.a};
  }
  return color;
}

// The shape's pose and bounds are remade only when its world pose or its mesh changed; colour,
// style and texture offset are read as they are now.
void WorldDrawList::AddRecordedRenderer(const Renderer& renderer, Record& r) {
  const Transform& t = renderer.transform();
  const std::uint64_t stamp = t.worldStamp();
  // The mesh name is compared as well as the stamp because a mesh swapped on an object that stands
  // still changes the bounds without changing the pose. A new record's name id of all ones makes
  // the first pass fill it in.
  if (stamp != r.stamp || renderer.mesh.id() != r.meshName) {
    r.stamp = stamp;
    r.meshName = renderer.mesh.id();
    r.mesh = MeshOf(renderer);
    r.model = t.localToWorld();
    Bounds(r.mesh, r.model, r.centre, r.radius);
  }
  const Material* material = ShownMaterial(renderer);
  Style style = Style::Plain;
  if (material) {
    const Styles& styles = StylesOf(*material);
    style = renderer.ground ? styles.ground : styles.plain;
  }
  shapes_.push_back({r.mesh, r.model, ShownColor(renderer, material), style,
                     material ? material->mainTextureOffset : Vec2(0, 0), r.centre, r.radius,
                     &renderer, renderer.ground});
}

// Behaviours are told apart by their exact type: one type check per behaviour instead of a chain
// of failing casts.
void WorldDrawList::Visit(const Transform& t, const Mat4& parent, bool inWorldCanvas, Pose pose) {
  const GameObject& object = t.gameObject();
  // Returning here also leaves out everything below the object.
  if (!object.activeInHierarchy()) return;

  const LimbPose* limb = nullptr;
  const Animator* animator = nullptr;
  const Canvas* canvas = nullptr;
  // A first pass, because the limb pose and canvas must be known before the second can place
  // anything. Exact type matching means a class derived from one of these is passed over;
  // SkinnedRenderer is therefore named separately below.
  for (const auto& owned : object.behaviours()) {
    const Behaviour* b = owned.get();
    const std::type_info& type = typeid(*b);
    if (type == typeid(Animator))
      animator = static_cast<const Animator*>(b);
    else if (type == typeid(LimbPose))
      limb = static_cast<const LimbPose*>(b);
    else if (type == typeid(Canvas))
      canvas = static_cast<const Canvas*>(b);
  }
  if (limb && !limb->isActiveAndEnabled()) limb = nullptr;
  const Mat4 world =
      Affine(parent, limb && pose.animator
                         ? PosedLocal(t, *limb, parent, pose)
                         : Compose(t.localPosition(), t.localRotation(), t.localScale()));
  // Set after the world matrix is made, so a limb on the animator's own object follows the
  // animator above it. `pose` is passed by value: the change reaches this object's children but
  // not its siblings. Element 14 is the world z position, which drives the stride.
  if (animator && animator->isActiveAndEnabled()) pose = {animator, glm::value_ptr(world)[14]};

  bool worldCanvas = inWorldCanvas;
  if (canvas && canvas->isActiveAndEnabled()) {
    if (canvas->space == Canvas::Space::World) {
      worldCanvas = true;
    } else if (!inWorldCanvas) {
      // Leaves before the second pass, so neither the drawables on this object nor those below it
      // enter the world lists. Under a world canvas a screen canvas has no such effect.
      return;  // the HUD's
    }
  }

  for (const auto& owned : object.behaviours()) {
    const Behaviour* b = owned.get();
    const std::type_info& type = typeid(*b);
    if (type == typeid(Renderer) || type == typeid(SkinnedRenderer)) {
      if (b->isActiveAndEnabled()) AddRenderer(*static_cast<const Renderer*>(b), world);
    } else if (type == typeid(Text)) {
      const auto* text = static_cast<const Text*>(b);
      if (!text->text.empty() && b->isActiveAndEnabled()) {
        const float size = std::min(text->fontSize, text->maxFontSize);
        const float height = size * glm::length(Vec3(world[1]));
        labels_.push_back({Vec3(world[3]), text, height});
      }
    } else if (type == typeid(Image)) {
      const auto* image = static_cast<const Image*>(b);
      if (worldCanvas && image->color.a > 0 && b->isActiveAndEnabled())
        panels_.push_back(
            {Vec3(world[3]), image, {glm::length(Vec3(world[0])), glm::length(Vec3(world[1]))}});
    } else if (type == typeid(ParticleEffect)) {
      const auto* effect = static_cast<const ParticleEffect*>(b);
      if (effect->isPlaying() && b->isActiveAndEnabled()) {
        const Renderer* tint = object.Get<Renderer>();
        AddParticles(*effect,
                     tint && !tint->materials.empty() ? tint->materials[0].color : effect->color,
                     world);
      }
    } else if (type == typeid(LineRenderer)) {
      if (b->isActiveAndEnabled()) AddLine(*static_cast<const LineRenderer*>(b));
    } else if (type == typeid(BlobShadow)) {
      const auto* shadow = static_cast<const BlobShadow*>(b);
      if (b->isActiveAndEnabled()) AddShadow(shadow->radius, shadow->darkness, world);
    }
  }
  // Children receive the posed matrix, so a hand follows the turn of its arm.
  for (const Transform* child : t.children()) Visit(*child, world, worldCanvas, pose);
}

// The limb's own pose, then the swing, bob, aim and spin its animator calls for.
Mat4 WorldDrawList::PosedLocal(const Transform& t, const LimbPose& limb, const Mat4& parent,
                               const Pose& pose) const {
  const Animator& animator = *pose.animator;
  Vec3 position = t.localPosition();
  Quat rotation = t.localRotation();

  // An empty name means the limb swings without condition.
  const bool moving = limb.whileBool.empty() || animator.GetBool(limb.whileBool);
  float aimWeight = 0;
  if (limb.aimGoal >= 0 && limb.aimGoal <= 3) {
    const auto goal = static_cast<IKGoal>(limb.aimGoal);
    aimWeight = animator.IKPositionWeight(goal);
    if (aimWeight > 0) {
      // Turn the limb's rest direction (local -y) toward the goal, in the parent's space.
      const Vec3 pivot = Vec3(parent * Vec4(position, 1));
      const Vec3 toGoal = animator.IKPosition(goal) - pivot;
      const glm::mat3 parentAxes(parent);
      // A goal sitting on the pivot gives no direction to normalise, and a parent flattened to
      // zero scale has no inverse. In both cases the limb keeps its rotation.
      if (glm::length(toGoal) > 1e-4f && std::fabs(glm::determinant(parentAxes)) > 1e-12f) {
        const Vec3 want = glm::normalize(glm::inverse(parentAxes) * toGoal);
        const Vec3 rest = glm::normalize(rotation * Vec3(0, -1, 0));
        const Quat turn = FromToRotation(rest, want);
        // The turn is multiplied on the left because it is measured in the parent's axes; the
        // swing and spin below go on the right, in the limb's own. A weight of 0.5 on a 90 degree
        // turn gives 45.
        rotation = glm::slerp(kIdentity, turn, aimWeight) * rotation;
      }
    }
  }
  if (moving && limb.stride > 0) {
    // The cycle follows distance travelled along z, not time, so limbs halt when the figure does.
    // With stride 2 and phase 0, z = 0.5 is a quarter cycle and the swing is at its fullest; a
    // phase of 0.5 puts a limb opposite.
    const float cycle = 2 * kPi * (pose.runZ / limb.stride + limb.phase);
    const float s = std::sin(cycle);
    // The swing fades as the aim takes hold, reaching none at full weight. The axis length is
    // tested first because a zero axis cannot be normalised.
    if (limb.swing != 0 && glm::length(limb.axis) > 0)
      rotation = rotation * glm::angleAxis(glm::radians(limb.swing * s * (1 - aimWeight)),
                                           glm::normalize(limb.axis));
    // The absolute value lifts the limb twice in a stride, once for each direction of the swing.
    position.y += limb.bob * std::fabs(s);
  }
  if (!limb.spinState.empty() && animator.IsInState(limb.spinState)) {
    // Capped at 1 so that the spin makes one full turn and then rests where it began, even if the
    // state lasts longer.
    const float turn = static_cast<float>(std::min(animator.normalizedTime(), 1.0));
    rotation = rotation * glm::angleAxis(2 * kPi * turn, Vec3(0, 1, 0));
  }
  return Compose(position, rotation, t.localScale());
}

void WorldDrawList::Bounds(Mesh mesh, const Mat4& model, Vec3& centre, float& radius) {
  const MeshBounds b = BoundsOf(mesh);
  // The sphere is centred on the moved middle of the mesh's box and reaches its corners when the
  // axes are at right angles. For half sizes of 0.5 and scale (2, 1, 1) the extent is (1, 0.5,
  // 0.5) and the radius about 1.22.
  const Vec3 half = (b.max - b.min) * 0.5f;
  centre = Vec3(model * Vec4((b.max + b.min) * 0.5f, 1));
  const Vec3 extent{glm::length(Vec3(model[0])) * half.x, glm::length(Vec3(model[1])) * half.y,
                    glm::length(Vec3(model[2])) * half.z};
  radius = glm::length(extent);
}

void WorldDrawList::AddShape(Mesh mesh, const Mat4& model, Color color, Style style, Vec2 offset,
                             const Renderer* renderer, bool ground) {
  Vec3 centre;
  float radius;
  Bounds(mesh, model, centre, radius);
  shapes_.push_back({mesh, model, color, style, offset, centre, radius, renderer, ground});
}

// A posed limb's renderer, made anew each frame.
void WorldDrawList::AddRenderer(const Renderer& renderer, const Mat4& world) {
  const Material* material = ShownMaterial(renderer);
  Style style = Style::Plain;
  if (material) {
    const Styles& styles = StylesOf(*material);
    style = renderer.ground ? styles.ground : styles.plain;
  }
  AddShape(MeshOf(renderer), world, ShownColor(renderer, material), style,
           material ? material->mainTextureOffset : Vec2(0, 0), &renderer, renderer.ground);
}

// A dark disc on the ground under the caster, smaller and fainter the further it is from it.
void WorldDrawList::AddShadow(float radius, float darkness, const Mat4& world) {
  const Vec3 at(world[3]);
  // A caster of radius 0.5 and darkness 0.6 at height 1.25, unscaled, has fade 0.5, so its disc is
  // 0.8 across with opacity 0.3. Distance below the ground counts like distance above.
  const float fade = Clamp01(1 - std::fabs(at.y) / kShadowFadeHeight);
  const float size = 2 * radius * glm::length(Vec3(world[0])) * (0.6f + 0.4f * fade);
  const float alpha = Clamp01(darkness) * fade;
  if (!(alpha > 0.01f) || !(size > 1e-3f)) return;
  // The caster's rotation is left out so the disc stays flat however the object tumbles.
  const Mat4 model =
      glm::translate(Mat4(1.0f), {at.x, kShadowY, at.z}) * glm::scale(Mat4(1.0f), {size, 1, size});
  AddShape(Mesh::Blob, model, {0, 0, 0, alpha}, Style::Shadow, {0, 0}, nullptr, false);
}

// Each segment is a box as wide and tall as the line, stretched from one point to the next.
void WorldDrawList::AddLine(const LineRenderer& line) {
  const auto points = line.points();
  const Color color = Clean(line.color);
  const float width = std::max(line.width, 0.0f);
  // Starting at the second point means an empty line or a single point draws nothing.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec3 a = points[i - 1], b = points[i];
    const float length = glm::length(b - a);
    // Repeated points are skipped because they give no direction to turn the box along.
    if (!(length > 1e-5f)) continue;
    // The box's z axis runs along the segment. From (0, 0, 0) to (0, 0, 4) with width 0.1 it is
    // centred at z = 2 and scaled (0.1, 0.1, 4).
    const Mat4 model = Compose((a + b) * 0.5f, LookRotation(b - a), Vec3(width, width, length));
    AddShape(Mesh::Cube, model, color, Style::Plain, {0, 0}, nullptr, false);
  }
}

// A burst: sparkles fly out from the effect's origin on arcs, tumbling and shrinking away over
// its duration; every other one is a paler tint of the effect's colour.
void WorldDrawList::AddParticles(const ParticleEffect& effect, Color tint, const Mat4& world) {
  // An effect without a positive duration counts as finished: its size comes out as 0 and the
  // check below drops it.
  const float t = effect.duration > 0 ? Clamp01(effect.time() / effect.duration) : 1.0f;
  const float scale = glm::length(Vec3(world[0]));
  // The outward flight starts fast and slows while the fall gathers speed. Halfway, at scale 1,
  // particles are 1.35 out, 0.3 down and 0.24 in size.
  const float reach = 1.8f * scale * (1.0f - (1.0f - t) * (1.0f - t));
  const float drop = 1.2f * scale * t * t;
  const float size = 0.32f * scale * (1.0f - t * t);
  if (!(size > 1e-4f)) return;
  const Vec3 origin(world[3]);
  const Color color = Clean(tint);
  const Color pale{0.5f + 0.5f * color.r, 0.5f + 0.5f * color.g, 0.5f + 0.5f * color.b, color.a};
  const auto& directions = BurstDirections();
  for (std::size_t i = 0; i < directions.size(); ++i) {
    const Vec3& d = directions[i];
    // One and a half turns over the effect's life, each particle starting at its own angle. The
    // axis below cannot be zero, as the directions have a y of at least 0.2875.
    const float spin = 2 * kPi * (t * 1.5f + static_cast<float>(i) * 0.17f);
    const float grow = i % 3 == 0 ? 1.3f : 0.8f;
    const Mat4 model =
        Compose(origin + d * reach - Vec3(0, drop, 0),
                glm::angleAxis(spin, glm::normalize(d + Vec3(0.3f, 0, 0))), Vec3(size * grow));
    AddShape(Mesh::Gem, model, i % 2 ? pale : color, Style::Glow, {0, 0}, nullptr, false);
  }
}

void WorldDrawList::WarnUnknownMesh(std::string_view name, const std::string& owner) {
  // Compared by text and kept as copies, so the caller's view need not outlive the call. Only the
  // first owner of a bad name is reported.
  if (std::find(warnedMeshes_.begin(), warnedMeshes_.end(), name) != warnedMeshes_.end()) return;
  warnedMeshes_.emplace_back(name);
  std::string known;
  for (int i = 0; i < kMeshCount; ++i)
    known += (i ? ", " : "") + std::string(MeshKindName(static_cast<Mesh>(i)));
  LogWarning("Renderer on '" + owner + "': unknown mesh '" + std::string(name) +
             "' (known: " + known + "); drawn as a cube");
}

}  // namespace sr
