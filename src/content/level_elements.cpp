/*
 * Turns the JSON of level elements into builders for scene objects. FindElementKind looks up a
 * parser by kind name; the parser reads and checks the fields straight away, recording problems,
 * and returns an ElementBuilder that later adds components to the object it is given. Floors, tag
 * triggers and gate groups are handled here, while the other kinds in the table come from the
 * included element headers. The builders made here capture copies of the values and not the
 * Fields, so they do not depend on the JSON still being there.
 */
#include "content/level_elements.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/fashion_elements.h"
#include "content/level_end_elements.h"
#include "content/obstacle_elements.h"
#include "content/phase_elements.h"
#include "content/scenery_elements.h"
#include "content/spool_elements.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/gate_behaviour.h"

namespace sr {

namespace {

// A piece of plain track: a flat box the runner runs on.
ElementBuilder ParseFloor(const Fields& f) {
  // The placement keys are not read here; they are listed so that they are not reported as
  // unknown.
  f.RejectUnknown({"kind", "position", "rotation", "scale", "color"});
  Color color{0.93f, 0.92f, 0.98f, 1};
  f.Read("color", color);
  return [color](GameObject& object) {
    auto& renderer = object.Add<Renderer>();
    renderer.material().color = color;
    renderer.ground = true;
  };
}

// A trigger volume with a tag the runner reacts to ("Finish", "End").
template <const char* Tag>
ElementBuilder ParseTagTrigger(const Fields& f) {
  f.RejectUnknown({"kind", "position", "rotation", "scale"});
  return [](GameObject& object) {
    object.tag(Tag);
    object.Add<BoxCollider>().isTrigger = true;
  };
}

// One gate of a group, as authored.
struct PlacedGate {
  // Sideways offset within the group, as the gate becomes a child of the group's object.
  float x = 0;
  float width = 4.5f;
  GateBehaviour::GateTypes type = GateBehaviour::GateTypes::FireRate;
  float value = 0;
  // Kept apart from the number, so that an authored limit of 0 is still a limit.
  bool limited = false;
  float limit = 0;
  bool locked = false;
  float lock = 0;
  bool fashion = false;
  float fashionLevel = 0;
  // [negative, zero or above]
  std::vector<Color> colors{{0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.7f, 0.3f, 1}};
  // Same order as `colors`: BuildGate takes index 0 for the negative material and index 1 for the
  // positive one.
  std::vector<Color> materialColors{{0.95f, 0.25f, 0.25f, 0.55f}, {0.25f, 0.65f, 1, 0.55f}};
  std::vector<Color> limitColors{{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}};
  // Moves the gate while idle or once shot.
  Movement movement;
};

constexpr float kGateHeight = 3;
constexpr float kGateDepth = 0.5f;
constexpr int kFashionMarkers = 3;
constexpr Color kLockedColor{0.4f, 0.4f, 0.5f, 0.6f};
constexpr Color kGateTopColor{1, 1, 1, 1};
constexpr Color kGateRimColor{1, 1, 1, 0.45f};

Material Named(std::string name, Color color) {
  Material m;
  m.name = std::move(name);
  m.color = color;
  return m;
}

// Replaces the pair only when exactly two colours were read. BuildGate indexes both entries
// without a check, so `out` must keep its two defaults in every other case.
void ReadColorPair(const Fields& f, const char* key, std::vector<Color>& out) {
  // Starts from the defaults, so that a missing key still yields two colours and passes the size
  // test.
  std::vector<Color> read = out;
  f.Read(key, read);
  if (read.size() == 2)
    out = std::move(read);
  else
    f.Problem(key, "expected two colours: [negative, zero or above]");
}

// Returns a gate even after problems, so one bad field does not remove the gate from its group; a
// field that could not be read keeps the default in PlacedGate.
PlacedGate ParseGate(const Fields& f) {
  f.RejectUnknown({"x", "width", "type", "value", "limit", "lock", "fashion", "colors",
                   "materialColors", "limitColors", "movement"});
  PlacedGate g;
  f.Read("x", g.x);
  f.Read("width", g.width);
  if (!(g.width > 0)) f.Problem("width", "a gate needs a width above 0");
  using Type = GateBehaviour::GateTypes;
  f.RequiredChoice(
      "type", g.type,
      {{"FireRate", Type::FireRate}, {"Damage", Type::Damage}, {"Range", Type::Range}});
  f.Read("value", g.value);
  // The presence of the key makes the gate limited, whatever its number; lock and fashion below
  // work the same way.
  g.limited = f.Has("limit");
  f.Read("limit", g.limit);
  g.locked = f.Has("lock");
  f.Read("lock", g.lock);
  // A lock of 0 or less would open at set-up yet keep showing its bar.
  if (g.locked && !(g.lock > 0)) f.Problem("lock", "a locked gate needs a lock above 0");
  g.fashion = f.Has("fashion");
  f.Read("fashion", g.fashionLevel);
  ReadColorPair(f, "colors", g.colors);
  ReadColorPair(f, "materialColors", g.materialColors);
  ReadColorPair(f, "limitColors", g.limitColors);
  g.movement = ReadMovement(f);
  return g;
}

// Creates the object under `parent`, with `at` in the parent's local space. Hiding is a separate
// step because the object is created first and switched off afterwards.
GameObject& Child(GameObject& parent, std::string name, Vec3 at = {0, 0, 0}, bool active = true) {
  GameObject& child = parent.scene().CreateObject(std::move(name), &parent.transform());
  child.transform().localPosition(at);
  if (!active) child.SetActive(false);
  return child;
}

Text& AddLabel(GameObject& object, float size) {
  Text& text = object.Add<Text>();
  text.fontSize = size;
  text.maxFontSize = size;
  return text;
}

// Scales the object itself, which would also scale anything parented to it, so the boxes of a gate
// are all objects without children.
Renderer& AddBox(GameObject& object, Vec3 scale, Material material) {
  object.transform().localScale(scale);
  Renderer& renderer = object.Add<Renderer>();
  renderer.material() = std::move(material);
  return renderer;
}

// One gate: a trigger the runner and the shots meet, the doorway pieces and its world labels.
// Every display starts hidden; the gate shows the ones its kind needs when it sets itself up.
GateBehaviour& BuildGate(GameObject& group, const PlacedGate& g) {
  GameObject& root = Child(group, "StatGate", {g.x, 0, 0});
  auto& collider = root.Add<BoxCollider>();
  collider.isTrigger = true;
  // The root stands on the ground, so the centre is raised by half the height: with a height of 3
  // it sits at 1.5 and the box spans 0 to 3.
  collider.centre = {0, kGateHeight / 2, 0};
  collider.size = {g.width, kGateHeight, kGateDepth};
  // Added before the parts exist and then handed each one as it is made. All of this wiring has to
  // be done before the gate sets itself up.
  GateBehaviour& gate = root.Add<GateBehaviour>();
  gate._gateType = g.type;
  gate._gateValue = g.value;
  gate.isLimitedGate = g.limited;
  gate.LimitValue = g.limit;
  gate.isLockedGate = g.locked;
  gate._lockedGateValue = g.lock;
  gate.isFasionGate = g.fashion;
  gate._fashionGateValue = g.fashionLevel;
  gate.GateMaterials = {Named("GateNegative", g.materialColors[0]),
                        Named("GatePositive", g.materialColors[1])};
  gate.LimitedMaterials = {Named("LimitNegative", g.limitColors[0]),
                           Named("LimitPositive", g.limitColors[1])};
  gate.GateColors = g.colors;
  gate.LockedGateMaterial = Named("GateLocked", kLockedColor);
  gate.LockedLimitedGateMaterial = Named("LimitLocked", kLockedColor);
  // On the gate's own object, where a shot's hit starts the hit movement.
  AddMovement(root, g.movement);

  // A translucent panel in the gate's colour, a white bar along its top and lighter rims at its
  // sides; the runner runs through it.
  const Vec3 panel{g.width, kGateHeight, 0.1f};
  // The holder is active from the start, in the locked colour, while the Gate object and the
  // canvases below start inactive.
  GameObject& holder = Child(root, "GateHolder", {0, kGateHeight / 2, 0});
  AddBox(holder, panel, Named("GateHolder", kLockedColor));
  gate.GateHolder = holder;
  // Parent of the door, top bar, rims and limit bar, so switching this one object shows or hides
  // them together.
  GameObject& visual = Child(root, "Gate", {0, 0, 0}, false);
  gate.Gate = visual;
  GameObject& door = Child(visual, "GateObject", {0, kGateHeight / 2, 0});
  AddBox(door, panel, gate.GateMaterials[1]);
  gate.GateObject = door;
  // Centred at 3.1 and 0.22 high, the bar spans 2.99 to 3.21 and so overlaps the panel's upper
  // edge slightly instead of leaving a gap. It sticks out 0.05 on each side.
  AddBox(Child(visual, "Top", {0, kGateHeight + 0.1f, 0}), {g.width + 0.1f, 0.22f, 0.3f},
         Named("GateTop", kGateTopColor))
      .mesh = "roundbox";
  // One rim centred on each side edge; a width of 4.5 puts them at -2.25 and 2.25.
  for (const float x : {-g.width / 2, g.width / 2})
    AddBox(Child(visual, "Rim", {x, kGateHeight / 2, 0}), {0.12f, kGateHeight, 0.16f},
           Named("GateRim", kGateRimColor));

  // The stat's icon and name over its value, whose plate takes the sign's colour.
  const Vec3 labelAt{0, kGateHeight * 0.5f, -0.2f};
  GameObject& canvas = Child(root, "GateCanvas", labelAt, false);
  canvas.Add<Canvas>().space = Canvas::Space::World;
  gate.GateCanvas = canvas;
  GameObject& plate = Child(canvas, "GateBG", {0, -0.3f, 0});
  // The plate takes 60% of the gate's width up to a cap: a width of 3 gives 1.8, while 4.5 would
  // give 2.7 and is held at 2.6.
  plate.transform().localScale({std::min(g.width * 0.6f, 2.6f), 1.0f, 1});
  Image& background = plate.Add<Image>();
  background.sprite = "GateBG";
  gate.GateBG = background;
  using Type = GateBehaviour::GateTypes;
  // Chosen once while building; Range is the case left when the other two do not match.
  const char* icon = g.type == Type::FireRate ? icons::kBolt
                     : g.type == Type::Damage ? icons::kCrosshairs
                                              : icons::kArrows;
  AddLabel(Child(canvas, "GateIcon", {0, 1.05f, 0}), 0.55f).text = icon;
  gate.GateTitleText = AddLabel(Child(canvas, "GateTitleText", {0, 0.5f, 0}), 0.42f);
  gate.GateValueText = AddLabel(Child(canvas, "GateValueText", {0, -0.3f, 0}), 1);

  if (g.limited) {
    // Centred at 3.3 and 0.6 high, the limit bar stands on the panel's top edge and spans 3.0 to
    // 3.6.
    const float top = kGateHeight + 0.3f;
    GameObject& bar = Child(visual, "LimitedObject", {0, top, 0});
    AddBox(bar, {g.width, 0.6f, 0.15f}, gate.LimitedMaterials[1]);
    gate.LimitedObject = bar;
    // The bar hangs under the Gate object but its label under the root, so the two are switched
    // separately. The text starts inactive inside an inactive holder, so both must be activated
    // before it shows.
    GameObject& limitHolder = Child(root, "LimitHolder", {0, top, -0.2f}, false);
    limitHolder.Add<Canvas>().space = Canvas::Space::World;
    gate.LimitHolder = limitHolder;
    gate.LimitText = AddLabel(Child(limitHolder, "LimitText", {0, 0, 0}, false), 0.5f);
  }

  if (g.locked) {
    GameObject& lockCanvas = Child(root, "LockedGateCanvas", labelAt, false);
    lockCanvas.Add<Canvas>().space = Canvas::Space::World;
    gate.LockedGateCanvas = lockCanvas;
    AddLabel(Child(lockCanvas, "LockIcon", {0, 0.5f, 0}), 0.9f).text = icons::kLock;
    GameObject& lockBack = Child(lockCanvas, "LockedGateBack", {0, -0.4f, 0});
    lockBack.transform().localScale({2.2f, 0.32f, 1});
    Image& back = lockBack.Add<Image>();
    back.sprite = "FillbarFrame";
    back.color = {0.1f, 0.1f, 0.2f, 0.6f};
    // Same position and scale as the back, so change both together to keep the bar fitting its
    // frame.
    GameObject& lockBar = Child(lockCanvas, "LockedGateSlider", {0, -0.4f, 0});
    lockBar.transform().localScale({2.2f, 0.32f, 1});
    Image& slider = lockBar.Add<Image>();
    slider.sprite = "LockBar";
    slider.color = {1, 0.8f, 0.25f, 1};
    gate.LockedGateSlider = slider;
  }

  if (g.fashion) {
    GameObject& fashionCanvas = Child(root, "FashionGateCanvas", labelAt, false);
    fashionCanvas.Add<Canvas>().space = Canvas::Space::World;
    gate.fashionGateCanvas = fashionCanvas;
    gate.fashionGateText = AddLabel(Child(fashionCanvas, "FashionGateText", {0, 0.5f, 0}), 0.8f);
    GameObject& scores = Child(fashionCanvas, "FashionScores", {0, -0.4f, 0});
    // The gate receives only this parent, so it can reach the markers only as its children. Each
    // marker holds Frame first and Fill second.
    gate.fashionScores = scores.transform();
    for (int i = 0; i < kFashionMarkers; ++i) {
      // Spaces the markers 0.5 apart around the centre: three give -0.5, 0 and 0.5. Dividing by
      // 2.0f keeps the half steps that an even count would need.
      GameObject& marker =
          Child(scores, "Score", {(i - (kFashionMarkers - 1) / 2.0f) * 0.5f, 0, 0});
      marker.transform().localScale({0.4f, 0.4f, 1});
      Image& frame = Child(marker, "Frame").Add<Image>();
      frame.sprite = "ScoreFrame";
      frame.color = {0.1f, 0.1f, 0.2f, 0.6f};
      Child(marker, "Fill").Add<Image>().sprite = "ScoreFill";
    }
  }
  return gate;
}

// Gates standing side by side: passing any one of them sinks the whole group.
ElementBuilder ParseGateGroup(const Fields& f) {
  f.RejectUnknown({"kind", "position", "rotation", "scale", "gates"});
  std::vector<PlacedGate> gates;
  for (const Fields& g : f.Array("gates")) gates.push_back(ParseGate(g));
  if (gates.empty()) f.Problem("gates", "a gate group needs at least one gate");
  return [gates](GameObject& object) {
    // Links are made in a second pass because a gate can only refer to neighbours that already
    // exist. Each gate gets all the others but not itself, so three gates hold two links each.
    std::vector<GateBehaviour*> built;
    built.reserve(gates.size());
    for (const PlacedGate& g : gates) built.push_back(&BuildGate(object, g));
    for (GateBehaviour* gate : built)
      for (GateBehaviour* other : built)
        if (other != gate) gate->NeighbourGates.emplace_back(other);
  };
}

// Named arrays because a string literal cannot be a template argument; ParseTagTrigger needs a
// constant with a fixed address.
constexpr char kFinish[] = "Finish";
constexpr char kEnd[] = "End";

struct Kind {
  std::string_view name;
  ElementParser parse;
};

// The one place that ties a kind name to its parser, so a new kind needs a line here to be found.
constexpr std::array kKinds{
    Kind{"Floor", &ParseFloor},
    Kind{"Finish", &ParseTagTrigger<kFinish>},
    Kind{"End", &ParseTagTrigger<kEnd>},
    Kind{"GateGroup", &ParseGateGroup},
    Kind{"Obstacle", &ParseObstacle},
    Kind{"ObstacleRL", &ParseObstacleRL},
    Kind{"Platform", &ParsePlatform},
    Kind{"Trap", &ParseTrap},
    Kind{"SpoolStack", &ParseSpoolStack},
    Kind{"SpoolGate", &ParseSpoolGate},
    Kind{"DressStand", &ParseDressStand},
    Kind{"PhaseStation", &ParsePhaseStation},
    Kind{"LevelEnd", &ParseLevelEnd},
    Kind{"Spinner", &ParseSpinner},
    Kind{"ShineGround", &ParseShineGround},
};

}  // namespace

// Matches the whole name, case included, and returns null for an unknown kind, so the caller must
// test the result before calling it.
ElementParser FindElementKind(std::string_view kind) {
  for (const Kind& k : kKinds)
    if (k.name == kind) return k.parse;
  return nullptr;
}

}  // namespace sr
