// The player's part of scene 0: the shooting stats, the templates of the rope shot, the spool, the
// character rig and the runner, the runner itself in the scene, and the rope panel on the HUD.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/animator_content.h"
#include "content/character_figure.h"
#include "content/game_scene.h"
#include "content/player_stat_content.h"
#include "fashion/spool_controller.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/bone_jiggle.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/text.h"
#include "player/bullet_behaviour.h"
#include "player/character_controller.h"
#include "player/ik_controller.h"
#include "player/player_controller.h"
#include "player/player_stat_manager.h"
#include "player/rope_bullet.h"

namespace sr {

namespace {

// These names are the keys for both registering and finding the templates, so the two uses have to
// go through the same constant.
constexpr const char* kShotTemplate = "RopeBullet";
constexpr const char* kSpoolTemplate = "Spool";
constexpr const char* kCharacterTemplate = "Character";
constexpr const char* kRunnerTemplate = "Player";
constexpr float kPi = 3.14159265358979f;
// A carried spool: a wooden reel 0.2 wide and 0.25 tall with the rope wound on it. A spool on the
// track is the same one at scale 7, as the stacks make it.
constexpr Vec3 kReelSize{0.2f, 0.125f, 0.2f};
constexpr float kSpoolLabelSize = 0.15f;

// Authored values of the rope shot; an absent field keeps the initial value given here.
struct ShotValues {
  float bulletSpeed = 20;
  Vec3 colliderSize{0.5f, 0.5f, 1};
  float ropeThickness = 0.12f;
  Color ropeColor{1, 1, 1, 1};
};

ShotValues ReadShot(const Fields& f) {
  f.RejectUnknown({"bulletSpeed", "colliderSize", "ropeThickness", "ropeColor"});
  ShotValues v;
  f.Read("bulletSpeed", v.bulletSpeed);
  f.Read("colliderSize", v.colliderSize);
  f.Read("ropeThickness", v.ropeThickness);
  f.Read("ropeColor", v.ropeColor);
  // Written as a negation so that NaN is reported as well as zero and negative speeds.
  if (!(v.bulletSpeed > 0)) f.Problem("bulletSpeed", "must be above 0");
  return v;
}

struct SpoolValues {
  float scale = 0.25f;
  float speed = 5;
  Color coreColor{0.9f, 0.85f, 0.75f, 1};
  Color ropeColor{1, 1, 1, 1};
  // In the spool's own scaled space: at scale 0.25 an offset of 1.2 puts the label 0.3 above the
  // spool's origin.
  Vec3 labelOffset{0, 1.2f, 0};
};

SpoolValues ReadSpool(const Fields& f) {
  f.RejectUnknown({"scale", "speed", "coreColor", "ropeColor", "labelOffset"});
  SpoolValues v;
  f.Read("scale", v.scale);
  f.Read("speed", v.speed);
  f.Read("coreColor", v.coreColor);
  f.Read("ropeColor", v.ropeColor);
  f.Read("labelOffset", v.labelOffset);
  return v;
}

struct CharacterValues {
  // Relative to the runner. With the runner at y 1 and a box 2 tall, -1 brings the character's
  // origin to y 0, the bottom of that box.
  Vec3 localPosition{0, -1, 0};
  Vec3 localRotation{0, 180, 0};
  float ikWeight = 1;
  Vec3 rightHand{0.35f, 1.3f, 0.6f};
  Vec3 leftHand{-0.35f, 1.3f, 0.45f};
  Vec3 carouselPosition{0, 1.3f, -0.45f};
  float slotRadius = 0.35f;
  int slotCount = 5;
  float spoolDamage = 1;
  std::vector<Color> bodyColors;  // one per body material slot: 0 skin, 5 shoes
  Color transparentSkin{1, 0.85f, 0.75f, 0.5f};
  Color normalSkin{1, 0.85f, 0.75f, 1};
  // The outfit, hair and shoe lists run in parallel: the same index in each belongs to the same
  // evolution level.
  std::vector<Color> outfitColors;
  std::vector<Color> hairColors;
  std::vector<Color> shoeColors;
};

CharacterValues ReadCharacter(const Fields& f) {
  f.RejectUnknown({"localPosition", "localRotation", "ikWeight", "rightHand", "leftHand",
                   "carouselPosition", "slotRadius", "slotCount", "spoolDamage", "bodyColors",
                   "transparentSkin", "normalSkin", "outfitColors", "hairColors", "shoeColors",
                   "spool", "ropePanel"});
  CharacterValues v;
  f.Read("localPosition", v.localPosition);
  f.Read("localRotation", v.localRotation);
  f.Read("ikWeight", v.ikWeight);
  f.Read("rightHand", v.rightHand);
  f.Read("leftHand", v.leftHand);
  f.Read("carouselPosition", v.carouselPosition);
  f.Read("slotRadius", v.slotRadius);
  f.Read("slotCount", v.slotCount);
  f.Read("spoolDamage", v.spoolDamage);
  f.Read("bodyColors", v.bodyColors);
  f.Read("transparentSkin", v.transparentSkin);
  f.Read("normalSkin", v.normalSkin);
  f.Read("outfitColors", v.outfitColors);
  f.Read("hairColors", v.hairColors);
  f.Read("shoeColors", v.shoeColors);
  // The problem is recorded and reading goes on, so the count is also raised to 1 to keep the
  // carousel from being built without a slot.
  if (v.slotCount < 1) {
    f.Problem("slotCount", "the carousel needs at least one slot");
    v.slotCount = 1;
  }
  // Six is the minimum because the shoe material is slot 5, the sixth entry; further entries are
  // accepted.
  if (v.bodyColors.size() < 6)
    f.Problem("bodyColors", "expected six body materials (0 skin ... 5 shoes)");
  if (v.outfitColors.empty()) f.Problem("outfitColors", "expected one outfit per evolution level");
  // Longer hair and shoe lists pass, shorter ones do not: three outfits with two hairs would leave
  // the third level without a hair.
  if (v.hairColors.size() < v.outfitColors.size())
    f.Problem("hairColors", "expected a hair for every outfit");
  if (v.shoeColors.size() < v.outfitColors.size())
    f.Problem("shoeColors", "expected shoes for every outfit");
  return v;
}

struct PanelValues {
  Vec2 anchor{0.5f, 0};
  Vec2 position{0, 420};
  // Distance between the centres of the two icons: 150 puts them at x -75 and 75 in a panel 300
  // wide.
  float spacing = 150;
  Vec2 size{120, 120};
};

PanelValues ReadPanel(const Fields& f) {
  f.RejectUnknown({"anchor", "position", "spacing", "size"});
  PanelValues v;
  f.Read("anchor", v.anchor);
  f.Read("position", v.position);
  f.Read("spacing", v.spacing);
  f.Read("size", v.size);
  return v;
}

// Authored values of the runner. The three optional ones stay empty when absent, which lets the
// template builder leave PlayerController's own defaults untouched.
struct RunnerValues {
  Vec3 position{0, 1, 0};
  Vec3 colliderSize{1, 2, 1};
  float clampValue = 4;
  float runSpeed = 10;
  float runSpeedSideways = 0.5f;
  std::optional<float> slowFactor, boostFactor, RLPlatformSpeed;  // code defaults unless given
};

RunnerValues ReadRunner(const Fields& f) {
  f.RejectUnknown({"position", "colliderSize", "clampValue", "runSpeed", "runSpeedSideways",
                   "slowFactor", "boostFactor", "RLPlatformSpeed"});
  RunnerValues v;
  f.Read("position", v.position);
  f.Read("colliderSize", v.colliderSize);
  f.Read("clampValue", v.clampValue);
  f.Read("runSpeed", v.runSpeed);
  f.Read("runSpeedSideways", v.runSpeedSideways);
  // Reads a key only when it is present, so an absent key stays distinguishable from an authored
  // value that happens to equal some default.
  auto optional = [&f](std::string_view key, std::optional<float>& out) {
    if (!f.Has(key)) return;
    float value = 0;
    f.Read(key, value);
    out = value;
  };
  optional("slowFactor", v.slowFactor);
  optional("boostFactor", v.boostFactor);
  optional("RLPlatformSpeed", v.RLPlatformSpeed);
  if (!(v.runSpeed > 0)) f.Problem("runSpeed", "must be above 0");
  // Zero is accepted here, unlike for runSpeed; negative values and NaN are reported.
  if (!(v.clampValue >= 0)) f.Problem("clampValue", "must not be negative");
  return v;
}

// Returns the renderer so that a caller can store it as a component's reference in the same
// statement.
Renderer& AddRenderer(GameObject& object, std::string mesh, Color color) {
  Renderer& r = object.Add<Renderer>();
  r.mesh = std::move(mesh);
  r.material().color = color;
  return r;
}

// Makes a standalone material that belongs to no renderer yet; the character's rig keeps these as
// skins and shoes to choose from.
Material Named(std::string name, Color color) {
  Material m;
  m.name = std::move(name);
  m.color = color;
  return m;
}

// Shot: a body with a trigger box flying down the track, and the rope model with its jiggle chain.
void RegisterShot(Engine& engine, const ShotValues& v) {
  // The values are copied into the builder because the argument is a temporary of
  // BuildPlayerObjects, gone before a shot is instantiated.
  engine.prefabs().Register(kShotTemplate, [v](GameObject& root) {
    Rigidbody& body = root.Add<Rigidbody>();
    // Without gravity the body keeps its height instead of sinking as it flies.
    body.useGravity = false;
    BoxCollider& collider = root.Add<BoxCollider>();
    collider.isTrigger = true;
    collider.size = v.colliderSize;
    BulletBehaviour& bullet = root.Add<BulletBehaviour>();
    bullet.bulletSpeed = v.bulletSpeed;
    bullet.bulletCollider = collider;

    GameObject& rope = root.scene().CreateObject("Rope", &root.transform());
    // The thickness goes to x and y, while the length along z starts at 0, so a new rope has no
    // extent until its z scale is raised. The bones below start the same way.
    rope.transform().localScale({v.ropeThickness, v.ropeThickness, 0});
    bullet._ropeRenderer = AddRenderer(rope, "rope", v.ropeColor);
    rope.Add<RopeBullet>();
    GameObject& bones = root.scene().CreateObject("RopeBones", &rope.transform());
    bones.transform().localScale({1, 1, 0});
    bones.Add<BoneJiggle>();
  });
}

// Spool: a wooden reel, the rope wound on it (tinted by the evolve colour) and a world label for
// the damage.
void RegisterSpool(Engine& engine, const SpoolValues& v) {
  engine.prefabs().Register(kSpoolTemplate, [v](GameObject& root) {
    Scene& scene = root.scene();
    // Reel, rope and label are children, so this one scale sizes the whole spool, its label and
    // the label's offset included.
    root.transform().localScale(Vec3(v.scale));
    SpoolController& spool = root.Add<SpoolController>();
    spool._speed = v.speed;

    GameObject& reel = scene.CreateObject("Reel", &root.transform());
    reel.transform().localScale(kReelSize);
    AddRenderer(reel, "spool", v.coreColor);
    // A separate object of the same size as the reel, so tinting the rope through _ropeRenderer
    // leaves the core's colour alone.
    GameObject& rope = scene.CreateObject("Rope", &root.transform());
    rope.transform().localScale(kReelSize);
    spool._ropeRenderer = AddRenderer(rope, "coil", v.ropeColor);

    GameObject& label = scene.CreateObject("DamageText", &root.transform());
    label.transform().localPosition(v.labelOffset);
    label.Add<Canvas>().space = Canvas::Space::World;
    Text& text = label.Add<Text>();
    text.fontSize = kSpoolLabelSize;
    text.maxFontSize = kSpoolLabelSize;
    spool._damageText = text;
  });
}

// The spool and shot templates are looked up now, not when a character is made, so both must be
// registered before this call. The builder keeps the pointers it finds here.
void RegisterCharacter(Engine& engine, const CharacterValues& v,
                       std::shared_ptr<const AnimatorController> controller) {
  const Prefab* spoolTemplate = engine.prefabs().Find(kSpoolTemplate);
  const Prefab* shotTemplate = engine.prefabs().Find(kShotTemplate);
  engine.prefabs().Register(kCharacterTemplate, [v, controller, spoolTemplate,
                                                 shotTemplate](GameObject& root) {
    Scene& scene = root.scene();
    Transform& self = root.transform();
    // Local, not world, placement: the character is instantiated as a child of the runner and has
    // to move with it.
    self.localPosition(v.localPosition);
    self.localEulerAngles(v.localRotation);

    root.Add<Animator>().SetController(controller);
    IKController& ik = root.Add<IKController>();
    ik.weight = v.ikWeight;
    CharacterController& rig = root.Add<CharacterController>();
    rig._bulletPrefab = shotTemplate;

    // The hand targets are children of the character, so their offsets turn with it; the list
    // given to the IK holds the right hand first, then the left.
    GameObject& rightHand = scene.CreateObject("RightHandTarget", &self);
    rightHand.transform().localPosition(v.rightHand);
    GameObject& leftHand = scene.CreateObject("LeftHandTarget", &self);
    leftHand.transform().localPosition(v.leftHand);
    ik.hands = {Ref<Transform>(&rightHand.transform()), Ref<Transform>(&leftHand.transform())};

    // The figure; its body renderer carries the skin (slot 0) and shoe (slot 5) materials.
    const FigureParts figure = BuildFigure(root, {v.bodyColors, v.outfitColors, v.hairColors});
    // Outfits and hairs come from the built figure, whereas shoes and skins are materials made
    // below; the shoe list keeps the order of shoeColors so that indices still match the outfits.
    rig._outfits = figure.outfits;
    rig._hairs = figure.hairs;
    rig._transparentSkin = Named("TransparentSkin", v.transparentSkin);
    rig._normalSkin = Named("NormalSkin", v.normalSkin);
    for (std::size_t i = 0; i < v.shoeColors.size(); ++i)
      rig._shoeMaterials.push_back(Named("Shoes" + std::to_string(i), v.shoeColors[i]));

    // The carousel on the back: slots around its vertical axis, one spool each.
    GameObject& carousel = scene.CreateObject("Spools", figure.model);
    // Parented to the figure's model rather than the character's root, so the carousel follows the
    // model's own movement.
    carousel.transform().localPosition(v.carouselPosition);
    rig._spools = carousel.transform();
    // The tray under the spools (every child of the carousel is a slot, so it hangs beside it).
    GameObject& tray = scene.CreateObject("Tray", figure.model);
    tray.transform().localPosition(v.carouselPosition + Vec3(0, -0.14f, 0));
    // Grows with the ring so that the slots stay over the tray: for a radius of 0.35 the scale is
    // 2.6 * 0.35 + 0.1 = 1.01, against a ring 0.7 across.
    tray.transform().localScale({2.6f * v.slotRadius + 0.1f, 0.02f, 2.6f * v.slotRadius + 0.1f});
    AddRenderer(tray, "cylinder", {0.45f, 0.3f, 0.55f, 1});
    GameObject& hub = scene.CreateObject("Hub", figure.model);
    hub.transform().localPosition(v.carouselPosition);
    hub.transform().localScale({0.08f, 0.16f, 0.08f});
    AddRenderer(hub, "cylinder", {0.35f, 0.25f, 0.45f, 1});
    for (int i = 0; i < v.slotCount; ++i) {
      GameObject& slot = scene.CreateObject("Slot_" + std::to_string(i), &carousel.transform());
      // Slots are spread evenly over a full turn, and the casts keep the division from being done
      // in integers. With five slots the step is 72 degrees: slot 0 sits at (0, 0, -0.35) and slot
      // 1 at about (0.33, 0, -0.11).
      const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(v.slotCount);
      slot.transform().localPosition(
          {v.slotRadius * std::sin(angle), 0, -v.slotRadius * std::cos(angle)});
      // Without a spool template the slots are still created, only empty.
      if (!spoolTemplate) continue;
      GameObject& spool = Instantiate(*spoolTemplate, &slot.transform());
      // Damage is set per instance, since the spool template itself carries none.
      if (auto* spoolController = spool.Get<SpoolController>())
        spoolController->damage(v.spoolDamage);
    }
  });
}

// Runner: a moving body with the trigger volume that meets the track, and the character rig.
void RegisterRunner(Engine& engine, const RunnerValues& v) {
  // Looked up at registration, so the character template must exist by now; if it does not, the
  // runner is built without a rig.
  const Prefab* characterTemplate = engine.prefabs().Find(kCharacterTemplate);
  engine.prefabs().Register(kRunnerTemplate, [v, characterTemplate](GameObject& root) {
    // A world position, in contrast to the character's local one: the runner is instantiated
    // without a parent.
    root.transform().position(v.position);
    Rigidbody& body = root.Add<Rigidbody>();
    body.useGravity = false;
    BoxCollider& collider = root.Add<BoxCollider>();
    collider.isTrigger = true;
    collider.size = v.colliderSize;
    PlayerController& runner = root.Add<PlayerController>();
    runner.clampValue = v.clampValue;
    runner.runSpeed = v.runSpeed;
    runner.runSpeedSideways = v.runSpeedSideways;
    // Only authored values are written; otherwise the component keeps what its own code set.
    if (v.slowFactor) runner.slowFactor = *v.slowFactor;
    if (v.boostFactor) runner.boostFactor = *v.boostFactor;
    if (v.RLPlatformSpeed) runner.RLPlatformSpeed = *v.RLPlatformSpeed;
    // Makes the rig a child of the runner, which is where BuildPlayerObjects searches for it
    // afterwards.
    if (characterTemplate) Instantiate(*characterTemplate, &root.transform());
  });
}

// Both anchors share one point, so the size is absolute and does not stretch with the parent.
LayoutRect& Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
  LayoutRect& rect = object.Add<LayoutRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.size = size;
  return rect;
}

// One rope indicator: an image tinted by the spool colour with its damage text over it.
void BuildRopeIndicator(Scene& scene, Transform& parent, const std::string& name, Vec2 position,
                        Vec2 size, Ref<Image>& image, Ref<Text>& text) {
  // The image and text are returned through the reference parameters, which lets the caller bind
  // them straight to the rig's fields.
  GameObject& icon = scene.CreateObject(name, &parent);
  Place(icon, {0.5f, 0.5f}, position, size);
  Image& picture = icon.Add<Image>();
  picture.sprite = "Rope";
  image = picture;
  GameObject& label = scene.CreateObject(name + "Text", &icon.transform());
  // Centred on the icon with the same size, so the text covers the picture exactly.
  Place(label, {0.5f, 0.5f}, {0, 0}, size);
  Text& t = label.Add<Text>();
  t.text = "1";
  t.fontSize = 44;
  t.maxFontSize = 44;
  text = t;
}

// The rope panel: the spool(s) of the next slot; hidden until the run starts.
void BuildRopePanel(Scene& scene, const PanelValues& v, CharacterController& rig) {
  GameObject& canvasObject = scene.CreateObject("RopeUiCanvas");
  canvasObject.Add<Canvas>().space = Canvas::Space::Screen;
  LayoutRect& full = canvasObject.Add<LayoutRect>();
  // Anchors at opposite corners with no extra size make the canvas rectangle fill its whole parent
  // area.
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.size = {0, 0};

  GameObject& panel = scene.CreateObject("RopePanel", &canvasObject.transform());
  Place(panel, v.anchor, v.position, {v.spacing * 2, v.size.y});
  BuildRopeIndicator(scene, panel.transform(), "FirstRope", {-v.spacing / 2, 0}, v.size,
                     rig._firstRopeUi, rig._firstRopeText);
  // The second icon sits under its own parent so that it can be shown or hidden without touching
  // the first. That parent has the panel's size and centre, so both icons are positioned in the
  // same coordinates.
  GameObject& two = scene.CreateObject("TwoRope", &panel.transform());
  Place(two, {0.5f, 0.5f}, {0, 0}, {v.spacing * 2, v.size.y});
  BuildRopeIndicator(scene, two.transform(), "SecondRope", {v.spacing / 2, 0}, v.size,
                     rig._secondRopeUi, rig._secondRopeText);
  // Switched off separately from the canvas, so the starting state is a single rope.
  two.SetActive(false);

  rig._ropeUiCanvas = canvasObject;
  rig._twoRope = two;
  canvasObject.SetActive(false);
}

}  // namespace

// Registers the templates in dependency order, then creates the runner and connects it to the HUD,
// the game manager and the camera. Shot and spool come before the character, and the character
// before the runner, because each registration looks up the templates it uses right away.
void BuildPlayerObjects(Engine& engine, GameConfig& config) {
  Scene& scene = engine.scene();
  // Designer values and references are all set before any creation step of these objects runs.
  scene.BeginBuild();

  ReadPlayerStatManager(config.Section("PlayerStatManager"),
                        scene.CreateObject("PlayerStatManager").Add<PlayerStatManager>());

  // One section serves three readers: the character itself, its nested "spool" and, once the rig
  // exists, its nested "ropePanel".
  const Fields character = config.Section("Character");
  RegisterShot(engine, ReadShot(config.Section("RopeBullet")));
  RegisterSpool(engine, ReadSpool(character.Object("spool")));
  RegisterCharacter(engine, ReadCharacter(character),
                    ReadAnimatorController(config.Section("Animator")));
  RegisterRunner(engine, ReadRunner(config.Section("Runner")));

  // The lookup is dereferenced directly because RegisterRunner has just registered this name.
  GameObject& runner = Instantiate(*engine.prefabs().Find(kRunnerTemplate));
  auto* player = runner.Get<PlayerController>();
  // The rig sits on a child of the runner and is missing if no character was built; the panel is
  // then skipped, as it has nothing to bind to.
  CharacterController* rig = runner.GetInChildren<CharacterController>(true);
  if (rig) BuildRopePanel(scene, ReadPanel(character.Object("ropePanel")), *rig);

  // The managers are found, not created, so they have to be in the scene and active before this
  // function runs. A missing one is skipped without a problem being recorded.
  if (EX_GameManager* gm = scene.FindFirstActive<EX_GameManager>()) {
    gm->player = player;
    // The manager gets the template, not one of the carousel's spools, so spools made from it
    // start without the damage assigned to those in the slots.
    gm->SpoolControllerPrefab = engine.prefabs().Find(kSpoolTemplate);
  }
  if (EX_CameraManager* camera = scene.FindFirstActive<EX_CameraManager>()) {
    camera->target = runner.transform();
    // Hosts hide the labels of what the runner has passed.
    if (Camera* view = camera->Camera ? camera->Camera->gameObject().Get<Camera>() : nullptr)
      view->subject = runner.transform();
  }

  // Closes the bracket opened by BeginBuild. An early return added above would skip it and leave
  // the build open.
  scene.EndBuild();
}

}  // namespace sr
