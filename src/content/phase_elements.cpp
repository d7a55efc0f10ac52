/*
 * Turns the authored values of a phase station into the object tree the level needs. Parsing fills
 * a PlacedStation over its defaults, records problems for bad values and returns a builder that
 * holds its own copy; running that builder creates everything under the element's root. Positions
 * are local to that root, with z 0 at the rope-area line and the door at positive z. The
 * PhaseController on the root is the hub: the belts, slots, end marker and label are made around
 * it and handed to it as references.
 */
#include "content/phase_elements.h"

#include <string>

#include "content/fashion_elements.h"
#include "fashion/phase_controller.h"
#include "fashion/phase_trigger.h"
#include "fashion/rope_area_trigger.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

// The initial values here are the defaults of the optional fields, so a new field needs its
// default here, a Read, and its key in the RejectUnknown list.
struct PlacedStation {
  int fashionLevel = 0;
  int slots = 6;
  int bars = 5;
  float doorDistance = 6;
  float beltLength = 40;
  float conveyorSpeed = 1.5f;
  float width = 10;
};

// Spools ride on the left of the track, dresses on the right.
constexpr float kSpoolBeltX = -6.5f;
constexpr float kDressBeltX = 6.5f;
// Spools land on the belts at height 1.3 (the throw's rule) and ride there: the belts stand tall
// enough for a spool of the stacks' size to sit on them.
constexpr float kBeltWidth = 1.9f;
constexpr float kBeltHeight = 0.42f;
// Volumes are placed at half this height, so they reach from the root's ground level (y 0) up to
// 3.
constexpr float kTriggerHeight = 3;
constexpr float kTriggerDepth = 0.5f;
// Also the gap between the line and the first slot: slot i ends up at z 1.9 * (i + 1), so slot 0
// is at 1.9 and slot 2 at 5.7.
constexpr float kSlotSpacing = 1.9f;
// Parked spools sit 0.5 above their slot: at the height they rode the belt.
constexpr float kRopeAreaY = 0.8f;
constexpr Color kRailColor{0.35f, 0.38f, 0.55f, 1};
// The door's volume stands this far in front of the door, so the door sinks before the runner.
constexpr float kDoorTriggerAhead = 1;
constexpr Color kBeltColor{0.42f, 0.46f, 0.62f, 1};

// The position is relative to the parent, so a station that is moved or rotated in the level
// carries its parts along.
GameObject& Child(GameObject& parent, std::string name, Vec3 at = {0, 0, 0}) {
  GameObject& child = parent.scene().CreateObject(std::move(name), &parent.transform());
  child.transform().localPosition(at);
  return child;
}

// A belt from `length` behind the local z `end` up to it.
Renderer& Belt(GameObject& root, std::string name, float x, float end, float length) {
  // The belt is placed by its centre, hence half the length back from the end. With length 40, the
  // spool belt (end 0) is centred at z -20 and the dress belt (end 6) at z -14.
  GameObject& belt = Child(root, std::move(name), {x, kBeltHeight / 2, end - length / 2});
  belt.transform().localScale({kBeltWidth, kBeltHeight, length});
  Renderer& renderer = belt.Add<Renderer>();
  renderer.mesh = "cube";
  renderer.material().name = "Conveyor";
  renderer.material().color = kBeltColor;
  renderer.ground = true;
  for (const float side : {-1.0f, 1.0f}) {
    // Rails hang under the root rather than the belt, whose uneven scale would stretch them. Each
    // centre lies half a rail width (0.06) outside the belt's edge, so the rail touches the belt
    // without overlapping it, and its top is 0.1 above the belt.
    GameObject& rail =
        Child(root, "Rail",
              {x + side * (kBeltWidth / 2 + 0.06f), kBeltHeight / 2 + 0.05f, end - length / 2});
    rail.transform().localScale({0.12f, kBeltHeight + 0.1f, length});
    Renderer& r = rail.Add<Renderer>();
    r.material().color = kRailColor;
    r.ground = true;
  }
  // The belt's own renderer goes back to the caller, not a rail's, because the station keeps it as
  // its conveyor renderer.
  return renderer;
}

void Volume(GameObject& object, float width) {
  BoxCollider& box = object.Add<BoxCollider>();
  box.isTrigger = true;
  box.size = {width, kTriggerHeight, kTriggerDepth};
}

// The spool belt stops at the rope-area line, while the dress belt runs on to the door.
void BuildStation(GameObject& root, const PlacedStation& s) {
  PhaseController& station = root.Add<PhaseController>();
  station._fashionLevel = s.fashionLevel;
  station._conveyorSpeed = s.conveyorSpeed;
  station._spoolConveyorRenderer = Belt(root, "SpoolConveyor", kSpoolBeltX, 0, s.beltLength);
  station._fashionConveyorRenderer =
      Belt(root, "DressConveyor", kDressBeltX, s.doorDistance, s.beltLength);

  GameObject& line = Child(root, "RopeAreaTrigger", {0, kTriggerHeight / 2, 0});
  Volume(line, s.width);
  line.Add<RopeAreaTrigger>();
  station._ropeAreaTrigger = line.transform();

  // The area is shifted one spacing past the line and the slots count on from there. With no slots
  // the area still exists, just without children, so the station's reference is set either way.
  GameObject& area = Child(root, "RopeArea", {kSpoolBeltX, kRopeAreaY, kSlotSpacing});
  for (int i = 0; i < s.slots; ++i)
    Child(area, "RopeSlot_" + std::to_string(i), {0, 0, kSlotSpacing * static_cast<float>(i)});
  station._ropeArea = area.transform();

  BuildProgressDoor(root, {0, 0, s.doorDistance}, s.bars);
  // Only a position marker at the door, without a collider. The volume is a separate object one
  // unit earlier: for a door at 6 it is centred on 5 and covers z 4.75 to 5.25.
  GameObject& end = Child(root, "Trigger", {0, 2, s.doorDistance});
  station._trigger = end.transform();
  GameObject& doorVolume =
      Child(root, "PhaseTrigger", {0, kTriggerHeight / 2, s.doorDistance - kDoorTriggerAhead});
  Volume(doorVolume, s.width);
  doorVolume.Add<PhaseTrigger>();

  GameObject& canvas = Child(root, "LevelCanvas", {0, 5.6f, s.doorDistance - 0.3f});
  canvas.Add<Canvas>().space = Canvas::Space::World;
  Text& label = Child(canvas, "FashionLevelText").Add<Text>();
  label.fontSize = 1.2f;
  label.maxFontSize = 1.2f;
  station._fashoinLevelText = label;
}

}  // namespace

ElementBuilder ParsePhaseStation(const Fields& f) {
  f.RejectUnknown({"kind", "position", "rotation", "scale", "fashionLevel", "slots", "bars",
                   "doorDistance", "beltLength", "conveyorSpeed", "width"});
  PlacedStation s;
  f.Read("fashionLevel", s.fashionLevel);
  f.Read("slots", s.slots);
  f.Read("bars", s.bars);
  f.Read("doorDistance", s.doorDistance);
  f.Read("beltLength", s.beltLength);
  f.Read("conveyorSpeed", s.conveyorSpeed);
  f.Read("width", s.width);
  if (s.fashionLevel < 0) f.Problem("fashionLevel", "must not be negative");
  if (s.slots < 0) f.Problem("slots", "must not be negative");
  if (s.bars < 1) f.Problem("bars", "a progress door needs at least one bar");
  // Negated comparisons also catch NaN, which a plain "<=" would let through. At a distance of
  // exactly 1 the door's volume would coincide with the one on the rope-area line.
  if (!(s.doorDistance > kDoorTriggerAhead))
    f.Problem("doorDistance", "the door must stand more than 1 unit past the rope area");
  if (!(s.beltLength > 0)) f.Problem("beltLength", "must be above 0");
  if (!(s.width > 0)) f.Problem("width", "must be above 0");
  // Captured by value, because the local values are gone once this function returns and the
  // builder runs later.
  return [s](GameObject& object) { BuildStation(object, s); };
}

}  // namespace sr
