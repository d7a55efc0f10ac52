/*
 * Defines the placeable hazards and floor pieces: a block, a side-to-side slider, a platform and a
 * phased trap. A field table reads the JSON into a values struct, a Parse function returns a
 * builder holding a copy of those values, and the builder later adds the components to the placed
 * object. The three obstacle kinds go through MakeObstacle for collider, touch count and plain
 * block, and the Dress functions then add the shapes that are seen. The ElementKind constants at
 * the end tie table, parser and traits together.
 */
#include "content/levels/obstacle_elements.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/fields/common_ranges.h"
#include "content/prefabs/object_builders.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/renderer.h"
#include "scenery/rotation.h"
#include "track/obstacle_movement.h"
#include "track/obstacle_rl.h"
#include "track/obstacles.h"
#include "track/phase.h"
#include "track/platforms.h"
#include "track/traps.h"

namespace sr {

namespace {

constexpr Color kObstacleColor{0.95f, 0.35f, 0.3f, 1};
constexpr Color kTrapColor{0.55f, 0.55f, 0.7f, 1};
constexpr Color kBfColor{0.35f, 0.65f, 1.0f, 1};
constexpr Color kLrColor{1.0f, 0.76f, 0.25f, 1};
// Runner-high trigger over a floor piece, in the piece's local units (its y scale stays 1).
constexpr float kPlatformTriggerHeight = 3;
constexpr float kBeltThickness = 0.05f;

// A health below 1 never equals the touch count, so such an obstacle would never sink.
std::string HealthProblem(const ObstaclesValues& h) {
  // Health 0 passes while destroyOnHit is off; with it on, 1 is the least accepted. An empty
  // string means no problem.
  return h.DestroyOnHit && h.ObstacleHealth < 1
             ? "an obstacle that breaks needs a health of 1 or more"
             : "";
}

const FieldTable<ObstaclesValues> kHealthFields{
    "Health",
    "How an obstacle counts touches.",
    {Field("destroyOnHit", &ObstaclesValues::DestroyOnHit, "whether touches break it"),
     Field("health", &ObstaclesValues::ObstacleHealth, {0, 1000}, "touches it takes to break")
         .Check(&HealthProblem)}};

// A touchable block: tagged for the shots to pass, a trigger for the runner, a box to draw.
Obstacles& MakeObstacle(GameObject& object, const ObstaclesValues& h, Color color,
                        std::string mesh = "roundbox") {
  object.tag("Obstacle");
  object.Add<BoxCollider>().isTrigger = true;
  Renderer& renderer = object.Add<Renderer>();
  renderer.mesh = std::move(mesh);
  renderer.material().color = color;
  object.Add<BlobShadow>().radius = 0.7f;
  return object.Add<Obstacles>(h);
}

constexpr Color kStripeColor{0.97f, 0.97f, 1, 1};
constexpr Color kPostColor{0.3f, 0.32f, 0.42f, 1};
constexpr float kRollerSpin = 240;  // degrees a second
constexpr float kSawSpin = 540;

// The shape drawn in place of a block, in the block's own unit box: what it does shows in it.
// The block's collider and rules stay as they are.
void HideBlock(GameObject& object) {
  if (Renderer* block = object.Get<Renderer>()) block->enabled(false);
}

// A barrier bar on two posts, striped like a road block: it stops you.
void DressAsBar(GameObject& object, Color color) {
  HideBlock(object);
  // Offsets are shares of the block's size, since the children take on its scale: on a block 4
  // wide the posts stand 0.42 * 4 = 1.68 from the centre.
  for (const float x : {-0.42f, 0.42f}) {
    AddShape(Child(object, "Post", {x, -0.1f, 0}), "cylinder", {0.12f, 0.4f, 0.3f}, kPostColor);
    AddShape(Child(object, "Foot", {x, -0.47f, 0}), "roundbox", {0.3f, 0.06f, 0.8f}, kPostColor);
  }
  constexpr int kStripes = 5;
  for (int i = 0; i < kStripes; ++i) {
    // Centres fall at -0.4, -0.2, 0, 0.2 and 0.4, and a stripe is 0.2 wide, so the five cover the
    // unit width without gaps. With an odd number both ends carry `color`.
    const float x = -0.5f + (static_cast<float>(i) + 0.5f) / kStripes;
    AddShape(Child(object, "Stripe", {x, 0.25f, 0}), "roundbox", {1.0f / kStripes, 0.34f, 0.5f},
             i % 2 == 0 ? color : kStripeColor);
  }
}

// A striped roller lying across its path, rolling as it goes: it sweeps you aside.
void DressAsRoller(GameObject& object, Color color) {
  HideBlock(object);
  // Tilt and spin go on a child, so dressing the trap leaves its own angles and its collider as
  // placed. The turn of 90 degrees lays the cylinder's upright axis along x.
  GameObject& roller = Child(object, "Roller");
  roller.transform().localEulerAngles({0, 0, 90});
  roller.Add<Rotation>().speed = kRollerSpin;
  AddShape(Child(roller, "Drum"), "cylinder", {0.9f, 0.5f, 0.9f}, color);
  for (const float y : {-0.3f, 0.0f, 0.3f})
    AddShape(Child(roller, "Band", {0, y, 0}), "ring", {0.97f, 0.25f, 0.97f}, kStripeColor);
}

// A disc with teeth, spinning: it cuts.
void DressAsSaw(GameObject& object) {
  // The disc itself spins and keeps its renderer on, unlike the bar and the roller; the teeth are
  // its children and turn with it.
  object.Add<Rotation>().speed = kSawSpin;
  constexpr int kTeeth = 10;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kTeeth;
    GameObject& tooth = Child(object, "Tooth", {0.5f * std::cos(a), 0, 0.5f * std::sin(a)});
    // Turning by -a lines the cube up with its spoke, and the 45 more puts a corner outward. Tooth
    // 1 has a = 36 degrees and so a yaw of 9.
    tooth.transform().localEulerAngles({0, 45 - a * 57.29578f, 0});
    AddShape(tooth, "cube", {0.16f, 1.0f, 0.16f}, kStripeColor);
  }
}

const FieldTable<ObstacleMovementValues> kMovementFields{
    "Obstacle movement",
    "An obstacle's idle movement and the movement a touch starts.",
    {Field("hasIdleMovement", &ObstacleMovementValues::hasIdleMovement,
           "whether it moves to and fro at rest"),
     Field("target", &ObstacleMovementValues::target, kPlaceRange,
           "the offset of the idle movement"),
     Field("targetTime", &ObstacleMovementValues::targetTime, kSecondsRange,
           "seconds of one idle stroke")
         .Check([](const ObstacleMovementValues& m) -> std::string {
           // The negated comparison also refuses a NaN, which `targetTime <= 0` would let pass.
           return m.hasIdleMovement && !(m.targetTime > 0)
                      ? "an idle movement needs a targetTime above 0"
                      : "";
         }),
     Field("hasHitMovement", &ObstacleMovementValues::hasHitMovement,
           "whether a touch sends it moving"),
     Field("movementTimeX", &ObstacleMovementValues::movementTimeX, kSecondsRange,
           "seconds of the sideways part of a hit movement")
         .Check([](const ObstacleMovementValues& m) -> std::string {
           // A hit movement straight along the track, with movementDir.x at 0, needs no sideways
           // time. The test reads movementDir, listed further down, so it depends on running after
           // the whole table is read.
           return m.hasHitMovement && m.movementDir.x != 0 && !(m.movementTimeX > 0)
                      ? "a sideways hit movement needs a movementTimeX above 0"
                      : "";
         }),
     Field("movementSpeedZ", &ObstacleMovementValues::movementSpeedZ, {-1e4, 1e4},
           "speed along the track after a touch"),
     Field("movementDir", &ObstacleMovementValues::movementDir, kPlaceRange,
           "direction and distance of the hit movement"),
     Field("stopAllMovementOnDistanceComplete",
           &ObstacleMovementValues::stopAllMovementOnDistanceComplete,
           "whether it stops once the hit movement's distance is done"),
     Field("isTaked", &ObstacleMovementValues::isTaked, "whether it is carried away at first")}};

struct Shape {
  const char* name;
  const char* mesh;
  Vec3 at;
  Vec3 scale;
  Vec3 euler;
};

// Wall, spike and saw, in that order: a wide block, a thin post, an upright disc. The slide puts
// the chosen one at height 0, so the element stands at its shapes' centre height.
constexpr Shape kShapes[] = {
    {"WallObs", "roundbox", {0, 0, 0}, {3, 2, 0.5f}, {0, 0, 0}},
    {"SpikeObs", "capsule", {0, 0, 0}, {0.6f, 2, 0.6f}, {0, 0, 0}},
    {"SawObs", "cylinder", {0, 0, 0}, {2, 0.2f, 2}, {0, 0, 90}},
};

struct ObstacleValues {
  Color color = kObstacleColor;
  ObstaclesValues health;
  bool moves = false;
  ObstacleMovementValues movement;
};

const FieldTable<ObstacleValues> kObstacleFields{
    "Obstacle",
    "A block, sized by its scale, that knocks the runner back.",
    {Field("color", &ObstacleValues::color, "colour of the block"),
     Include(&ObstacleValues::health, kHealthFields),
     Field("movement", &ObstacleValues::movement, kMovementFields, "how it moves; none: it stands")
         .Marks(&ObstacleValues::moves)}};

ElementBuilder ParseObstacle(const Fields& f) {
  ObstacleValues v;
  ReadElement(f, kObstacleFields, v);
  // The captured copy lets the builder run after `f` and `v` are gone, and more than once.
  return [v](GameObject& object) {
    MakeObstacle(object, v.health, v.color);
    // Has to follow MakeObstacle, which adds the renderer this switches off; in the other order
    // the plain block would show along with the bar.
    DressAsBar(object, v.color);
    if (v.moves) object.Add<ObstacleMovement>(v.movement);
  };
}

struct SliderValues {
  std::string shape;
  Color color = kObstacleColor;
  ObstaclesValues health;
};

const FieldTable<SliderValues> kSliderFields{
    "ObstacleRL",
    "An obstacle that slides from side to side: a wall, a spike or a saw.",
    {Field("shape", &SliderValues::shape, "\"Wall\", \"Spike\" or \"Saw\"")
         .Required()
         .Check([](const SliderValues& v) -> std::string {
           // The match is exact, so "wall" is refused. An empty text gets no message from this
           // check; a missing field is left to Required.
           return v.shape.empty() || v.shape == "Wall" || v.shape == "Spike" || v.shape == "Saw"
                      ? ""
                      : "expected \"Wall\", \"Spike\" or \"Saw\"";
         }),
     Field("color", &SliderValues::color, "colour of the shapes"),
     Include(&SliderValues::health, kHealthFields)}};

// A shape shows when its flag is set; the selected one slides to either side of its place.
std::optional<Aabb> SlideSweep(const GameObject& shape, const Aabb& atRest) {
  // Three outcomes: no value for a shape that is not shown, the box at rest for one that does not
  // slide, and a widened box for the selected one.
  const Transform* parent = shape.transform().parent();
  const ObstacleRL* slider = parent ? parent->gameObject().Get<ObstacleRL>() : nullptr;
  if (!slider) return atRest;
  const GameObject* own = &shape;
  const bool shown = (own == slider->WallObs.get() && slider->Wall) ||
                     (own == slider->SpikeObs.get() && slider->Spike) ||
                     (own == slider->SawObs.get() && slider->Saw);
  if (!shown) return std::nullopt;
  // Wall goes before Spike and Spike before Saw if several flags are set; ParseObstacleRL sets at
  // most one.
  const GameObject* selected = slider->Wall    ? slider->WallObs.get()
                               : slider->Spike ? slider->SpikeObs.get()
                                               : slider->SawObs.get();
  if (own != selected) return atRest;
  // The reach is kSideX in the slider's local units, so a slider scaled by 2 in x gets twice the
  // reach, along its own right axis.
  const Vec3 side = parent->right() * (ObstacleRL::kSideX * parent->lossyScale().x);
  Aabb swept = atRest;
  // Shifting both corners both ways works whichever sign `side` has. A box from -1 to 1 with a
  // side of 3, or -3, sweeps -4 to 4.
  for (const Vec3 at :
       {atRest.min + side, atRest.max + side, atRest.min - side, atRest.max - side}) {
    swept.min = glm::min(swept.min, at);
    swept.max = glm::max(swept.max, at);
  }
  return swept;
}

ElementBuilder ParseObstacleRL(const Fields& f) {
  SliderValues v;
  ReadElement(f, kSliderFields, v);
  return [shape = v.shape, color = v.color, health = v.health](GameObject& object) {
    auto& slider = object.Add<ObstacleRL>();
    slider.Wall = shape == "Wall";
    slider.Spike = shape == "Spike";
    slider.Saw = shape == "Saw";
    // The same order as kShapes, so index i pairs a slot with its shape and 2 is the saw.
    Ref<GameObject>* slots[] = {&slider.WallObs, &slider.SpikeObs, &slider.SawObs};
    for (int i = 0; i < 3; ++i) {
      const Shape& s = kShapes[i];
      GameObject& child = Child(object, s.name, s.at);
      child.transform().localScale(s.scale);
      child.transform().localEulerAngles(s.euler);
      // The three shapes are made whichever is chosen, and a shape has its own collider and touch
      // count; the flags above tell which one shows.
      MakeObstacle(child, health, color, s.mesh);
      if (i == 2) DressAsSaw(child);
      *slots[i] = child;
    }
  };
}

// The component's own values plus two colours, so that one table fills both; ParsePlatform turns
// the colours into materials.
struct PlatformValues : PlatformsValues {
  Color bfColor = kBfColor;
  Color lrColor = kLrColor;
};

const FieldTable<PlatformValues> kPlatformFields{
    "Platform",
    "A moving floor piece, sized by its scale, that slows, speeds or pushes the runner.",
    {Field("type", &PlatformValues::PlatformType,
           {{"backward", Platforms::PlatformTypes::backward},
            {"forward", Platforms::PlatformTypes::forward},
            {"left", Platforms::PlatformTypes::left},
            {"right", Platforms::PlatformTypes::right}},
           "which way it moves the runner")
         .Required(),
     // The runner divides by the factor on a backward piece.
     Field("speedFactor", &PlatformValues::speedFactor, {1, 3}, "how strongly"),
     Field("bfColor", &PlatformValues::bfColor, "colour of a backward or forward piece"),
     Field("lrColor", &PlatformValues::lrColor, "colour of a left or right piece")}};

ElementBuilder ParsePlatform(const Fields& f) {
  PlatformValues v;
  ReadElement(f, kPlatformFields, v);
  return [v](GameObject& object) {
    object.tag("Platform");
    // Raised by half its height, so the trigger spans 0 to 3 above the piece and not -1.5 to 1.5;
    // the belt below is lifted by half its thickness for the same reason.
    AddTrigger(object, {0, kPlatformTriggerHeight / 2, 0}, {1, kPlatformTriggerHeight, 1});
    GameObject& belt = Child(object, "Belt", {0, kBeltThickness / 2, 0});
    belt.transform().localScale({1, kBeltThickness, 1});
    belt.Add<Renderer>().ground = true;
    auto& platform = object.Add<Platforms>(v);
    platform.BfMaterial = Named("PlatformBF", v.bfColor);
    platform.LRMaterial = Named("PlatformLR", v.lrColor);
  };
}

const FieldTable<Phase> kPhaseFields{
    "Trap phase",
    "One step of a trap's cycle.",
    {Field("mode", &Phase::mode,
           {{"rotate", Phase::mode::rotate},
            {"move", Phase::mode::move},
            {"explode", Phase::mode::explode}},
           "what the step does")
         .Required(),
     Field("vector", &Phase::vector, kPlaceRange,
           "euler angles to add (rotate) or world offset (move)"),
     Field("time", &Phase::time, kSecondsRange, "seconds the step takes"),
     Field("ease", &Phase::easeType, "the step's ease"),
     Field("delay", &Phase::delay, kSecondsRange, "seconds before the step")}};

// Touches do not break a trap unless the file asks for it; with destroyOnHit alone, it takes 3.
struct TrapValues : TrapsValues {
  Color color = kTrapColor;
  ObstaclesValues health{false, 3};
};

const FieldTable<TrapValues> kTrapFields{
    "Trap",
    "A hazard, sized by its scale, that cycles through its phases.",
    {Field("color", &TrapValues::color, "colour of the trap"),
     Include(&TrapValues::health, kHealthFields),
     Field("startDelay", &TrapValues::startDelay, kSecondsRange, "seconds before the first phase"),
     Field("phases", &TrapValues::Phases, {0, 32}, kPhaseFields, "the cycle")}};

ElementBuilder ParseTrap(const Fields& f) {
  TrapValues v;
  ReadElement(f, kTrapFields, v);
  return [v](GameObject& object) {
    MakeObstacle(object, v.health, v.color);
    // Follows MakeObstacle for the renderer's sake, as the bar does in ParseObstacle.
    DressAsRoller(object, v.color);
    object.Add<Traps>(v);
  };
}

}  // namespace

// Opens the file-local table to other files. Code there must not use it while globals are still
// being initialized, as the table may not be built yet.
const FieldTable<ObstacleMovementValues>& MovementFields() {
  return kMovementFields;
}

using Touch = ElementTraits::Touch;

const ElementKind kObstacleKind{kObstacleFields, &ParseObstacle, {.touch = Touch::KnocksBack}};
// The shapes are separate children and the sideways travel is not in their boxes at rest, so
// SlideSweep supplies it.
const ElementKind kObstacleRLKind{
    kSliderFields,
    &ParseObstacleRL,
    {.touch = Touch::KnocksBack, .partsApart = true, .sweep = &SlideSweep}};
const ElementKind kPlatformKind{
    kPlatformFields, &ParsePlatform, {.place = ElementTraits::Place::Ground}};
const ElementKind kTrapKind{kTrapFields, &ParseTrap, {.touch = Touch::KnocksBack}};

}  // namespace sr
