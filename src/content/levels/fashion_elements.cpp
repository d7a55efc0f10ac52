/*
 * Builds the dress stand element and the progress door out of primitive shapes, and connects their
 * parts to the behaviours that run them. The stand follows the usual path of an element: a field
 * table fills PlacedStand, its checks compare related values, and BuildStand later creates the
 * objects and stores references to the moving parts in DressCollectable. The door has no field
 * table; other code calls BuildProgressDoor directly and gets the controller back. Parts that
 * appear during play start inactive, disabled or at scale 0.
 */
#include "content/levels/fashion_elements.h"

#include <string>
#include <vector>

#include "content/fields/common_ranges.h"
#include "content/prefabs/object_builders.h"
#include "fashion/dress_collectable.h"
#include "fashion/dress_collectable_trigger.h"
#include "fashion/dress_controller.h"
#include "fashion/progress_door_controller.h"
#include "platform/core/game_object.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/chain_physics.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

// The stand's behaviour's values, and what the stand is built from.
struct PlacedStand : DressCollectableValues {
  // One entry per dress level, matched by index with the inherited fill amounts. The inherited
  // part holds the behaviour's own values; the fields here serve the building.
  std::vector<Color> dressColors;
  float dressSpeed = 8;
  int ropePieces = 8;
  float stencilStartY = 2.6f;
  Color standColor{0.96f, 0.9f, 1.0f, 1};
};

constexpr Vec3 kStandSize{2.4f, 3.5f, 1};
constexpr float kRopeRadius = 0.55f;
constexpr Color kGold{1, 0.8f, 0.25f, 1};
constexpr Color kDoorFrameColor{1, 0.55f, 0.78f, 1};
constexpr Color kDoorPanelColor{1, 0.75f, 0.9f, 0.45f};

// A rope piece: the wound rope (chain physics on it, its skinned model tinted), and a loose end
// shown with it. Detached at first: everything off and the rope at scale 0.
void BuildRopePiece(GameObject& pieces, int index, int count) {
  // Spreads the pieces upwards from 0.8: with 8 pieces the first hangs at 0.8 and the last at 0.8
  // + 2.2 * 7 / 8 = 2.725. A count of 0 never gets here, since the caller's loop does not run.
  const float height = 0.8f + 2.2f * static_cast<float>(index) / static_cast<float>(count);
  GameObject& piece = Child(pieces, "RopePiece_" + std::to_string(index), {0, height, 0});
  GameObject& rope = Child(piece, "Rope");
  rope.transform().localScale(Vec3(0));
  rope.Add<ChainPhysics>().enabled(false);
  GameObject& model = Child(rope, "RopeModel");
  // The flat coil's size sits on the model, not on the rope, so the rope's own scale can go from 0
  // to 1 without changing its proportions.
  model.transform().localScale({kRopeRadius * 2.4f, 0.1f, kRopeRadius * 2.4f});
  SkinnedRenderer& skin = model.Add<SkinnedRenderer>();
  skin.mesh = "coil";
  skin.enabled(false);
  GameObject& end = Child(piece, "RopeEnd", {kRopeRadius, -0.2f, -0.3f}, false);
  AddShape(end, "sphere", Vec3(0.15f), {1, 1, 1, 1});
}

void BuildStand(GameObject& root, const PlacedStand& s) {
  // Centred at half the height, 1.75, so the volume starts at the floor and ends at 3.5.
  AddTrigger(root, {0, kStandSize.y / 2, 0}, kStandSize);
  // The whole PlacedStand is passed on because it contains the behaviour's values. The references
  // to the parts are filled in below, as each part is created.
  DressCollectable& stand = root.Add<DressCollectable>(s);

  // A round base, a pole and a gold knob on top: the dresses hang on it.
  root.Add<BlobShadow>().radius = 1.0f;
  GameObject& base = Child(root, "Base", {0, 0.1f, 0});
  AddShape(base, "cylinder", {1.4f, 0.1f, 1.4f}, s.standColor);
  AddShape(Child(root, "BaseRim", {0, 0.2f, 0}), "ring", {1.45f, 0.5f, 1.45f}, kGold);
  GameObject& pole = Child(root, "Pole", {0, kStandSize.y / 2, 0});
  AddShape(pole, "cylinder", {0.14f, kStandSize.y / 2, 0.14f}, s.standColor);
  AddShape(Child(root, "Knob", {0, kStandSize.y, 0}), "sphere", Vec3(0.26f), kGold);

  // Shots strike this volume, a little in front of the stand.
  GameObject& hit = Child(root, "HitVolume", {0, kStandSize.y / 2, -0.3f});
  // Same size as the stand's own volume but moved by -0.3: its front face is at z -0.8 and the
  // stand's at -0.5, so a shot coming from -z meets this one first.
  AddTrigger(hit, {0, 0, 0}, kStandSize);
  hit.Add<DressCollectableTrigger>();

  GameObject& pieces = Child(root, "RopePieces");
  stand._particles = pieces.transform();
  for (int i = 0; i < s.ropePieces; ++i) BuildRopePiece(pieces, i, s.ropePieces);

  GameObject& dresses = Child(root, "Dresses", {0, 1.6f, 0});
  stand._dresses = dresses.transform();
  // The dresses share one spot and start inactive. They are created in the order of their colours,
  // so child i is dress level i.
  for (std::size_t i = 0; i < s.dressColors.size(); ++i) {
    // A dress on a hanger: the bodice, the skirt flaring out below it, a bow at the waist.
    GameObject& dress = Child(dresses, "Dress_" + std::to_string(i), {0, 0, 0}, false);
    const Color c = s.dressColors[i];
    // The waist and bow are a fifth darker than the dress, for example 1 becomes 0.8. Alpha is
    // left as it is.
    const Color trim{c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
    AddShape(Child(dress, "Bodice", {0, 0.75f, 0}), "capsule", {0.62f, 0.3f, 0.42f}, c);
    AddShape(Child(dress, "Skirt", {0, -0.15f, 0}), "cone", {1.35f, 0.62f, 1.0f}, c);
    AddShape(Child(dress, "Waist", {0, 0.42f, 0}), "cylinder", {0.62f, 0.05f, 0.44f}, trim);
    AddShape(Child(dress, "Bow", {0, 0.44f, -0.24f}), "sphere", {0.3f, 0.16f, 0.1f}, trim);
    DressController& controller = dress.Add<DressController>();
    controller._speed = s.dressSpeed;
    controller._color = s.dressColors[i];
  }

  // Starts hidden at its upper height. StencilProblem makes sure that this lies above the height
  // it ends at.
  GameObject& stencil = Child(root, "Stencil", {0, s.stencilStartY, 0}, false);
  AddShape(stencil, "ring", {1.7f, 0.6f, 1.7f}, kGold);
  stand._stencil = stencil;

  // Just over the knob: the score and its bar read as the stand's own.
  GameObject& canvas = WorldCanvas(root, "StandCanvas", {0, kStandSize.y + 0.3f, -0.3f});
  GameObject& holder = Child(canvas, "FillbarHolder");
  holder.transform().localScale({1.8f, 0.26f, 1});
  AddImage(holder, "FillbarFrame", {0.1f, 0.1f, 0.15f, 0.8f});
  Image& fill = AddImage(Child(holder, "Fillbar"), "Fillbar", {1, 0.45f, 0.75f, 1});
  // The bar begins empty, as no damage has been done yet.
  fill.fillAmount(0);
  stand._fillbar = fill;
  stand._fashionScoreText = AddLabel(Child(canvas, "FashionScoreText", {0, 0.4f, 0}), 0.6f);
}

// Fewer amounts than dresses is a problem: 3 colours with 2 amounts would leave the last dress
// without a goal. Extra amounts are accepted. An empty result means no problem.
std::string FillAmountsProblem(const PlacedStand& s) {
  if (s._dressFillAmounts.size() < s.dressColors.size())
    return "needs a fill amount for every dress";
  return {};
}

// Equal heights are refused as well, since the stencil would have no way to travel.
std::string StencilProblem(const PlacedStand& s) {
  return s.stencilStartY > s._stencilMaxYPos ? "" : "the stencil must start above stencilMaxY";
}

// The length range of fillAmounts allows an empty list, but dressColors needs at least one entry,
// so an empty list is still caught by FillAmountsProblem.
const FieldTable<PlacedStand> kStandFields{
    "DressStand",
    "A stand of dresses to shoot full: each dress level asks for its fill of damage.",
    {FieldDecl<PlacedStand>(Field("fillAmounts", &PlacedStand::_dressFillAmounts, {0, 16},
                                  {0.001, 1e9}, "damage that fills each dress level"))
         .Check(&FillAmountsProblem),
     Field("dressColors", &PlacedStand::dressColors, {1, 16}, "colour of each dress level")
         .Required(),
     Field("dressSpeed", &PlacedStand::dressSpeed, {0.001, 1e4}, "speed of a dress's ride"),
     Field("ropePieces", &PlacedStand::ropePieces, {0, 32}, "rope pieces hanging on the stand"),
     Field("stencilStartY", &PlacedStand::stencilStartY, kPlaceRange,
           "height the stencil starts at")
         .Check(&StencilProblem),
     Field("stencilMaxY", &PlacedStand::_stencilMaxYPos, kPlaceRange, "height the stencil ends at"),
     Field("color", &PlacedStand::standColor, "colour of the stand")}};

}  // namespace

// The parser reads through kStandFields and hands the values to BuildStand when the level is
// built. The trait marks the stand as something shots are meant to hit.
const ElementKind kDressStandKind{
    kStandFields, &ReadThenBuild<PlacedStand, kStandFields, &BuildStand>, {.shotsTarget = true}};

// The caller keeps control of the bars: they are created here in order from left to right and left
// at scale 0, and the controller gets the row that holds them.
ProgressDoorController& BuildProgressDoor(GameObject& station, Vec3 at, int bars) {
  GameObject& door = Child(station, "ProgressDoor", at);
  // An arch: two pillars and a beam around a translucent panel.
  GameObject& frame = Child(door, "Frame", {0, 2, 0});
  AddShape(Child(frame, "Panel"), "cube", {3.4f, 3.7f, 0.12f}, kDoorPanelColor);
  for (const float x : {-1.95f, 1.95f})
    AddShape(Child(frame, "Pillar", {x, 0, 0}), "roundbox", {0.5f, 4.2f, 0.5f}, kDoorFrameColor);
  AddShape(Child(frame, "Beam", {0, 2.05f, 0}), "roundbox", {4.5f, 0.45f, 0.55f}, kDoorFrameColor);
  ProgressDoorController& controller = door.Add<ProgressDoorController>();
  GameObject& row = Child(door, "FashionBar", {0, 4.4f, -0.3f});
  controller._fashionBar = row.transform();
  // The bars share a width of 3.6, and the guard avoids a division by zero when there are none.
  // Four bars get a spacing of 0.9.
  const float spacing = 3.6f / static_cast<float>(bars > 0 ? bars : 1);
  for (int i = 0; i < bars; ++i) {
    // Centres the row: four bars land at -1.35, -0.45, 0.45 and 1.35.
    const float x = (static_cast<float>(i) - static_cast<float>(bars - 1) / 2) * spacing;
    GameObject& bar = Child(row, "Bar_" + std::to_string(i), {x, 0, 0});
    // The zero scale is on the bar while its piece keeps its real size, so bringing the bar to
    // scale 1 shows the piece at full size.
    bar.transform().localScale(Vec3(0));
    AddShape(Child(bar, "Piece"), "cube", {spacing * 0.8f, 0.35f, 0.2f}, {0.25f, 0.9f, 0.4f, 1});
  }
  return controller;
}

}  // namespace sr
