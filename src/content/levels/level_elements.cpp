/*
 * Turns the elements authored in a level file into the steps that later build their objects. A
 * parser reads its fields into a plain struct and returns a closure holding its own copy of the
 * values, so building no longer needs the file. The floor and the tag triggers are small; most of
 * the code builds gate groups, where each gate gets its trigger, doorway, labels and optional
 * lock, limit and fashion displays before the gates are told about each other. One table of kinds,
 * which also takes in those defined in other files, serves every lookup by name.
 */
#include "content/levels/level_elements.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/fields/common_ranges.h"
#include "content/levels/fashion_elements.h"
#include "content/levels/hazard_elements.h"
#include "content/levels/level_end_elements.h"
#include "content/prefabs/object_builders.h"
#include "content/levels/obstacle_elements.h"
#include "content/levels/phase_elements.h"
#include "content/levels/scenery_elements.h"
#include "content/levels/spool_elements.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/gate_behaviour.h"
#include "track/gate_look.h"
#include "track/obstacle_movement.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

struct FloorValues {
  Color color{0.93f, 0.92f, 0.98f, 1};
};

// The first string is more than a title: ElementKind::name() returns the table's name, so "Floor"
// is the text a level file must give as its kind.
const FieldTable<FloorValues> kFloorFields{
    "Floor",
    "A piece of plain track: a flat box, sized by its scale, that the runner runs on.",
    {Field("color", &FloorValues::color, "colour of the floor")}};

ElementBuilder ParseFloor(const Fields& f) {
  FloorValues v;
  ReadElement(f, kFloorFields, v);
  // Only the colour is captured, and by value, because v is gone by the time the builder runs. The
  // floor's size is not handled here: it comes from the scale in the placement fields.
  return [color = v.color](GameObject& object) {
    auto& renderer = object.Add<Renderer>();
    renderer.material().color = color;
    renderer.ground = true;
  };
}

// Lets a kind without fields of its own go through ReadElement like the others, so any key beyond
// the placement fields is still reported as unknown.
struct NoFields {};

// A trigger volume with a tag the runner reacts to ("Finish", "End").
template <const char* Tag>
const FieldTable<NoFields> kTagFields{
    Tag,
    Tag == std::string_view("End")
        ? "The end trigger: the runner stops and the level is won a second later."
        : "The finish trigger: the run moves on to the level-end road.",
    {}};

// One parser serves both triggers. Tag is a compile-time constant, so the builder captures
// nothing, and the same text names the field table and tags the object.
template <const char* Tag>
ElementBuilder ParseTagTrigger(const Fields& f) {
  NoFields none;
  ReadElement(f, kTagFields<Tag>, none);
  return [](GameObject& object) {
    object.tag(Tag);
    object.Add<BoxCollider>().isTrigger = true;
  };
}

// One gate of a group, as authored: its behaviour's values, where it stands in the group, its
// doorway's colours and its movement.
struct PlacedGate : GateBehaviourValues {
  float x = 0;
  float width = 4.5f;
  // The door and limit bar materials' colours: [negative, zero or above], as the label's.
  std::vector<Color> materialColors{{1.0f, 0.5f, 0.1f, 0.5f}, {0.2f, 0.55f, 1, 0.5f}};
  std::vector<Color> limitColors{{0.85f, 0.38f, 0.05f, 1}, {0.15f, 0.42f, 0.9f, 1}};
  // Moves the gate while idle or once shot.
  bool moves = false;
  ObstacleMovementValues movement;
};

// Objects are centred on their position, so the pieces of a gate that stand on the floor are
// placed at half this height: a centre at 1.5 makes a panel reach from 0 to 3.
constexpr float kGateHeight = 3;
constexpr float kGateDepth = 0.5f;
constexpr int kFashionMarkers = 3;
constexpr Color kLockedColor{0.4f, 0.4f, 0.5f, 0.6f};
constexpr Color kGateTopColor{1, 1, 1, 1};
constexpr Color kGateRimColor{1, 1, 1, 0.45f};
// Gate values and limits are points or damage; their labels saturate at the int range.
constexpr FieldRange kGatePoints{-1e10, 1e10};
// [negative, zero or above]
constexpr FieldCount kColorPair{2, 2};
constexpr auto kGateTypeNames = ids::GateTypeNames();

// Which keys are written decides what a gate is: limit, lock and fashion each mark their own flag,
// and movement marks moves. The flags are independent, so one gate may be locked and limited at
// once, and BuildGate tests each separately.
const FieldTable<PlacedGate> kGateFields{
    "Stat gate",
    "One gate of a group: shots raise its value, and the runner takes it as a fire-rate, damage "
    "or range bonus.",
    {Field("x", &PlacedGate::x, kPlaceRange, "sideways position in the group"),
     Field("width", &PlacedGate::width, {0.1, 100}, "width of the gate"),
     Field("type", &PlacedGate::_gateType, kGateTypeNames, "the stat it raises").Required(),
     Field("value", &PlacedGate::_gateValue, kGatePoints,
           "starting value; a fire-rate or range gate shows it as the per cent of the base stat "
           "it gives"),
     Field("limit", &PlacedGate::LimitValue, kGatePoints,
           "the most the value may reach; a limited gate")
         .Marks(&PlacedGate::isLimitedGate),
     Field("lock", &PlacedGate::_lockedGateValue, kGatePoints,
           "damage that unlocks it; a locked gate")
         .Marks(&PlacedGate::isLockedGate)
         .Check([](const GateBehaviourValues& g) -> std::string {
           // A lock of 0 or less would open at set-up yet keep showing its bar.
           return g.isLockedGate && !(g._lockedGateValue > 0) ? "a locked gate needs a lock above 0"
                                                              : "";
         }),
     Field("fashion", &PlacedGate::_fashionGateValue, {0, 1000},
           "fashion level it asks for; a fashion gate")
         .Marks(&PlacedGate::isFasionGate),
     Field("colors", &PlacedGate::GateColors, kColorPair,
           "label colours: [negative, zero or above]"),
     Field("materialColors", &PlacedGate::materialColors, kColorPair,
           "door colours: [negative, zero or above]"),
     Field("limitColors", &PlacedGate::limitColors, kColorPair,
           "limit bar colours: [negative, zero or above]"),
     Field("movement", &PlacedGate::movement, MovementFields(),
           "how the gate moves while idle or once shot; none: it stands")
         .Marks(&PlacedGate::moves)}};

// The scale goes on the object itself, so anything placed under a box would be stretched with it;
// the gate's pieces are therefore siblings under unscaled parents. The renderer is returned for
// callers that change more, as the top bar does with its mesh.
Renderer& AddBox(GameObject& object, Vec3 scale, Material material) {
  object.transform().localScale(scale);
  Renderer& renderer = object.Add<Renderer>();
  renderer.material() = std::move(material);
  return renderer;
}

// One gate: a trigger the runner and the shots meet, the doorway pieces and its world labels.
// Every display starts hidden; the gate shows the ones its kind needs when it sets itself up.
GateBehaviour& BuildGate(GameObject& group, const PlacedGate& g) {
  // The gate's root stays unscaled and carries the trigger, the behaviours and every display. Only
  // x comes from the author; the group's own placement supplies the rest.
  GameObject& root = Child(group, "StatGate", {g.x, 0, 0});
  AddTrigger(root, {0, kGateHeight / 2, 0}, {g.width, kGateHeight, kGateDepth});
  GateBehaviour& gate = root.Add<GateBehaviour>(g);
  const ids::GateKind& kind = ids::GateKindOf(gate._gateType);
  gate.GateValueUnit = kind.unit;
  // Index 0 is the negative look and index 1 the look for zero or above, in both material lists.
  // Reading both entries is in range because kColorPair makes the field table accept exactly two
  // colours, and the defaults also have two.
  gate.GateMaterials = {Named("GateNegative", g.materialColors[0]),
                        Named("GatePositive", g.materialColors[1])};
  gate.LimitedMaterials = {Named("LimitNegative", g.limitColors[0]),
                           Named("LimitPositive", g.limitColors[1])};
  gate.LockedGateMaterial = Named("GateLocked", kLockedColor);
  gate.LockedLimitedGateMaterial = Named("LimitLocked", kLockedColor);
  // On the gate's own object, where a shot's hit starts the hit movement.
  if (g.moves) root.Add<ObstacleMovement>(g.movement);

  // A translucent panel in the gate's colour, a white bar along its top and lighter rims at its
  // sides; the runner runs through it.
  const Vec3 panel{g.width, kGateHeight, 0.1f};
  // The holder panel has the same size and centre as the door, but hangs from the root and not
  // from the Gate visual, so each can be shown or hidden without the other.
  GameObject& holder = Child(root, "GateHolder", {0, kGateHeight / 2, 0});
  AddBox(holder, panel, Named("GateHolder", kLockedColor));
  gate.GateHolder = holder;
  GameObject& visual = Child(root, "Gate", {0, 0, 0}, false);
  gate.Gate = visual;
  GameObject& door = Child(visual, "GateObject", {0, kGateHeight / 2, 0});
  // The door starts with the material for zero or above.
  AddBox(door, panel, gate.GateMaterials[1]);
  gate.GateObject = door;
  // Centred 0.1 above the panel and 0.22 high, the bar spans 2.99 to 3.21, so it overlaps the
  // panel's top edge slightly and leaves no slit.
  AddBox(Child(visual, "Top", {0, kGateHeight + 0.1f, 0}), {g.width + 0.1f, 0.22f, 0.3f},
         Named("GateTop", kGateTopColor))
      .mesh = "roundbox";
  // Each rim is centred on an edge of the panel: a gate 4.5 wide has them at -2.25 and 2.25,
  // reaching 0.06 beyond the panel on either side.
  for (const float x : {-g.width / 2, g.width / 2})
    AddBox(Child(visual, "Rim", {x, kGateHeight / 2, 0}), {0.12f, kGateHeight, 0.16f},
           Named("GateRim", kGateRimColor));

  // The stat's icon and name over its value, whose plate takes the sign's colour.
  const Vec3 labelAt{0, kGateHeight * 0.5f, -0.2f};
  GameObject& canvas = WorldCanvas(root, "GateCanvas", labelAt, false);
  gate.GateCanvas = canvas;
  GameObject& plate = Child(canvas, "GateBG", {0, -0.3f, 0});
  // The plate follows the gate's width up to a cap: a gate 3 wide gets 1.8, while the default 4.5
  // would give 2.7 and is held at 2.6.
  plate.transform().localScale({std::min(g.width * 0.6f, 2.6f), 1.0f, 1});
  gate.GateBG = AddImage(plate, "GateBG");
  AddLabel(Child(canvas, "GateIcon", {0, 1.1f, 0}), 0.6f).text = kind.icon;
  gate.GateTitleText = AddLabel(Child(canvas, "GateTitleText", {0, 0.5f, 0}), 0.46f);
  gate.GateValueText = AddLabel(Child(canvas, "GateValueText", {0, -0.3f, 0}), 1);
  GateLook& look = root.Add<GateLook>();
  look.gate = gate;
  // The sign's centre lies 0.05 inside the plate's left edge. The caps match, 1.3 being half of
  // 2.6: the default gate puts the sign at -1.25 and a gate 3 wide at -0.85. Change one cap and
  // the other must follow. It hangs from the canvas, so the plate's scale does not stretch it.
  look.sign = AddLabel(Child(canvas, "GateSign", {-std::min(g.width * 0.3f, 1.3f) + 0.05f, -0.3f, 0}),
                       0.5f);
  if (g.moves) {
    // A gate that moves says so with arrows at its sides.
    for (const float side : {-1.0f, 1.0f})
      AddLabel(Child(canvas, "MovesSign", {side * (g.width * 0.5f - 0.35f), 1.1f, 0}), 0.5f).text =
          side < 0 ? icons::kArrowLeft : icons::kArrowRight;
  }

  // The bar is a child of the Gate visual and disappears with it, while its text has a canvas of
  // its own under the root that must be shown separately. With its centre at 3.3 and a height of
  // 0.6, the bar stands exactly on the panel, from 3.0 to 3.6.
  if (gate.isLimitedGate) {
    const float top = kGateHeight + 0.3f;
    GameObject& bar = Child(visual, "LimitedObject", {0, top, 0});
    AddBox(bar, {g.width, 0.6f, 0.15f}, gate.LimitedMaterials[1]);
    gate.LimitedObject = bar;
    GameObject& limitHolder = WorldCanvas(root, "LimitHolder", {0, top, -0.2f}, false);
    gate.LimitHolder = limitHolder;
    // Hidden in its own right, so showing LimitHolder alone brings up only the "PER HIT" label.
    gate.LimitText = AddLabel(Child(limitHolder, "LimitText", {-0.55f, 0, 0}, false), 0.5f);
    AddLabel(Child(limitHolder, "PerHit", {0.75f, 0, 0}), 0.36f).text = "PER HIT";
  }

  // The lock's canvas takes the same spot as the stat's canvas and the fashion canvas, so these
  // displays would cover each other if shown together.
  if (gate.isLockedGate) {
    GameObject& lockCanvas = WorldCanvas(root, "LockedGateCanvas", labelAt, false);
    gate.LockedGateCanvas = lockCanvas;
    AddLabel(Child(lockCanvas, "LockIcon", {0, 0.5f, 0}), 0.9f).text = icons::kLock;
    GameObject& lockBack = Child(lockCanvas, "LockedGateBack", {0, -0.4f, 0});
    lockBack.transform().localScale({2.2f, 0.32f, 1});
    AddImage(lockBack, "FillbarFrame", {0.1f, 0.1f, 0.2f, 0.6f});
    // Same place and size as the back, so the frame shows through where the bar has emptied.
    GameObject& lockBar = Child(lockCanvas, "LockedGateSlider", {0, -0.4f, 0});
    lockBar.transform().localScale({2.2f, 0.32f, 1});
    gate.LockedGateSlider = AddImage(lockBar, "LockBar", {1, 0.8f, 0.25f, 1});
    // The hits the lock still needs, counting down as the bar empties.
    look.lockCount = AddLabel(Child(lockCanvas, "LockHits", {0, -0.95f, 0}), 0.5f);
  }

  if (gate.isFasionGate) {
    GameObject& fashionCanvas = WorldCanvas(root, "FashionGateCanvas", labelAt, false);
    gate.fashionGateCanvas = fashionCanvas;
    AddLabel(Child(fashionCanvas, "FashionTitle", {0, 1.2f, 0}), 0.42f).text =
        std::string(icons::kStar) + " STYLE";
    gate.fashionGateText = AddLabel(Child(fashionCanvas, "FashionGateText", {0, 0.5f, 0}), 0.8f);
    look.fashionMet = AddLabel(Child(fashionCanvas, "FashionMet", {0, -0.95f, 0}), 0.45f);
    GameObject& scores = Child(fashionCanvas, "FashionScores", {0, -0.4f, 0});
    gate.fashionScores = scores.transform();
    for (int i = 0; i < kFashionMarkers; ++i) {
      // Centres the row whatever the number of markers: three give x of -0.5, 0 and 0.5.
      GameObject& marker =
          Child(scores, "Score", {(i - (kFashionMarkers - 1) / 2.0f) * 0.5f, 0, 0});
      marker.transform().localScale({0.4f, 0.4f, 1});
      AddImage(Child(marker, "Frame"), "ScoreFrame", {0.1f, 0.1f, 0.2f, 0.6f});
      Image& fill = AddImage(Child(marker, "Fill"), "ScoreFill");
      // GateLook is given the fill of the first marker only; the gate itself reaches the markers
      // through the parent's transform.
      if (i == 0) look.marker = fill;
    }
  }
  return gate;
}

struct GateGroupValues {
  std::vector<PlacedGate> gates;
};

const FieldTable<GateGroupValues> kGateGroupFields{
    "GateGroup",
    "Gates standing side by side: passing any one of them sinks the whole group.",
    {Field("gates", &GateGroupValues::gates, {1, 8}, kGateFields, "the gates").Required()}};

// The builder keeps the parsed gates and only reads them, so it can run more than once.
ElementBuilder ParseGateGroup(const Fields& f) {
  GateGroupValues v;
  ReadElement(f, kGateGroupFields, v);
  return [gates = std::move(v.gates)](GameObject& object) {
    // Linking needs a second pass, since a gate can only be given neighbours that already exist.
    // Each gate then lists all the others but never itself: three gates hold two neighbours each,
    // and a lone gate holds none.
    std::vector<GateBehaviour*> built;
    built.reserve(gates.size());
    for (const PlacedGate& g : gates) built.push_back(&BuildGate(object, g));
    for (GateBehaviour* gate : built)
      for (GateBehaviour* other : built)
        if (other != gate) gate->NeighbourGates.emplace_back(other);
  };
}

// Named arrays are needed because a string literal cannot be a template argument. They serve as
// the tag of the trigger and as the name of the kind.
constexpr char kFinish[] = "Finish";
constexpr char kEnd[] = "End";

// ReadElement passes this table along with a kind's own, so these keys are not reported as unknown
// there.
const FieldTable<ElementPlacement> kPlacementFields{
    "Element placement",
    "The fields every element has.",
    {Field(kKindField, &ElementPlacement::kind, "the element's kind, one of those below")
         .Required(),
     Field("position", &ElementPlacement::position, kPlaceRange, "position under the level root"),
     Field("rotation", &ElementPlacement::rotation, kAngleRange, "euler angles in degrees"),
     Field("scale", &ElementPlacement::scale, kScaleRange, "scale")}};

using Place = ElementTraits::Place;

// The floor builds no collider, so its extent has to be taken from its placement box.
const ElementKind kFloorKind{kFloorFields,
                             &ParseFloor,
                             {.place = Place::Ground, .extent = ElementTraits::Extent::Placement}};
// A line across the track the runner runs through; at most one of each per level.
const ElementKind kFinishKind{
    kTagFields<kFinish>, &ParseTagTrigger<kFinish>, {.runnerTakes = true, .perLevel = {0, 1}}};
const ElementKind kEndKind{
    kTagFields<kEnd>, &ParseTagTrigger<kEnd>, {.runnerTakes = true, .perLevel = {0, 1}}};
// With partsApart, each gate's own trigger is checked, not one box around the whole group.
const ElementKind kGateGroupKind{kGateGroupFields,
                                 &ParseGateGroup,
                                 {.runnerTakes = true, .shotsTarget = true, .partsApart = true}};

// A kind must be listed here to be found at all. The table holds addresses, which are constants
// even for kinds defined in other files, so it does not depend on the order in which those are
// initialised.
constexpr const ElementKind* kKinds[] = {
    &kFloorKind,      &kFinishKind,       &kEndKind,      &kGateGroupKind,  &kObstacleKind,
    &kObstacleRLKind, &kPlatformKind,     &kTrapKind,     &kHazardKind,     &kBarrierKind,
    &kSpoolStackKind, &kSpoolGateKind,
    &kDressStandKind, &kPhaseStationKind, &kLevelEndKind, &kSpinnerKind,    &kShineGroundKind,
};

}  // namespace

std::span<const ElementKind* const> ElementKinds() {
  return kKinds;
}

// The match is exact, including case, and the first hit wins, so two kinds must not share a name.
const ElementKind* ElementKindNamed(std::string_view kind) {
  for (const ElementKind* k : kKinds)
    if (k->name() == kind) return k;
  return nullptr;
}

ElementParser FindElementKind(std::string_view kind) {
  const ElementKind* k = ElementKindNamed(kind);
  return k ? k->parse : nullptr;
}

// The order of the tests matters. An equal pair goes first, so {1, 1} reads "exactly one"; a
// minimum of 0 goes before the open maximum, so {0, 2000} reads "any number" and not "at least 0".
// Others: {0, 1} is "at most one", {2, 2000} is "at least 2" and {2, 5} is "2 to 5".
std::string PerLevelText(const FieldCount& c) {
  auto number = [](std::size_t n) { return n == 1 ? std::string("one") : std::to_string(n); };
  if (c.min == c.max) return "exactly " + number(c.min);
  if (c.min == 0) return c.max >= kMostElements ? "any number" : "at most " + number(c.max);
  if (c.max >= kMostElements) return "at least " + number(c.min);
  return number(c.min) + " to " + number(c.max);
}

const FieldTable<ElementPlacement>& PlacementFields() {
  return kPlacementFields;
}

}  // namespace sr
