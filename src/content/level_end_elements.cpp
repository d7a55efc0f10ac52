/*
 * Reads the bonus road's authored values and turns them into the objects a LevelEnd behaviour
 * works with. ParseLevelEnd runs while the level file is read and records bad values as problems;
 * the builder it returns runs later on the element's object, with its own copy of the values. That
 * builder first registers three prefab templates and then finds them again by name, so
 * registration has to stay ahead of the lookups. The templates are build functions that assemble
 * their pieces from Child, Box and Trigger.
 */
#include "content/level_end_elements.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/fin_wall.h"
#include "track/level_end.h"
#include "track/level_end_fashion_door_controller.h"

namespace sr {

namespace {

// These names tie the Register calls in RegisterTemplates to the Find calls in the builder, so
// both sides must keep using the same constants.
constexpr const char* kRoadTemplate = "FinRoad";
constexpr const char* kEndTemplate = "FinEnd";
constexpr const char* kDoorTemplate = "LevelEndFashionDoor";
constexpr float kRoadWidth = 9;
constexpr float kPieceLength = 10;
constexpr float kWallHeight = 3;
// Taken off the distance between two wall positions to get a wall's width. ParseLevelEnd demands a
// larger distance than this, which keeps the width above zero.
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

// The initial values describe the road of a level that leaves a field out. The six colours cover
// 30 rows at five rows each.
struct RoadValues {
  bool wallArmor = false;
  std::vector<Color> materials{{0.3f, 0.7f, 1, 1},  {0.35f, 0.85f, 0.4f, 1}, {1, 0.85f, 0.25f, 1},
                               {1, 0.55f, 0.2f, 1}, {0.9f, 0.25f, 0.3f, 1},  {0.6f, 0.3f, 0.9f, 1}};
  std::vector<float> wallX{-3, 0, 3};
  Color roadColor{1.0f, 0.94f, 0.78f, 1};
};

// The position is local to the parent. Creation order decides a child's index, which matters where
// parts are found by index, as in BuildWall.
GameObject& Child(GameObject& parent, std::string name, Vec3 at = {0, 0, 0}, bool active = true) {
  GameObject& child = parent.scene().CreateObject(std::move(name), &parent.transform());
  child.transform().localPosition(at);
  if (!active) child.SetActive(false);
  return child;
}

// The scale goes on the object itself and would stretch anything placed under it, so give a box an
// object of its own without children. The renderer is returned for callers that set more, such as
// Surface's ground flag or the coin's material name.
Renderer& Box(GameObject& object, Vec3 scale, Color color, std::string mesh = "cube") {
  object.transform().localScale(scale);
  Renderer& renderer = object.Add<Renderer>();
  renderer.mesh = std::move(mesh);
  renderer.material().color = color;
  return renderer;
}

// Centre and size are local to the object, so its scale would change them too.
BoxCollider& Trigger(GameObject& object, Vec3 centre, Vec3 size) {
  BoxCollider& collider = object.Add<BoxCollider>();
  collider.isTrigger = true;
  collider.centre = centre;
  collider.size = size;
  return collider;
}

// The surface a piece lies on: top at y 0; the road builder sets its length.
void Surface(GameObject& piece, Color color) {
  // A box one unit high, centred at y -0.5, has its top at exactly 0.
  Box(Child(piece, "Road", {0, -0.5f, 0}), {kRoadWidth, 1, kPieceLength}, color).ground = true;
}

// One wall: child 0 the money, child 1 the shaking part, whose child 4 is the decoration group
// (0 takes the row colour, 1 and 2 show on later rows).
void BuildWall(GameObject& row, float x, float width) {
  GameObject& root = Child(row, "FinWall", {x, 0, 0});
  // Centred on the wall body rather than the money: 0.4 plus and minus 0.3 spans z 0.1 to 0.7.
  Trigger(root, {0, kWallHeight / 2, kWallBehindMoney}, {width, kWallHeight, 0.6f});
  FinWall& wall = root.Add<FinWall>();

  // Must be created before the body, since the money is child 0 of the root and the body child 1.
  GameObject& money = Child(root, "WallMoney", {0, 1.5f, 0});
  money.tag("FinMoney");
  Trigger(money, {0, 0, 0}, {1, 1, 0.4f});
  GameObject& coin = Child(money, "Coin");
  coin.transform().localEulerAngles({90, 0, 0});
  Box(coin, {0.9f, 0.08f, 0.9f}, kMoneyColor, "cylinder").material().name = "GlowCoin";
  wall.WallMoney = money;

  // Frame, HealthCanvas, Armor, Base and Decoration have to be created in this order to make
  // Decoration child 4. A new part belongs after it, or the index shifts.
  GameObject& body = Child(root, "Wall", {0, 0, kWallBehindMoney});
  wall.Wall = body.transform();
  Box(Child(body, "Frame", {0, kWallHeight / 2, 0.05f}), {width, kWallHeight, 0.4f}, kFrameColor,
      "roundbox");
  GameObject& canvas = Child(body, "HealthCanvas", {0, kWallHeight - 0.55f, -0.3f});
  canvas.Add<Canvas>().space = Canvas::Space::World;
  Text& label = Child(canvas, "WallHealthText").Add<Text>();
  label.fontSize = 0.8f;
  label.maxFontSize = 0.8f;
  wall.WallHealthText = label;
  GameObject& armor = Child(body, "Armor", {0, 0, 0}, false);
  for (const float y : {0.6f, 2.0f})
    Box(Child(armor, "Plate", {0, y, -0.25f}), {width + 0.1f, 0.35f, 0.1f}, kArmorColor);
  wall.Armor = armor;
  Box(Child(body, "Base", {0, 0.15f, 0}), {width + 0.1f, 0.3f, 0.6f}, kFrameColor, "roundbox");
  // Paint, Trim and Crown become children 0, 1 and 2. Paint is white here because the row's colour
  // is put on it later.
  GameObject& decoration = Child(body, "Decoration");
  Box(Child(decoration, "Paint", {0, kWallHeight / 2, -0.02f}),
      {width - 0.3f, kWallHeight - 0.3f, 0.42f}, {1, 1, 1, 1}, "roundbox");
  Box(Child(decoration, "Trim", {0, 1.1f, -0.25f}, false), {width - 0.3f, 0.15f, 0.05f},
      kTrimColor);
  Box(Child(decoration, "Crown", {0, kWallHeight + 0.15f, 0}, false), {width, 0.3f, 0.5f},
      kCrownColor);
}

void RegisterTemplates(Prefabs& prefabs, const RoadValues& v) {
  // The first two positions set the width for the whole row: -3 and 0 give 3 - 0.2 = 2.8. A single
  // wall has no neighbour to measure from, so it assumes a spacing of 3 and also gets 2.8.
  const float width = v.wallX.size() > 1 ? (v.wallX[1] - v.wallX[0]) - kWallGap : 3 - kWallGap;
  // Captures copies, because the template can run after this function has returned.
  prefabs.Register(kRoadTemplate, [v, width](GameObject& root) {
    Surface(root, v.roadColor);
    GameObject& walls = Child(root, "Walls");
    for (const float x : v.wallX) BuildWall(walls, x, width);
  });
  prefabs.Register(kEndTemplate, [v](GameObject& root) {
    Surface(root, v.roadColor);
    // -10 / 2 + 1 = -4, one unit inside the piece's edge at z -5. The posts below stand on the
    // same line.
    GameObject& end = Child(root, "End", {0, 0, -kPieceLength / 2 + 1});
    end.tag("End");
    Trigger(end, {0, 1.5f, 0}, {kRoadWidth, 3, 1});
    for (const float x : {-kRoadWidth / 2, kRoadWidth / 2})
      Box(Child(root, "Post", {x, 2, -kPieceLength / 2 + 1}), {0.3f, 4, 0.3f}, kFrameColor);
  });
  prefabs.Register(kDoorTemplate, [v](GameObject& root) {
    GameObject& door = Child(root, "Door");
    Trigger(door, {0, 2, 0}, {kRoadWidth, 4, 0.4f});
    LevelEndFashionDoorController& controller = door.Add<LevelEndFashionDoorController>();
    // The order counts: the open colour comes first, the locked one second.
    controller._colors = {kDoorOpenColor, kDoorLockedColor};
    Box(Child(door, "Panel", {0, 2, 0}), {kRoadWidth - 0.4f, 4, 0.1f}, kDoorColor);
    for (const float x : {-kRoadWidth / 2, kRoadWidth / 2})
      Box(Child(door, "Post", {x, 2, 0}), {0.4f, 4.2f, 0.4f}, kFrameColor, "roundbox");
    Box(Child(door, "Lintel", {0, 4.15f, 0}), {kRoadWidth + 0.4f, 0.35f, 0.45f}, kFrameColor,
        "roundbox");
    GameObject& canvas = Child(door, "DoorCanvas", {0, 2.4f, -0.1f});
    canvas.Add<Canvas>().space = Canvas::Space::World;
    Image& background = Child(canvas, "Background").Add<Image>();
    background.color = kDoorColor;
    controller._backgroundColor = background;
    Text& level = Child(canvas, "FashionLevelText").Add<Text>();
    level.fontSize = 1.2f;
    level.maxFontSize = 1.2f;
    controller._fashionLevelText = level;
    GameObject& bar = Child(door, "FashionBar", {0, 3.5f, -0.1f});
    for (int i = 0; i < kDoorBarPieces; ++i) {
      // Centres the row on the door: five pieces land at -2.4, -1.2, 0, 1.2 and 2.4, each 1.05
      // wide with a 0.15 gap.
      const float x = (static_cast<float>(i) - (kDoorBarPieces - 1) / 2.0f) * kDoorBarStep;
      Box(Child(bar, "BarPiece", {x, 0, 0}), {kDoorBarStep - 0.15f, 0.35f, 0.08f}, kTrimColor);
    }
    controller._fashionBar = bar.transform();
    Surface(root, v.roadColor);
  });
}

// The flag is built inactive and handed to LevelEnd. Its parts are raised by kFlagFoot: the pole's
// centre is at 3.5 + 1.5 = 5, so with the root at y -3.5 it sits 1.5 above the road.
void BuildFlag(GameObject& levelEnd, LevelEnd& road) {
  GameObject& flag = Child(levelEnd, "HighScoreFlag", {0, 0, 0}, false);
  Box(Child(flag, "Pole", {0, kFlagFoot + 1.5f, 0}), {0.12f, 1.5f, 0.12f}, kTrimColor, "cylinder");
  Box(Child(flag, "Banner", {0.55f, kFlagFoot + 2.6f, 0}), {1, 0.6f, 0.05f}, kFlagColor);
  Box(Child(flag, "Top", {0, kFlagFoot + 3.05f, 0}), Vec3(0.2f), kCrownColor, "sphere");
  road.HighScoreFlag = flag;
}

}  // namespace

ElementBuilder ParseLevelEnd(const Fields& f) {
  // Must list the placement fields and each key read below; a key added to the reads but not here
  // would be reported as unknown.
  f.RejectUnknown(
      {"kind", "position", "rotation", "scale", "WallArmor", "Materials", "wallX", "roadColor"});
  RoadValues v;
  f.Read("WallArmor", v.wallArmor);
  f.Read("Materials", v.materials);
  f.Read("wallX", v.wallX);
  f.Read("roadColor", v.roadColor);
  if (v.materials.empty())
    f.Problem("Materials", "expected one wall colour per group of five rows (six for 30 rows)");
  if (v.wallX.empty()) f.Problem("wallX", "a row needs at least one wall");
  // Writing the test as "not greater" also catches a NaN. The first bad pair ends the loop, so one
  // mistake gives one problem.
  for (std::size_t i = 1; i < v.wallX.size(); ++i)
    if (!(v.wallX[i] - v.wallX[i - 1] > kWallGap)) {
      f.Problem("wallX", "wall positions must rise from left to right, more than a gap apart");
      break;
    }
  return [v](GameObject& object) {
    Prefabs& prefabs = object.scene().engine().prefabs();
    RegisterTemplates(prefabs, v);
    LevelEnd& road = object.Add<LevelEnd>();
    road.WallArmor = v.wallArmor;
    road.FinRoadPrefab = prefabs.Find(kRoadTemplate);
    road.EndPrefab = prefabs.Find(kEndTemplate);
    road.fashionGate = prefabs.Find(kDoorTemplate);
    // File order is kept, so the first colour becomes FinWall0 and belongs to the first group of
    // rows.
    for (std::size_t i = 0; i < v.materials.size(); ++i) {
      Material m;
      m.name = "FinWall" + std::to_string(i);
      m.color = v.materials[i];
      road.Materials.push_back(std::move(m));
    }
    BuildFlag(object, road);
  };
}

}  // namespace sr
