#include "content/levels/phase_elements.h"

#include <string>

#include "content/fields/common_ranges.h"
#include "content/levels/fashion_elements.h"
#include "content/prefabs/object_builders.h"
#include "fashion/phase_controller.h"
#include "fashion/phase_trigger.h"
#include "fashion/rope_area_trigger.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

// The station's behaviour's values, and what the station is built from.
struct PlacedStation : PhaseControllerValues {
  int slots = 6;
  int bars = 5;
  float doorDistance = 6;
  float beltLength = 40;
  float width = 10;
};

// Spools ride on the left of the track, dresses on the right.
constexpr float kSpoolBeltX = -6.5f;
constexpr float kDressBeltX = 6.5f;
// Spools land on the belts at height 1.3 (the throw's rule) and ride there: the belts stand tall
// enough for a spool of the stacks' size to sit on them.
constexpr float kBeltWidth = 1.9f;
constexpr float kBeltHeight = 0.42f;
constexpr float kTriggerHeight = 3;
constexpr float kTriggerDepth = 0.5f;
constexpr float kSlotSpacing = 1.9f;
// Parked spools sit 0.5 above their slot: at the height they rode the belt.
constexpr float kRopeAreaY = 0.8f;
constexpr Color kRailColor{0.35f, 0.38f, 0.55f, 1};
// The door's volume stands this far in front of the door, so the door sinks before the runner.
constexpr float kDoorTriggerAhead = 1;
constexpr Color kBeltColor{0.42f, 0.46f, 0.62f, 1};

// A belt from `length` behind the local z `end` up to it.
Renderer& Belt(GameObject& root, std::string name, float x, float end, float length) {
  GameObject& belt = Child(root, std::move(name), {x, kBeltHeight / 2, end - length / 2});
  belt.transform().localScale({kBeltWidth, kBeltHeight, length});
  Renderer& renderer = belt.Add<Renderer>();
  renderer.mesh = "cube";
  renderer.material().name = "Conveyor";
  renderer.material().color = kBeltColor;
  renderer.ground = true;
  for (const float side : {-1.0f, 1.0f}) {
    GameObject& rail =
        Child(root, "Rail",
              {x + side * (kBeltWidth / 2 + 0.06f), kBeltHeight / 2 + 0.05f, end - length / 2});
    rail.transform().localScale({0.12f, kBeltHeight + 0.1f, length});
    Renderer& r = rail.Add<Renderer>();
    r.material().color = kRailColor;
    r.ground = true;
  }
  return renderer;
}

void Volume(GameObject& object, float width) {
  AddTrigger(object, {0, 0, 0}, {width, kTriggerHeight, kTriggerDepth});
}

void BuildStation(GameObject& root, const PlacedStation& s) {
  PhaseController& station = root.Add<PhaseController>(s);
  station._spoolConveyorRenderer = Belt(root, "SpoolConveyor", kSpoolBeltX, 0, s.beltLength);
  station._fashionConveyorRenderer =
      Belt(root, "DressConveyor", kDressBeltX, s.doorDistance, s.beltLength);

  GameObject& line = Child(root, "RopeAreaTrigger", {0, kTriggerHeight / 2, 0});
  Volume(line, s.width);
  line.Add<RopeAreaTrigger>();
  station._ropeAreaTrigger = line.transform();

  GameObject& area = Child(root, "RopeArea", {kSpoolBeltX, kRopeAreaY, kSlotSpacing});
  for (int i = 0; i < s.slots; ++i)
    Child(area, "RopeSlot_" + std::to_string(i), {0, 0, kSlotSpacing * static_cast<float>(i)});
  station._ropeArea = area.transform();

  BuildProgressDoor(root, {0, 0, s.doorDistance}, s.bars);
  GameObject& end = Child(root, "Trigger", {0, 2, s.doorDistance});
  station._trigger = end.transform();
  GameObject& doorVolume =
      Child(root, "PhaseTrigger", {0, kTriggerHeight / 2, s.doorDistance - kDoorTriggerAhead});
  Volume(doorVolume, s.width);
  doorVolume.Add<PhaseTrigger>();

  GameObject& canvas = WorldCanvas(root, "LevelCanvas", {0, 5.6f, s.doorDistance - 0.3f});
  station._fashoinLevelText = AddLabel(Child(canvas, "FashionLevelText"), 1.2f);
}

const FieldTable<PlacedStation> kStationFields{
    "PhaseStation",
    "A phase station: the run slows while spools jump on and dresses ride into the progress door.",
    {Field("fashionLevel", &PlacedStation::_fashionLevel, {0, 1000}, "the station's fashion level"),
     Field("slots", &PlacedStation::slots, {0, 32}, "parking slots of the rope area"),
     Field("bars", &PlacedStation::bars, {1, 20}, "bars of the progress door"),
     Field("doorDistance", &PlacedStation::doorDistance, {kDoorTriggerAhead + 0.001, 1000},
           "from the rope-area line to the door"),
     Field("beltLength", &PlacedStation::beltLength, {0.1, 1000}, "how far the belts reach back"),
     Field("conveyorSpeed", &PlacedStation::_conveyorSpeed, kSpeedRange,
           "scroll speed of the belts' textures, offsets a second"),
     Field("width", &PlacedStation::width, {0.1, 100}, "the track's width the triggers span")}};

}  // namespace

const ElementKind kPhaseStationKind{kStationFields,
                                    &ReadThenBuild<PlacedStation, kStationFields, &BuildStation>,
                                    {.runnerTakes = true}};

}  // namespace sr
