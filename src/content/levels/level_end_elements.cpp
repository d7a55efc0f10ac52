/*
 * Builds the bonus road's parts from the values in the level file. The parser returns a builder
 * that registers three templates (a row of walls, the end piece and the fashion door) with the
 * engine's prefabs, then adds a LevelEnd and hands it those templates, the wall materials and the
 * hidden flag. Nothing here lays out the rows: LevelEnd receives templates, not finished pieces.
 * Several behaviours find their parts by child position, so the order in which children are
 * created is part of the contract.
 */
#include "content/levels/level_end_elements.h"

#include <string>
#include <utility>
#include <vector>

#include "content/prefabs/object_builders.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/fin_wall.h"
#include "track/level_end.h"
#include "track/level_end_fashion_door_controller.h"
#include "track/money_pickup.h"

namespace sr {

namespace {

// Each name is used twice, to register a template and to find it again, so both sides must use
// these constants.
constexpr const char* kRoadTemplate = "FinRoad";
constexpr const char* kEndTemplate = "FinEnd";
constexpr const char* kDoorTemplate = "LevelEndFashionDoor";
constexpr float kRoadWidth = 9;
// A piece is centred on its root, so it runs from -5 to 5 along z before its length is set.
constexpr float kPieceLength = 10;
constexpr float kWallHeight = 3;
constexpr float kWallGap = 0.2f;
// The wall stands a little behind its money, so the pick-up shows in front of it.
constexpr float kWallBehindMoney = 0.4f;
// The flag's root rises to y -3.5; its pole starts that far above the root, on the road.
constexpr float kFlagFoot = 3.5f;
constexpr Color kFrameColor{0.3f, 0.3f, 0.48f, 1};
constexpr Color kArmorColor{0.7f, 0.74f, 0.82f, 1};
constexpr Color kTrimColor{1, 1, 1, 1};
constexpr Color kCrownColor{1, 0.8f, 0.2f, 1};
constexpr Color kMoneyColor{1, 0.8f, 0.15f, 1};
constexpr Color kDoorColor{0.9f, 0.45f, 0.8f, 0.5f};
constexpr Color kFlagColor{0.98f, 0.25f, 0.35f, 1};
constexpr Color kDoorOpenColor{0.3f, 0.85f, 0.4f, 0.6f};
constexpr Color kDoorLockedColor{0.9f, 0.25f, 0.3f, 0.6f};
constexpr int kDoorBarPieces = 5;
constexpr float kDoorBarStep = 1.2f;

struct RoadValues {
  bool wallArmor = false;
  float moneyPerWall = MoneyPickup::kDefaultWorth;
  std::vector<Color> materials{{0.3f, 0.7f, 1, 1},  {0.35f, 0.85f, 0.4f, 1}, {1, 0.85f, 0.25f, 1},
                               {1, 0.55f, 0.2f, 1}, {0.9f, 0.25f, 0.3f, 1},  {0.6f, 0.3f, 0.9f, 1}};
  std::vector<float> wallX{-3, 0, 3};
  Color roadColor{1.0f, 0.94f, 0.78f, 1};
};

// The surface a piece lies on: top at y 0; the road builder sets its length.
void Surface(GameObject& piece, Color color) {
  AddShape(Child(piece, "Road", {0, -0.5f, 0}), "cube", {kRoadWidth, 1, kPieceLength}, color)
      .ground = true;
}

// One wall: child 0 the money, child 1 the shaking part, whose child 4 is the decoration group
// (0 takes the row colour, 1 and 2 show on later rows).
void BuildWall(GameObject& row, float x, float width) {
  GameObject& root = Child(row, "FinWall", {x, 0, 0});
  // The wall's trigger spans z 0.1 to 0.7 and the money's -0.2 to 0.2, so something coming from
  // the negative side meets the money's trigger first.
  AddTrigger(root, {0, kWallHeight / 2, kWallBehindMoney}, {width, kWallHeight, 0.6f});
  FinWall& wall = root.Add<FinWall>();

  // Has to be created before the Wall part to be child 0 of the root.
  GameObject& money = Child(root, "WallMoney", {0, 1.5f, 0});
  money.tag("FinMoney");
  AddTrigger(money, {0, 0, 0}, {1, 1, 0.4f});
  money.Add<MoneyPickup>();
  GameObject& coin = Child(money, "Coin");
  // Tips the cylinder over, so the coin's round face looks along the track instead of up.
  coin.transform().localEulerAngles({90, 0, 0});
  AddShape(coin, "cylinder", {0.9f, 0.08f, 0.9f}, kMoneyColor).material().name = "GlowCoin";
  wall.WallMoney = money;

  GameObject& body = Child(root, "Wall", {0, 0, kWallBehindMoney});
  wall.Wall = body.transform();
  AddShape(Child(body, "Frame", {0, kWallHeight / 2, 0.05f}), "roundbox",
           {width, kWallHeight, 0.4f}, kFrameColor);
  // The label sits on its canvas, as a spool's does: one object less on each of the road's walls.
  wall.WallHealthText =
      AddLabel(WorldCanvas(body, "WallHealthText", {0, kWallHeight - 0.55f, -0.3f}), 0.8f);
  // Starts hidden, and stays one child of the body whether or not it is used, so the decoration
  // keeps its index. The plates reach z -0.3, in front of the frame's face at -0.15 and the
  // paint's at -0.23.
  GameObject& armor = Child(body, "Armor", {0, 0, 0}, false);
  for (const float y : {0.6f, 2.0f})
    AddShape(Child(armor, "Plate", {0, y, -0.25f}), "cube", {width + 0.1f, 0.35f, 0.1f},
             kArmorColor);
  wall.Armor = armor;
  AddShape(Child(body, "Base", {0, 0.15f, 0}), "roundbox", {width + 0.1f, 0.3f, 0.6f}, kFrameColor);
  // Must remain the fifth child of the body, after Frame, WallHealthText, Armor and Base. A new
  // piece belongs after it, or the index moves.
  GameObject& decoration = Child(body, "Decoration");
  // Inset by 0.15 on each side, so the frame shows as a border around the row's colour. The white
  // is only a starting value.
  AddShape(Child(decoration, "Paint", {0, kWallHeight / 2, -0.02f}), "roundbox",
           {width - 0.3f, kWallHeight - 0.3f, 0.42f}, {1, 1, 1, 1});
  AddShape(Child(decoration, "Trim", {0, 1.1f, -0.25f}, false), "cube",
           {width - 0.3f, 0.15f, 0.05f}, kTrimColor);
  AddShape(Child(decoration, "Crown", {0, kWallHeight + 0.15f, 0}, false), "cube",
           {width, 0.3f, 0.5f}, kCrownColor);
}

// The first two positions set the width of every wall: -3 and 0 are 3 apart, which less the gap
// gives 2.8. A single wall has no spacing to measure and gets the same 2.8. The templates are
// built after this function returns, so their closures copy the values and the width.
void RegisterTemplates(Prefabs& prefabs, const RoadValues& v) {
  const float width = v.wallX.size() > 1 ? (v.wallX[1] - v.wallX[0]) - kWallGap : 3 - kWallGap;
  prefabs.Register(kRoadTemplate, [v, width](GameObject& root) {
    Surface(root, v.roadColor);
    GameObject& walls = Child(root, "Walls");
    for (const float x : v.wallX) BuildWall(walls, x, width);
  });
  prefabs.Register(kEndTemplate, [v](GameObject& root) {
    Surface(root, v.roadColor);
    // Stands at z -4, one unit in from the piece's near edge, with the posts in line. The trigger
    // covers the full width of the road.
    GameObject& end = Child(root, "End", {0, 0, -kPieceLength / 2 + 1});
    end.tag("End");
    AddTrigger(end, {0, 1.5f, 0}, {kRoadWidth, 3, 1});
    for (const float x : {-kRoadWidth / 2, kRoadWidth / 2})
      AddShape(Child(root, "Post", {x, 2, -kPieceLength / 2 + 1}), "cube", {0.3f, 4, 0.3f},
               kFrameColor);
  });
  prefabs.Register(kDoorTemplate, [v](GameObject& root) {
    GameObject& door = Child(root, "Door");
    AddTrigger(door, {0, 2, 0}, {kRoadWidth, 4, 0.4f});
    LevelEndFashionDoorController& controller = door.Add<LevelEndFashionDoorController>();
    // The order is open first, then locked.
    controller._colors = {kDoorOpenColor, kDoorLockedColor};
    AddShape(Child(door, "Panel", {0, 2, 0}), "cube", {kRoadWidth - 0.4f, 4, 0.1f}, kDoorColor);
    for (const float x : {-kRoadWidth / 2, kRoadWidth / 2})
      AddShape(Child(door, "Post", {x, 2, 0}), "roundbox", {0.4f, 4.2f, 0.4f}, kFrameColor);
    AddShape(Child(door, "Lintel", {0, 4.15f, 0}), "roundbox", {kRoadWidth + 0.4f, 0.35f, 0.45f},
             kFrameColor);
    GameObject& canvas = WorldCanvas(door, "DoorCanvas", {0, 2.4f, -0.1f});
    controller._backgroundColor = AddImage(Child(canvas, "Background"), "", kDoorColor);
    controller._fashionLevelText = AddLabel(Child(canvas, "FashionLevelText"), 1.2f);
    GameObject& bar = Child(door, "FashionBar", {0, 3.5f, -0.1f});
    for (int i = 0; i < kDoorBarPieces; ++i) {
      // Spreads the pieces evenly around the middle: five of them stand at -2.4, -1.2, 0, 1.2 and
      // 2.4, each 1.05 wide with 0.15 between them.
      const float x = (static_cast<float>(i) - (kDoorBarPieces - 1) / 2.0f) * kDoorBarStep;
      AddShape(Child(bar, "BarPiece", {x, 0, 0}), "cube", {kDoorBarStep - 0.15f, 0.35f, 0.08f},
               kTrimColor);
    }
    // The controller gets the parent, so the pieces are its children from left to right, and
    // nothing else should be added under it.
    controller._fashionBar = bar.transform();
    Surface(root, v.roadColor);
  });
}

// The flag is created hidden and handed to the road. The pole's centre is 5 above the flag's root
// and its foot 3.5, so with the root at -3.5 the foot is at 0, on the road's surface.
void BuildFlag(GameObject& levelEnd, LevelEnd& road) {
  GameObject& flag = Child(levelEnd, "HighScoreFlag", {0, 0, 0}, false);
  AddShape(Child(flag, "Pole", {0, kFlagFoot + 1.5f, 0}), "cylinder", {0.12f, 1.5f, 0.12f},
           kTrimColor);
  AddShape(Child(flag, "Banner", {0.55f, kFlagFoot + 2.6f, 0}), "cube", {1, 0.6f, 0.05f},
           kFlagColor);
  AddShape(Child(flag, "Top", {0, kFlagFoot + 3.05f, 0}), "sphere", Vec3(0.2f), kCrownColor);
  road.HighScoreFlag = flag;
}

// Returns an empty text when the positions are fine. Each step must be strictly wider than the
// gap, which also keeps the width worked out in RegisterTemplates above zero; -3, 0, 3 passes,
// while two equal positions fail. The negated comparison refuses NaN as well.
std::string WallXProblem(const RoadValues& v) {
  if (v.wallX.empty()) return "a row needs at least one wall";
  for (std::size_t i = 1; i < v.wallX.size(); ++i)
    if (!(v.wallX[i] - v.wallX[i - 1] > kWallGap))
      return "wall positions must rise from left to right, more than a gap apart";
  return {};
}

const FieldTable<RoadValues> kRoadFields{
    "LevelEnd",
    "The bonus road at the end of every level: rows of walls to break for money, level-end "
    "fashion doors after every fifth row, the end piece and the high-score flag.",
    {Field("WallArmor", &RoadValues::wallArmor, "whether some walls wear armour (1.5 × health)"),
     Field("moneyPerWall", &RoadValues::moneyPerWall, {0, 1e9},
           "what each broken wall's money pays; raise it level by level"),
     Field("Materials", &RoadValues::materials, {1, 64},
           "one wall colour per group of five rows (six for 30 rows)"),
     Field("wallX", &RoadValues::wallX, {1, 16}, {-100, 100},
           "positions of a row's walls across the road, rising from left to right")
         .Check(&WallXProblem),
     Field("roadColor", &RoadValues::roadColor, "colour of the road")}};

ElementBuilder ParseLevelEnd(const Fields& f) {
  RoadValues v;
  ReadElement(f, kRoadFields, v);
  return [v](GameObject& object) {
    Prefabs& prefabs = object.scene().engine().prefabs();
    // Must come before the Find calls below, which look the templates up by name. The templates
    // carry this level's colours and wall positions, so they are registered on each build.
    RegisterTemplates(prefabs, v);
    LevelEnd& road = object.Add<LevelEnd>();
    road.WallArmor = v.wallArmor;
    road.moneyPerWall = v.moneyPerWall;
    road.FinRoadPrefab = prefabs.Find(kRoadTemplate);
    road.EndPrefab = prefabs.Find(kEndTemplate);
    road.fashionGate = prefabs.Find(kDoorTemplate);
    // The list keeps the authored order, one colour per group of five rows, and the index gives
    // each material its own name: FinWall0, FinWall1 and so on.
    for (std::size_t i = 0; i < v.materials.size(); ++i) {
      road.Materials.push_back(Named("FinWall" + std::to_string(i), v.materials[i]));
    }
    BuildFlag(object, road);
  };
}

}  // namespace

// Exactly one per level: the road the run ends on.
const ElementKind kLevelEndKind{kRoadFields,
                                &ParseLevelEnd,
                                {.place = ElementTraits::Place::Road,
                                 .extent = ElementTraits::Extent::Placement,
                                 .perLevel = {1, 1}}};

}  // namespace sr
