/*
 * Builds a low-poly character as a tree of primitive meshes under a given object. Joints are empty
 * nodes placed at the hip, shoulder and head, and parts hang from them at local offsets, so a pose
 * on the joint moves the whole limb. Skin, face and shoes borrow materials from one hidden body
 * renderer, while hair and outfits carry their own colours. That renderer must exist before the
 * first body part is made, which is why BuildFigure starts with the outfits node. Hair and outfit
 * variants are all built up front, with only level 0 active.
 */
#include "content/prefabs/character_figure.h"

#include <string>

#include "content/prefabs/object_builders.h"
#include "platform/core/game_object.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/limb_pose.h"
#include "platform/render/renderer.h"

namespace sr {

namespace {

// Indices into the body renderer's materials, which BuildFigure fills in the order of
// look.bodyColors. Renumbering a slot here means reordering those colours too.
constexpr int kSkin = 0, kWhite = 1, kDark = 2, kBlush = 3, kEyes = 4, kShoes = 5;
// Heights are measured from the feet at y = 0. Moving the hip means changing the leg offsets as
// well: the shoe's centre lies at 0.8 - 0.73 = 0.07.
constexpr float kHipY = 0.8f;
constexpr float kHeadY = 1.68f;
constexpr float kTorsoY = 1.05f;
constexpr float kLegSwing = 34;
constexpr float kArmSwing = 38;
constexpr float kStride = 2.4f;  // world units per step cycle
constexpr Color kGold{1, 0.8f, 0.25f, 1};
constexpr Color kBow{1, 0.45f, 0.65f, 1};

// Makes an empty joint. Its children are placed relative to it, so turning the node swings them
// about this point.
GameObject& Node(GameObject& parent, std::string name, Vec3 at, Vec3 euler = {0, 0, 0}) {
  GameObject& node = Child(parent, std::move(name), at);
  node.transform().localEulerAngles(euler);
  return node;
}

Renderer& Part(GameObject& parent, std::string name, const char* mesh, Vec3 at, Vec3 scale,
               Color color, Vec3 euler = {0, 0, 0}) {
  return AddShape(Node(parent, std::move(name), at, euler), mesh, scale, color);
}

// A part in one of the body renderer's material slots.
Renderer& BodyPart(GameObject& parent, std::string name, const char* mesh, Vec3 at, Vec3 scale,
                   Renderer& body, int slot, Vec3 euler = {0, 0, 0}) {
  Renderer& r = Part(parent, std::move(name), mesh, at, scale, {1, 1, 1, 1}, euler);
  r.sharedFrom = body;
  r.sharedSlot = slot;
  return r;
}

// The phase is a fraction of the step cycle: two limbs given 0 and 0.5 move in opposition. Every
// limb shares kStride, which keeps them in step with each other.
LimbPose& Swing(GameObject& limb, float degrees, float phase) {
  LimbPose& pose = limb.Add<LimbPose>();
  pose.swing = degrees;
  pose.phase = phase;
  pose.stride = kStride;
  return pose;
}

Color At(const std::vector<Color>& colors, std::size_t i, Color fallback) {
  return i < colors.size() ? colors[i] : fallback;
}

// Scales the three colour channels and keeps alpha, so a translucent colour stays as translucent.
Color Darker(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// A leg from the hip down: thigh and shin in one, the shoe at the foot.
void Leg(GameObject& model, const char* name, float x, float phase, Renderer& body) {
  // The node sits at the hip and both parts hang below it, so the swing turns the leg about its
  // top end rather than its middle.
  GameObject& hip = Node(model, name, {x, kHipY, 0});
  Swing(hip, kLegSwing, phase);
  BodyPart(hip, "Leg", "capsule", {0, -0.36f, 0}, {0.15f, 0.36f, 0.15f}, body, kSkin);
  BodyPart(hip, "Shoe", "sphere", {0, -0.73f, 0.05f}, {0.18f, 0.13f, 0.3f}, body, kShoes);
}

// An arm from the shoulder: upper arm and hand. The right one aims at the firing goal.
void Arm(GameObject& model, const char* name, float x, float phase, int aim, Renderer& body) {
  // The tilt takes the sign of x, so both arms lean outwards: +10 degrees about z carries the hand
  // of a hanging arm towards +x, and -10 towards -x.
  GameObject& shoulder = Node(model, name, {x, kFigureShoulder, 0}, {0, 0, x < 0 ? -10.0f : 10.0f});
  LimbPose& pose = Swing(shoulder, kArmSwing, phase);
  pose.aimGoal = aim;
  BodyPart(shoulder, "Arm", "capsule", {0, -0.25f, 0}, {0.12f, 0.25f, 0.12f}, body, kSkin);
  BodyPart(shoulder, "Hand", "sphere", {0, -0.52f, 0}, Vec3(0.14f), body, kSkin);
}

void Face(GameObject& head, Renderer& body) {
  for (const float x : {-0.11f, 0.11f}) {
    BodyPart(head, "Eye", "sphere", {x, 0.02f, 0.25f}, {0.08f, 0.11f, 0.05f}, body, kEyes);
    // The highlight shifts by +0.02 on both eyes instead of being mirrored, landing at x = -0.09
    // and 0.13, as if lit from one side. Its z of 0.275 puts it in front of the eye's centre at
    // 0.25.
    BodyPart(head, "EyeShine", "sphere", {x + 0.02f, 0.05f, 0.275f}, Vec3(0.03f), body, kWhite);
    BodyPart(head, "Cheek", "sphere", {x * 1.7f, -0.08f, 0.22f}, {0.09f, 0.05f, 0.03f}, body,
             kBlush);
  }
  BodyPart(head, "Mouth", "sphere", {0, -0.1f, 0.27f}, {0.08f, 0.03f, 0.02f}, body, kDark);
}

// Hair styles by evolution level: a bob, a ponytail with a bow, long hair, two buns, a long
// braid with a tiara.
void Hair(GameObject& hairs, std::size_t level, Color c) {
  GameObject& hair = Node(hairs, "Hair_" + std::to_string(level), {0, 0, 0});
  Part(hair, "Cap", "sphere", {0, 0.06f, -0.03f}, {0.64f, 0.56f, 0.64f}, c);
  Part(hair, "Fringe", "capsule", {0, 0.2f, 0.2f}, {0.5f, 0.09f, 0.16f}, c, {0, 0, 90});
  // Styles repeat after five levels while the colour remains the level's own: level 5 gives 5 % 5
  // = 0, the bob again, in the sixth hair colour.
  switch (level % 5) {
    case 0:
      Part(hair, "Bob", "sphere", {0, -0.12f, -0.08f}, {0.66f, 0.4f, 0.58f}, c);
      break;
    case 1:
      Part(hair, "Tail", "capsule", {0, -0.05f, -0.36f}, {0.17f, 0.2f, 0.17f}, c, {-35, 0, 0});
      Part(hair, "Bow", "sphere", {0, 0.2f, -0.3f}, {0.26f, 0.12f, 0.1f}, kBow);
      break;
    case 2:
      Part(hair, "Long", "capsule", {0, -0.32f, -0.16f}, {0.58f, 0.34f, 0.3f}, c);
      break;
    case 3:
      for (const float x : {-0.25f, 0.25f})
        Part(hair, "Bun", "sphere", {x, 0.3f, -0.05f}, Vec3(0.24f), c);
      Part(hair, "Bob", "sphere", {0, -0.1f, -0.08f}, {0.64f, 0.38f, 0.56f}, c);
      break;
    default:
      Part(hair, "Braid", "capsule", {0, -0.42f, -0.28f}, {0.16f, 0.36f, 0.16f}, c, {-15, 0, 0});
      Part(hair, "Tiara", "ring", {0, 0.26f, 0.02f}, {0.48f, 0.6f, 0.48f}, kGold, {-18, 0, 0});
      Part(hair, "Jewel", "gem", {0, 0.34f, 0.24f}, Vec3(0.1f), {0.4f, 0.85f, 1, 1});
      break;
  }
  // Later levels are built inactive. Outfit follows the same rule, so the figure starts with a
  // matching pair.
  hair.SetActive(level == 0);
}

// Outfits by evolution level, around the torso: a tee and shorts, a dress, a dress with puffed
// sleeves, a long gown with a belt, a gold gown with a cape.
void Outfit(GameObject& outfits, std::size_t level, Color c) {
  GameObject& outfit = Node(outfits, "Outfit_" + std::to_string(level), {0, 0, 0});
  const Color trim = Darker(c, 0.8f);
  Part(outfit, "Top", "capsule", {0, 0.02f, 0}, {0.45f, 0.21f, 0.33f}, c);
  // Wraps like the hair styles, so hair and outfit of one level always come from the same row of
  // five.
  switch (level % 5) {
    case 0:
      Part(outfit, "Shorts", "cylinder", {0, -0.24f, 0}, {0.43f, 0.1f, 0.32f}, trim);
      break;
    case 1:
      Part(outfit, "Skirt", "cone", {0, -0.3f, 0}, {0.78f, 0.16f, 0.6f}, c);
      Part(outfit, "Waist", "cylinder", {0, -0.14f, 0}, {0.4f, 0.03f, 0.31f}, trim);
      break;
    case 2:
      Part(outfit, "Skirt", "cone", {0, -0.36f, 0}, {0.85f, 0.22f, 0.66f}, c);
      for (const float x : {-0.25f, 0.25f})
        Part(outfit, "Sleeve", "sphere", {x, 0.2f, 0}, Vec3(0.2f), Darker(c, 0.92f));
      break;
    case 3:
      Part(outfit, "Gown", "cone", {0, -0.5f, 0}, {0.95f, 0.36f, 0.74f}, c);
      Part(outfit, "Belt", "cylinder", {0, -0.13f, 0}, {0.42f, 0.035f, 0.33f}, kGold);
      break;
    default:
      Part(outfit, "Gown", "cone", {0, -0.5f, 0}, {1.0f, 0.36f, 0.78f}, c);
      Part(outfit, "Cape", "cone", {0, -0.22f, -0.2f}, {0.75f, 0.42f, 0.25f}, trim, {8, 0, 0});
      Part(outfit, "Collar", "ring", {0, 0.25f, 0}, {0.5f, 0.8f, 0.42f}, {1, 1, 1, 1});
      break;
  }
  outfit.SetActive(level == 0);
}

}  // namespace

FigureParts BuildFigure(GameObject& character, const FigureLook& look) {
  character.Add<BlobShadow>().radius = 0.55f;
  GameObject& model = Node(character, "Model", {0, 0, 0});
  LimbPose& bounce = model.Add<LimbPose>();
  bounce.bob = 0.06f;
  // Half the limbs' stride makes the body bob twice per step cycle, once for each foot: every 1.2
  // units against 2.4.
  bounce.stride = kStride / 2;
  bounce.spinState = "Evolve";

  // The body renderer only carries the materials the parts share; the torso under the outfit is
  // its own part.
  GameObject& outfits = Node(model, "Outfits", {0, kTorsoY, 0});
  Renderer& body = outfits.Add<Renderer>();
  body.mesh = "capsule";
  // One material per colour, in slot order. The parts use slots 0 to 5, so the look needs at least
  // six body colours.
  for (std::size_t i = 0; i < look.bodyColors.size(); ++i) {
    Material m;
    m.name = "Body" + std::to_string(i);
    m.color = look.bodyColors[i];
    body.materials.push_back(m);
  }
  body.enabled(false);
  for (std::size_t i = 0; i < look.outfitColors.size(); ++i)
    Outfit(outfits, i, look.outfitColors[i]);

  // The torso hangs from the model, not from the outfits node, so it stays when outfits are
  // switched and that node's children remain outfits only.
  BodyPart(model, "Torso", "capsule", {0, kTorsoY, 0}, {0.4f, 0.2f, 0.3f}, body, kSkin);
  BodyPart(model, "Neck", "cylinder", {0, 1.36f, 0}, {0.13f, 0.06f, 0.13f}, body, kSkin);
  GameObject& head = Node(model, "Head", {0, kHeadY, 0});
  BodyPart(head, "Face", "sphere", {0, 0, 0}, Vec3(0.58f), body, kSkin);
  Face(head, body);
  for (const float x : {-0.29f, 0.29f})
    BodyPart(head, "Ear", "sphere", {x, -0.02f, 0}, {0.08f, 0.12f, 0.08f}, body, kSkin);

  // A node apart from the head, at the same height, so that its child index equals the evolution
  // level.
  GameObject& hairs = Node(model, "Hairs", {0, kHeadY, 0});
  for (std::size_t i = 0; i < look.hairColors.size(); ++i)
    Hair(hairs, i, At(look.hairColors, i, {0.35f, 0.25f, 0.15f, 1}));

  // Each arm shares its phase with the leg on the other side: left leg and right arm at 0, right
  // leg and left arm at 0.5. Only the right arm gets an aim goal.
  Leg(model, "LeftLeg", -0.12f, 0, body);
  Leg(model, "RightLeg", 0.12f, 0.5f, body);
  Arm(model, "LeftArm", -0.27f, 0.5f, 0, body);
  Arm(model, "RightArm", 0.27f, 0, 1, body);
  // The pointers don't own anything; they refer to transforms of objects in the character's tree
  // and are of use only while those objects exist.
  return {&model.transform(), &outfits.transform(), &hairs.transform()};
}

}  // namespace sr
