/*
 * Builds the things that end a run on touch: saws, crushers, pits and the breakable barrier. Each
 * kind reads its values through a field table and returns a builder, which makes the visible
 * shapes and puts a trigger and a Hazard on the deadly part. Saws, crushers and barriers keep that
 * part in a child, so what belongs to the track stays still while a blade or head moves; a pit
 * uses the root itself. The Obstacle tag decides whether shots pass: the three hazard shapes carry
 * it, the barrier does not. HazardSweep reports the space the moving part covers.
 */
#include "content/levels/hazard_elements.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/fields/common_ranges.h"
#include "content/prefabs/object_builders.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "scenery/rotation.h"
#include "track/hazard.h"

namespace sr {

namespace {

using Type = Hazard::HazardTypes;

constexpr Color kSawColor{0.82f, 0.84f, 0.9f, 1};
constexpr Color kCrusherColor{0.45f, 0.42f, 0.5f, 1};
constexpr Color kPitColor{0.03f, 0.02f, 0.06f, 1};
constexpr Color kBarrierColor{0.95f, 0.55f, 0.15f, 1};
constexpr Color kToothColor{0.95f, 0.3f, 0.25f, 1};
constexpr Color kHubColor{0.3f, 0.3f, 0.36f, 1};
constexpr Color kSlotColor{0.12f, 0.12f, 0.16f, 1};
constexpr Color kWarningColor{1, 0.82f, 0.1f, 1};
constexpr Color kFrameColor{0.3f, 0.3f, 0.48f, 1};
constexpr Color kBandColor{1, 0.9f, 0.7f, 1};
// The runner's body reaches this high; a saw's trigger covers it wherever the blade does.
constexpr float kRunnerHeight = 2;
// The crusher's beam stands on posts just off the track's edges.
constexpr float kPostX = 5.3f;
// Used for the head's trigger, its shapes and the beam's height, which have to agree with each
// other.
constexpr float kHeadHeight = 1.2f;
constexpr float kBarrierHeight = 2.6f;
constexpr float kBarrierDepth = 0.7f;
constexpr int kTeeth = 8;
constexpr float kSawSpin = 540;  // degrees a second
// A pit's edge gives a little: the runner falls once it is this far over the rim.
constexpr float kPitRimGrace = 0.3f;

// One set of values serves all three shapes, and each builder uses just the ones it needs. A pit,
// for example, ignores the slam values.
struct HazardValues {
  Type shape = Type::Saw;
  float width = 2.5f;
  float depth = 2;
  float sweep = 0;
  float sweepSeconds = 2;
  float slamHeight = 3;
  float slamSeconds = 2;
  float slamDelay = 0;
  Color color{0, 0, 0, 0};  // alpha 0: the shape's own colour
};

// A sweepSeconds of 0 is within the field's range and is refused only when there is a sweep to
// time. An empty result means no problem.
std::string SweepProblem(const HazardValues& v) {
  if (v.sweep > 0 && v.shape == Type::Pit) return "a pit does not move; leave sweep at 0";
  if (v.sweep > 0 && !(v.sweepSeconds > 0)) return "a sweep needs a sweepSeconds above 0";
  return {};
}

// Slam values on a saw or pit are not judged, since those shapes don't use them. The negated
// comparisons also refuse a NaN.
std::string SlamProblem(const HazardValues& v) {
  if (v.shape != Type::Crusher) return {};
  if (!(v.slamSeconds > 0)) return "a crusher needs a slamSeconds above 0";
  // Raised, the head must clear the runner, or it could never be passed.
  if (!(v.slamHeight >= kRunnerHeight))
    return "a crusher's head must rise at least 2 to clear the runner";
  return {};
}

// The ranges bound each value alone; SweepProblem and SlamProblem cover the combinations. Shape is
// required, so the Saw in HazardValues is only a starting value.
const FieldTable<HazardValues> kHazardFields{
    "Hazard",
    "Something the runner must not touch: touching it loses the level. A saw stands in a slot "
    "across the track, a crusher's head slams down from a beam, a pit is a hole in the floor. "
    "Shots pass through all three. A run lost to one names it by shape and place, as "
    "\"Saw@z120\".",
    {Field("shape", &HazardValues::shape,
           {{"Saw", Type::Saw}, {"Crusher", Type::Crusher}, {"Pit", Type::Pit}},
           "\"Saw\", \"Crusher\" or \"Pit\"")
         .Required(),
     Field("width", &HazardValues::width, {0.5, 10},
           "across the track: the saw's diameter, the crusher head's or the pit's width"),
     Field("depth", &HazardValues::depth, {0.5, 30},
           "along the track: the crusher head's or the pit's length"),
     Field("sweep", &HazardValues::sweep, {0, 10},
           "a saw or crusher slides this far either side of where it stands; 0: it stands")
         .Check(&SweepProblem),
     Field("sweepSeconds", &HazardValues::sweepSeconds, {0, 60}, "seconds of one slide"),
     Field("slamHeight", &HazardValues::slamHeight, {0, 8},
           "how high a crusher's head rises above the floor between slams"),
     Field("slamSeconds", &HazardValues::slamSeconds, {0, 60},
           "seconds of one slam: down, then up again")
         .Check(&SlamProblem),
     Field("slamDelay", &HazardValues::slamDelay, kSecondsRange,
           "seconds the head waits raised before its first slam"),
     Field("color", &HazardValues::color, "colour of the saw, head or hole; none: its own")}};

// An alpha of 0 stands for "no colour given", so a file can't ask for a fully transparent hazard;
// it gets the shape's own colour instead.
Color Pick(Color chosen, Color own) {
  return chosen.a > 0 ? chosen : own;
}

// The trigger and the Hazard go on the same object, so the volume moves along with the part. The
// caller fills in the movement or health afterwards.
Hazard& AddHazard(GameObject& deadly, Type type, Vec3 centre, Vec3 size) {
  AddTrigger(deadly, centre, size);
  Hazard& hazard = deadly.Add<Hazard>();
  hazard.HazardType = type;
  return hazard;
}

// An upright disc facing the runner, spinning in a dark slot that spans its slide.
void BuildSaw(GameObject& root, const HazardValues& v) {
  const float r = v.width / 2;
  // Sets the disc's centre below its radius so that it sinks into the slot: at width 2.5 the
  // radius is 1.25 and the centre 0.75, which puts the top at 2 and the bottom at -0.5.
  const float centreY = r * 0.6f;
  // Covers the full slide plus 0.2 at either end: a radius of 1.25 with a sweep of 2 gives 2 *
  // 3.25 + 0.4 = 6.9.
  AddShape(Child(root, "Slot", {0, 0.02f, 0}), "cube", {2 * (v.sweep + r) + 0.4f, 0.04f, 0.5f},
           kSlotColor);
  for (const float z : {-0.35f, 0.35f})
    AddShape(Child(root, "Warning", {0, 0.025f, z}), "cube",
             {2 * (v.sweep + r) + 0.4f, 0.05f, 0.12f}, kWarningColor);

  GameObject& blade = Child(root, "Blade");
  // The box is a little smaller than the disc, so its empty corners don't kill: at width 2.5 it is
  // 2.125 wide and 0.75 + 1.0625 = 1.8125 high. A blade of width 10 would reach 7.25 and is cut to
  // 2.5, just above the runner.
  const float height = std::min(centreY + r * 0.85f, kRunnerHeight + 0.5f);
  Hazard& hazard = AddHazard(blade, Type::Saw, {0, height / 2, 0}, {v.width * 0.85f, height, 0.5f});
  hazard.sweepX = v.sweep;
  hazard.sweepSeconds = v.sweepSeconds;
  // The spinning part is a child of the blade, so its tilt and turning leave the blade's trigger
  // upright.
  GameObject& spin = Child(blade, "Spin", {0, centreY, 0});
  // A cylinder's axis is y; tilting it by 90 degrees about x points the axis along the track and
  // turns the flat face to the runner.
  spin.transform().localEulerAngles({90, 0, 0});
  spin.Add<Rotation>().speed = kSawSpin;
  AddShape(Child(spin, "Disc"), "cylinder", {v.width, 0.16f, v.width}, Pick(v.color, kSawColor));
  AddShape(Child(spin, "Hub"), "cylinder", {v.width * 0.3f, 0.22f, v.width * 0.3f}, kHubColor);
  for (int i = 0; i < kTeeth; ++i) {
    // Spreads the teeth evenly round the rim, 45 degrees apart for 8. They are laid out in the
    // disc's own x-z plane, which the tilt above has turned upright.
    const float a = 6.2831853f * static_cast<float>(i) / kTeeth;
    GameObject& tooth = Child(spin, "Tooth", {r * std::cos(a), 0, r * std::sin(a)});
    // Turns each cube so that a corner points outwards: the first tooth, at angle 0, is turned by
    // 45 degrees, and the second, at 45 degrees, by 0.
    tooth.transform().localEulerAngles({0, 45 - a * 57.29578f, 0});
    AddShape(tooth, "cube", {r * 0.32f, 0.12f, r * 0.32f}, kToothColor);
  }
}

// A heavy head under a beam across the track; the head rises and slams down on a cycle.
void BuildCrusher(GameObject& root, const HazardValues& v) {
  // Leaves room for the raised head: with slamHeight 3 its top is at 4.2 and the beam's centre at
  // 3 + 1.2 + 1.2 = 5.4.
  const float beamY = v.slamHeight + kHeadHeight + 1.2f;
  AddShape(Child(root, "Beam", {0, beamY, 0}), "roundbox", {2 * kPostX + 0.6f, 0.5f, 0.7f},
           kFrameColor);
  for (const float x : {-kPostX, kPostX})
    AddShape(Child(root, "Post", {x, beamY / 2, 0}), "roundbox", {0.45f, beamY, 0.45f},
             kFrameColor);

  // Built in its lowest position, with the underside at y 0; slamHeight is how far it rises from
  // there. The beam and posts belong to the root and stay put.
  GameObject& head = Child(root, "Head");
  Hazard& hazard =
      AddHazard(head, Type::Crusher, {0, kHeadHeight / 2, 0}, {v.width, kHeadHeight, v.depth});
  hazard.sweepX = v.sweep;
  hazard.sweepSeconds = v.sweepSeconds;
  hazard.slamHeight = v.slamHeight;
  hazard.slamSeconds = v.slamSeconds;
  hazard.slamDelay = v.slamDelay;
  // The block fills y 0.2 to 1.2 and the face below it 0 to 0.2, so together they match the
  // trigger's height.
  AddShape(Child(head, "Block", {0, kHeadHeight / 2 + 0.1f, 0}), "roundbox",
           {v.width, kHeadHeight - 0.2f, v.depth}, Pick(v.color, kCrusherColor));
  AddShape(Child(head, "Face", {0, 0.1f, 0}), "cube", {v.width + 0.1f, 0.2f, v.depth + 0.1f},
           kWarningColor);
  // Spans from the head's top to the beam while the head is down: at beamY 5.4 it is 4.2 long and
  // centred at 3.3. The cylinder's y scale is half its length. As a child of the head, the rod
  // rises with it.
  const float rod = beamY - kHeadHeight;
  AddShape(Child(head, "Rod", {0, kHeadHeight + rod / 2, 0}), "cylinder", {0.35f, rod / 2, 0.35f},
           kHubColor);
  head.Add<BlobShadow>().radius = std::max(v.width, v.depth) * 0.5f;
}

// A dark hole in the floor with a warning rim.
void BuildPit(GameObject& root, const HazardValues& v) {
  // The deadly area is the hole less 0.3 on each side: 2.5 by 2 becomes 1.9 by 1.4. At the
  // smallest size, 0.5, the result would be -0.1, so the floor of 0.1 keeps the box valid.
  const Vec3 inside{std::max(v.width - 2 * kPitRimGrace, 0.1f), 1,
                    std::max(v.depth - 2 * kPitRimGrace, 0.1f)};
  AddHazard(root, Type::Pit, {0, 0.5f, 0}, inside);
  AddShape(Child(root, "Hole", {0, 0.02f, 0}), "cube", {v.width, 0.04f, v.depth},
           Pick(v.color, kPitColor));
  for (const float z : {-v.depth / 2, v.depth / 2})
    AddShape(Child(root, "Rim", {0, 0.04f, z}), "cube", {v.width + 0.3f, 0.08f, 0.18f},
             kWarningColor);
  for (const float x : {-v.width / 2, v.width / 2})
    AddShape(Child(root, "Rim", {x, 0.04f, 0}), "cube", {0.18f, 0.08f, v.depth}, kWarningColor);
}

// The values are read once and copied into the builder, which picks the shape when the level is
// built. The last branch needs no test, because the table accepts only three shapes.
ElementBuilder ParseHazard(const Fields& f) {
  HazardValues v;
  ReadElement(f, kHazardFields, v);
  return [v](GameObject& object) {
    object.tag("Obstacle");  // shots fly through it
    if (v.shape == Type::Saw) {
      BuildSaw(object, v);
    } else if (v.shape == Type::Crusher) {
      BuildCrusher(object, v);
    } else {
      BuildPit(object, v);
    }
    // The deadly part is tagged too: a shot meets its collider, not the root's.
    std::vector<Hazard*> parts;
    // Has to run after the shape is built, since it looks for the Hazards just created.
    object.GetAllInChildren(parts);
    for (Hazard* h : parts) h->gameObject().tag("Obstacle");
  };
}

struct BarrierValues {
  float health = 10;
  float width = 9;
  Color color = kBarrierColor;
};

const FieldTable<BarrierValues> kBarrierFields{
    "Barrier",
    "A block across the track that the shots must wear down before the runner reaches it: "
    "touching it while it stands loses the level (named as \"Barrier@z<z>\").",
    {Field("health", &BarrierValues::health, {1, 1e9}, "damage that breaks it").Required(),
     Field("width", &BarrierValues::width, {0.5, 10}, "across the track"),
     Field("color", &BarrierValues::color, "colour of the block")}};

// Unlike ParseHazard, this leaves the Obstacle tag off; with it, shots would fly through and the
// block could not be worn down.
ElementBuilder ParseBarrier(const Fields& f) {
  BarrierValues v;
  ReadElement(f, kBarrierFields, v);
  return [v](GameObject& object) {
    GameObject& block = Child(object, "Block");
    Hazard& hazard = AddHazard(block, Type::Barrier, {0, kBarrierHeight / 2, 0},
                               {v.width, kBarrierHeight, kBarrierDepth});
    // The starting health comes from the file, where the field is required. The text that shows it
    // is connected below.
    hazard._health = v.health;
    AddShape(Child(block, "Body", {0, kBarrierHeight / 2, 0}), "roundbox",
             {v.width, kBarrierHeight, kBarrierDepth}, v.color);
    // The bands lie at 0.45 from the bottom and the top, heights 0.45 and 2.15, just in front of
    // the body's face at z -0.35. The canvas at -0.45 is further forward, so they don't cover the
    // number.
    for (const float y : {0.45f, kBarrierHeight - 0.45f})
      AddShape(Child(block, "Band", {0, y, -kBarrierDepth / 2 - 0.02f}), "cube",
               {v.width - 0.3f, 0.18f, 0.05f}, kBandColor);
    GameObject& canvas = WorldCanvas(block, "HealthCanvas", {0, kBarrierHeight / 2, -0.45f});
    hazard.HealthText = AddLabel(Child(canvas, "HealthText"), 1.1f);
  };
}

// The room a hazard takes: where its deadly part can be over its whole movement.
std::optional<Aabb> HazardSweep(const GameObject& element, const Aabb& atRest) {
  const Hazard* hazard = element.GetInChildren<Hazard>(true);
  // An element without a Hazard takes no more room than it does at rest.
  if (!hazard) return atRest;
  const Aabb reach = hazard->Reach();
  // The smallest box around both: if the element spans x -1 to 1 at rest and the Hazard reaches
  // from -3 to 3, the result spans -3 to 3. Parts that stand still, such as a crusher's posts,
  // stay included through atRest.
  return Aabb{glm::min(atRest.min, reach.min), glm::max(atRest.max, reach.max)};
}

}  // namespace

using Touch = ElementTraits::Touch;

// Leaves the shot traits unset, since shots pass through these shapes and can't remove them.
const ElementKind kHazardKind{
    kHazardFields, &ParseHazard, {.touch = Touch::Kills, .sweep = &HazardSweep}};
// A barrier stops being in the way once the shots break it, so they must reach it.
const ElementKind kBarrierKind{
    kBarrierFields,
    &ParseBarrier,
    {.touch = Touch::Kills, .shotsBreak = true, .shotsTarget = true, .sweep = &HazardSweep}};

}  // namespace sr
