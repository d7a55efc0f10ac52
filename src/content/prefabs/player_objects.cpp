// The player's part of scene 0: the shooting stats, the templates of the rope shot, the spool, the
// character rig and the runner, the runner itself in the scene, and the rope panel on the HUD.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/fields/animator_content.h"
#include "content/prefabs/character_figure.h"
#include "content/fields/common_ranges.h"
#include "content/prefabs/game_scene.h"
#include "content/prefabs/object_builders.h"
#include "content/fields/player_stat_content.h"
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
#include "platform/ui/text.h"
#include "player/bullet_behaviour.h"
#include "player/character_controller.h"
#include "player/ik_controller.h"
#include "player/player_controller.h"
#include "player/player_stat_manager.h"
#include "player/rope_bullet.h"

namespace sr {

namespace {

// Registration and look-up both go through these four constants. The character's builder finds the
// shot and spool templates by them, and the runner's builder finds the character template, so a
// renamed template must change here and not at one of its uses.
constexpr const char* kShotTemplate = "RopeBullet";
constexpr const char* kSpoolTemplate = "Spool";
constexpr const char* kCharacterTemplate = "Character";
constexpr const char* kRunnerTemplate = "Player";
constexpr float kPi = 3.14159265358979f;
// A carried spool: a wooden reel 0.2 wide and 0.25 tall with the rope wound on it. A spool on the
// track is the same one at scale 7, as the stacks make it.
constexpr Vec3 kReelSize{0.2f, 0.125f, 0.2f};
constexpr float kSpoolLabelSize = 0.15f;

// The initialisers are the values the struct holds before config.Read runs. The same pattern
// serves the other value structs below: plain data, a field table that describes it, and a
// Register or Build function that consumes it.
struct ShotValues {
  float bulletSpeed = 20;
  Vec3 colliderSize{0.5f, 0.5f, 1};
  float ropeThickness = 0.12f;
  Color ropeColor{1, 1, 1, 1};
};

const FieldTable<ShotValues> kShotFields{
    "RopeBullet",
    "The rope shot template.",
    {Field("bulletSpeed", &ShotValues::bulletSpeed, {0.1, 1000}, "flight speed along +z"),
     Field("colliderSize", &ShotValues::colliderSize, kSizeRange, "size of the shot's trigger box"),
     Field("ropeThickness", &ShotValues::ropeThickness, {0.001, 10}, "thickness of the rope model"),
     Field("ropeColor", &ShotValues::ropeColor, "colour of the rope before the spool tints it")}};

struct SpoolValues {
  float scale = 0.25f;
  float speed = 5;
  Color coreColor{0.9f, 0.85f, 0.75f, 1};
  Color ropeColor{1, 1, 1, 1};
  Vec3 labelOffset{0, 1.2f, 0};
};

const FieldTable<SpoolValues> kSpoolFields{
    "Spool",
    "The spool template: carried on the character's back and riding the conveyors.",
    {Field("scale", &SpoolValues::scale, {0.001, 100}, "uniform scale of the spool"),
     Field("speed", &SpoolValues::speed, kSpeedRange, "speed of its ride to a station"),
     Field("coreColor", &SpoolValues::coreColor, "colour of the core"),
     Field("ropeColor", &SpoolValues::ropeColor, "colour of the rope before the damage tints it"),
     Field("labelOffset", &SpoolValues::labelOffset, kPlaceRange,
           "where its damage label floats")}};

struct PanelValues {
  Vec2 anchor{0.5f, 0};
  Vec2 position{0, 420};
  float spacing = 150;
  Vec2 size{120, 120};
};

const FieldTable<PanelValues> kPanelFields{
    "Rope panel",
    "The HUD panel that shows the spool of the next slot.",
    {Field("anchor", &PanelValues::anchor, kAnchorRange, "anchor on the screen"),
     Field("position", &PanelValues::position, kScreenRange, "offset from the anchor"),
     Field("spacing", &PanelValues::spacing, kScreenSizeRange, "distance between two indicators"),
     Field("size", &PanelValues::size, kScreenSizeRange, "size of one indicator")}};

// Everything one character needs, including the spool template and the rope panel, which are
// nested and so are read in the same config.Read call. The four colour lists start empty, and an
// empty bodyColors or outfitColors does not pass its check, so those two have to come from the
// configuration.
struct CharacterValues {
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
  std::vector<Color> outfitColors;
  std::vector<Color> hairColors;
  std::vector<Color> shoeColors;
  SpoolValues spool;
  PanelValues ropePanel;
};

// An empty string means there is no problem, as in the checks that follow. Six is the minimum
// because slot 5, the shoes, is the highest slot used by number; longer lists pass, up to the
// limit of 16 in the field table.
std::string BodyColorsProblem(const CharacterValues& v) {
  return v.bodyColors.size() < 6 ? "expected six body materials (0 skin ... 5 shoes)" : "";
}
std::string OutfitColorsProblem(const CharacterValues& v) {
  return v.outfitColors.empty() ? "expected one outfit per evolution level" : "";
}
// Compares lengths only: three outfits with two hairs is a problem, three outfits with four hairs
// is not. Two empty lists pass here, and OutfitColorsProblem reports that case instead.
std::string HairColorsProblem(const CharacterValues& v) {
  return v.hairColors.size() < v.outfitColors.size() ? "expected a hair for every outfit" : "";
}
std::string ShoeColorsProblem(const CharacterValues& v) {
  return v.shoeColors.size() < v.outfitColors.size() ? "expected shoes for every outfit" : "";
}

const FieldTable<CharacterValues> kCharacterFields{
    "Character",
    "The character rig on the runner: its hands, carousel of spools, outfits and skin.",
    {Field("localPosition", &CharacterValues::localPosition, kPlaceRange, "position on the runner"),
     Field("localRotation", &CharacterValues::localRotation, kAngleRange,
           "euler angles on the runner, degrees"),
     Field("ikWeight", &CharacterValues::ikWeight, {0, 1}, "weight of the hand targets"),
     Field("rightHand", &CharacterValues::rightHand, kPlaceRange,
           "right-hand target; shots leave from here"),
     Field("leftHand", &CharacterValues::leftHand, kPlaceRange, "left-hand target"),
     Field("carouselPosition", &CharacterValues::carouselPosition, kPlaceRange,
           "centre of the carousel on the back"),
     Field("slotRadius", &CharacterValues::slotRadius, {0, 100}, "radius of the carousel"),
     Field("slotCount", &CharacterValues::slotCount, {1, 16}, "spools on the carousel"),
     Field("spoolDamage", &CharacterValues::spoolDamage, {0, 1e6},
           "damage of the carried spools before the upgrades load"),
     Field("bodyColors", &CharacterValues::bodyColors, {0, 16},
           "body materials: 0 skin ... 5 shoes")
         .Check(&BodyColorsProblem),
     Field("transparentSkin", &CharacterValues::transparentSkin, "skin while evolving"),
     Field("normalSkin", &CharacterValues::normalSkin, "skin otherwise"),
     Field("outfitColors", &CharacterValues::outfitColors, {0, 64},
           "one outfit per evolution level")
         .Check(&OutfitColorsProblem),
     Field("hairColors", &CharacterValues::hairColors, {0, 64}, "a hair for every outfit")
         .Check(&HairColorsProblem),
     Field("shoeColors", &CharacterValues::shoeColors, {0, 64}, "shoes for every outfit")
         .Check(&ShoeColorsProblem),
     Field("spool", &CharacterValues::spool, kSpoolFields, "the spool template"),
     Field("ropePanel", &CharacterValues::ropePanel, kPanelFields, "the rope panel on the HUD")}};

struct RunnerValues {
  Vec3 position{0, 1, 0};
  Vec3 colliderSize{1, 2, 1};
  float clampValue = 4;
  float runSpeed = 10;
  float runSpeedSideways = 0.5f;
  std::optional<float> slowFactor, boostFactor, RLPlatformSpeed;  // code defaults unless given
};

const FieldTable<RunnerValues> kRunnerFields{
    "Runner",
    "The runner: the moving body that carries the character down the track.",
    {Field("position", &RunnerValues::position, kPlaceRange, "start position"),
     Field("colliderSize", &RunnerValues::colliderSize, kSizeRange,
           "size of the trigger volume that meets the track"),
     Field("clampValue", &RunnerValues::clampValue, {0, 1000}, "how far it may go sideways"),
     Field("runSpeed", &RunnerValues::runSpeed, {0.01, 1000}, "forward speed"),
     Field("runSpeedSideways", &RunnerValues::runSpeedSideways, {0, 1000},
           "sideways speed per unit of drag"),
     Field("slowFactor", &RunnerValues::slowFactor, {0.01, 100},
           "speed factor on a slowing floor piece"),
     Field("boostFactor", &RunnerValues::boostFactor, {0.01, 100},
           "speed factor on a boosting floor piece"),
     Field("RLPlatformSpeed", &RunnerValues::RLPlatformSpeed, {0, 1000},
           "sideways speed on a left or right floor piece")}};

// Leaves the object's scale alone, unlike AddShape, so each caller sets the transform itself. The
// returned reference lets the caller hand the renderer on to a controller.
Renderer& AddRenderer(GameObject& object, std::string mesh, Color color) {
  Renderer& r = object.Add<Renderer>();
  r.mesh = std::move(mesh);
  r.material().color = color;
  return r;
}

// Shot: a body with a trigger box flying down the track, and the rope model with its jiggle chain.
void RegisterShot(Engine& engine, const ShotValues& v) {
  // The builder captures a copy of the values, because `v` refers to a local of BuildPlayerObjects
  // while the registered builder can run whenever a shot is instantiated. The other templates here
  // copy their values for the same reason.
  engine.prefabs().Register(kShotTemplate, [v](GameObject& root) {
    Rigidbody& body = root.Add<Rigidbody>();
    // Without this, gravity would pull the body down during its flight along the track.
    body.useGravity = false;
    BoxCollider& collider = AddTrigger(root, {0, 0, 0}, v.colliderSize);
    BulletBehaviour& bullet = root.Add<BulletBehaviour>();
    bullet.bulletSpeed = v.bulletSpeed;
    bullet.bulletCollider = collider;

    GameObject& rope = Child(root, "Rope");
    // The thickness goes into x and y, while the zero in z gives the rope no length at the moment
    // it is built.
    rope.transform().localScale({v.ropeThickness, v.ropeThickness, 0});
    bullet._ropeRenderer = AddRenderer(rope, "rope", v.ropeColor);
    rope.Add<RopeBullet>();
    GameObject& bones = Child(rope, "RopeBones");
    // A child of the rope, so it already inherits the thickness in x and y and keeps 1 there; its
    // own z scale also starts at zero.
    bones.transform().localScale({1, 1, 0});
    bones.Add<BoneJiggle>();
  });
}

// Spool: a wooden reel, the rope wound on it (tinted by the evolve colour) and a world label for
// the damage.
void RegisterSpool(Engine& engine, const SpoolValues& v) {
  engine.prefabs().Register(kSpoolTemplate, [v](GameObject& root) {
    // Scaling the root shrinks reel, rope and label offset together. With the defaults, a label
    // offset of 1.2 at scale 0.25 ends up 0.3 above the spool's origin, so labelOffset is given in
    // unscaled spool units.
    root.transform().localScale(Vec3(v.scale));
    SpoolController& spool = root.Add<SpoolController>();
    spool._speed = v.speed;

    GameObject& reel = Child(root, "Reel");
    reel.transform().localScale(kReelSize);
    AddRenderer(reel, "spool", v.coreColor);
    GameObject& rope = Child(root, "Rope");
    // The same scale as the reel keeps the two meshes matched; changing one alone would make the
    // winding stand off from the wood or sink into it.
    rope.transform().localScale(kReelSize);
    spool._ropeRenderer = AddRenderer(rope, "coil", v.ropeColor);

    GameObject& label = WorldCanvas(root, "DamageText", v.labelOffset);
    spool._damageText = AddLabel(label, kSpoolLabelSize);
  });
}

void RegisterCharacter(Engine& engine, const CharacterValues& v,
                       std::shared_ptr<const AnimatorController> controller) {
  // Both look-ups happen now, at registration, and not when a character is made, so the shot and
  // the spool must already be registered. The builder keeps the raw pointers, which means those
  // templates have to outlive every use of this one.
  const Prefab* spoolTemplate = engine.prefabs().Find(kSpoolTemplate);
  const Prefab* shotTemplate = engine.prefabs().Find(kShotTemplate);
  engine.prefabs().Register(kCharacterTemplate, [v, controller, spoolTemplate,
                                                 shotTemplate](GameObject& root) {
    Transform& self = root.transform();
    self.localPosition(v.localPosition);
    self.localEulerAngles(v.localRotation);

    root.Add<Animator>().SetController(controller);
    IKController& ik = root.Add<IKController>();
    ik.weight = v.ikWeight;
    CharacterController& rig = root.Add<CharacterController>();
    // The rig holds the template itself, not an instance; no shot is created while the character
    // is being built.
    rig._bulletPrefab = shotTemplate;

    GameObject& rightHand = Child(root, "RightHandTarget", v.rightHand);
    GameObject& leftHand = Child(root, "LeftHandTarget", v.leftHand);
    // The right hand is first and the left second. The targets are children of the character, so
    // their configured positions are relative to it and move with it.
    ik.hands = {Ref<Transform>(&rightHand.transform()), Ref<Transform>(&leftHand.transform())};

    // The figure; its body renderer carries the skin (slot 0) and shoe (slot 5) materials.
    const FigureParts figure = BuildFigure(root, {v.bodyColors, v.outfitColors, v.hairColors});
    rig._outfits = figure.outfits;
    rig._hairs = figure.hairs;
    // With the default colours the two skins differ only in alpha, 0.5 against 1, so an edit to
    // one tint usually needs the same edit to the other.
    rig._transparentSkin = Named("TransparentSkin", v.transparentSkin);
    rig._normalSkin = Named("NormalSkin", v.normalSkin);
    // The number in the name is the position in the list: "Shoes0", "Shoes1" and so on. The check
    // guarantees at least as many shoes as outfits, so an outfit's index is also valid here;
    // surplus colours simply give extra materials.
    for (std::size_t i = 0; i < v.shoeColors.size(); ++i)
      rig._shoeMaterials.push_back(Named("Shoes" + std::to_string(i), v.shoeColors[i]));

    // The carousel on the back: slots around its vertical axis, one spool each.
    GameObject& model = figure.model->gameObject();
    // Hung under the figure's model and not under the character's root, so the carousel follows
    // the model when it moves.
    GameObject& carousel = Child(model, "Spools", v.carouselPosition);
    rig._spools = carousel.transform();
    // The tray under the spools (every child of the carousel is a slot, so it hangs beside it).
    GameObject& tray = Child(model, "Tray", v.carouselPosition + Vec3(0, -0.14f, 0));
    // The width grows with the slot radius so the tray keeps reaching past the spools. The default
    // radius of 0.35 gives 2.6 * 0.35 + 0.1 = 1.01, against a ring of slots 0.7 across.
    tray.transform().localScale({2.6f * v.slotRadius + 0.1f, 0.02f, 2.6f * v.slotRadius + 0.1f});
    AddRenderer(tray, "cylinder", {0.45f, 0.3f, 0.55f, 1});
    // Stands at the carousel's centre but, like the tray, is its sibling: as a child it would be
    // counted as a slot.
    GameObject& hub = Child(model, "Hub", v.carouselPosition);
    hub.transform().localScale({0.08f, 0.16f, 0.08f});
    AddRenderer(hub, "cylinder", {0.35f, 0.25f, 0.45f, 1});
    for (int i = 0; i < v.slotCount; ++i) {
      // Divides the full circle evenly, in radians. Five slots lie 72 degrees apart: Slot_0 has
      // angle 0 and sits at (0, 0, -0.35), and Slot_1 at about (0.333, 0, -0.108). The field's
      // range starts at 1, and a count of zero would skip the loop, so the division never sees
      // zero.
      const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(v.slotCount);
      GameObject& slot =
          Child(carousel, "Slot_" + std::to_string(i),
                {v.slotRadius * std::sin(angle), 0, -v.slotRadius * std::cos(angle)});
      // Tested after the slot is made, so a missing spool template still leaves the full ring of
      // slots, only empty.
      if (!spoolTemplate) continue;
      GameObject& spool = Instantiate(*spoolTemplate, &slot.transform());
      // Set on the instance and not in the template, so other spools made from the same template
      // do not start with the character's damage.
      if (auto* spoolController = spool.Get<SpoolController>())
        spoolController->damage(v.spoolDamage);
    }
  });
}

// Runner: a moving body with the trigger volume that meets the track, and the character rig.
void RegisterRunner(Engine& engine, const RunnerValues& v) {
  // Looked up at registration, so RegisterCharacter has to run before this function.
  const Prefab* characterTemplate = engine.prefabs().Find(kCharacterTemplate);
  engine.prefabs().Register(kRunnerTemplate, [v, characterTemplate](GameObject& root) {
    // This is a world position, while the character is placed relative to it. With the defaults,
    // the runner at height 1 and the character at local height -1 put the figure's origin at
    // height 0, and the trigger box, 2 tall, spans heights 0 to 2. Changing one of these values
    // usually means changing the others.
    root.transform().position(v.position);
    Rigidbody& body = root.Add<Rigidbody>();
    body.useGravity = false;
    AddTrigger(root, {0, 0, 0}, v.colliderSize);
    PlayerController& runner = root.Add<PlayerController>();
    runner.clampValue = v.clampValue;
    runner.runSpeed = v.runSpeed;
    runner.runSpeedSideways = v.runSpeedSideways;
    // An optional that was not given leaves PlayerController's own initial value in place, so
    // those three defaults live in that class and are not repeated here.
    if (v.slowFactor) runner.slowFactor = *v.slowFactor;
    if (v.boostFactor) runner.boostFactor = *v.boostFactor;
    if (v.RLPlatformSpeed) runner.RLPlatformSpeed = *v.RLPlatformSpeed;
    // Nesting the character here means that one Instantiate of the runner builds the whole tree,
    // down to the spools in their slots. Without the character template the runner still exists
    // but has no rig, and BuildPlayerObjects then leaves out the rope panel.
    if (characterTemplate) Instantiate(*characterTemplate, &root.transform());
  });
}

// One rope indicator: an image tinted by the spool colour with its damage text over it.
void BuildRopeIndicator(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                        Ref<Image>& image, Ref<Text>& text) {
  // Builds icon, plate and label, each nested in the one before, and returns the image and the
  // text through the two reference parameters, which are fields of the rig. The child names derive
  // from `name`: "FirstRope" gives "FirstRopePlate" and "FirstRopeText".
  GameObject& icon = Child(parent, name);
  Place(icon, {0.5f, 0.5f}, position, size);
  image = AddImage(icon, "Rope");
  // The damage of the next shot, on a plate that reads over any spool colour.
  GameObject& plate = Child(icon, name + "Plate");
  // The plate is a share of the icon, so it follows the configured size: 120 by 120 gives a plate
  // of 74.4 by 60. The label's font size below is fixed and does not scale with it.
  Place(plate, {0.5f, 0.5f}, {0, 0}, size * Vec2(0.62f, 0.5f));
  AddImage(plate, "Pill");
  GameObject& label = Child(plate, name + "Text");
  Fill(label);
  Text& t = AddLabel(label, 44);
  // A fixed starting text. It equals the default spoolDamage but is not derived from it, so
  // configuring another damage does not change it.
  t.text = "1";
  text = t;
}

// The rope panel: the spool(s) of the next slot; hidden until the run starts.
void BuildRopePanel(Scene& scene, const PanelValues& v, CharacterController& rig) {
  GameObject& canvasObject = scene.CreateObject("RopeUiCanvas");
  canvasObject.Add<Canvas>().space = Canvas::Space::Screen;
  Fill(canvasObject);

  GameObject& panel = Child(canvasObject, "RopePanel");
  // Two spacings wide, enough for both indicators. With the defaults the panel is 300 wide and the
  // icons are centred at -75 and 75, so they cover -135 to -15 and 15 to 135, leaving a gap of 30.
  Place(panel, v.anchor, v.position, {v.spacing * 2, v.size.y});
  BuildRopeIndicator(panel, "FirstRope", {-v.spacing / 2, 0}, v.size, rig._firstRopeUi,
                     rig._firstRopeText);
  // The second indicator gets a parent of its own so it can be switched on and off apart from the
  // first. That parent has the panel's size and centre, which lets both indicators measure their
  // offsets from the same point.
  GameObject& two = Child(panel, "TwoRope");
  Place(two, {0.5f, 0.5f}, {0, 0}, {v.spacing * 2, v.size.y});
  BuildRopeIndicator(two, "SecondRope", {v.spacing / 2, 0}, v.size, rig._secondRopeUi,
                     rig._secondRopeText);
  // Switched off separately from the canvas, so showing the canvas later reveals the first
  // indicator alone until this object is activated too.
  two.SetActive(false);

  // The rig receives both the whole canvas and the second half, as the panel has two independent
  // switches.
  rig._ropeUiCanvas = canvasObject;
  rig._twoRope = two;
  canvasObject.SetActive(false);
}

}  // namespace

// Reads the configuration into plain structs, registers the four templates, instantiates one
// runner, and then connects it to the rope panel and the managers. The game and camera managers
// are looked up in the scene, so they must have been created before this call; where one is not
// found, its wiring is skipped.
void BuildPlayerObjects(Engine& engine, GameConfig& config) {
  Scene& scene = engine.scene();
  // Designer values and references are all set before any creation step of these objects runs.
  scene.BeginBuild();

  ReadPlayerStatManager(config, scene.CreateObject("PlayerStatManager").Add<PlayerStatManager>());

  ShotValues shot;
  config.Read(kShotFields, shot);
  CharacterValues character;
  config.Read(kCharacterFields, character);
  RunnerValues runnerValues;
  config.Read(kRunnerFields, runnerValues);
  // The order matters: the character's registration looks up the shot and the spool, and the
  // runner's looks up the character. Registering a template after its user would leave that user
  // with a failed look-up.
  RegisterShot(engine, shot);
  RegisterSpool(engine, character.spool);
  RegisterCharacter(engine, character, ReadAnimatorController(config));
  RegisterRunner(engine, runnerValues);

  // The look-up result is dereferenced at once, which relies on RegisterRunner having run just
  // above.
  GameObject& runner = Instantiate(*engine.prefabs().Find(kRunnerTemplate));
  auto* player = runner.Get<PlayerController>();
  // The rig sits on the nested character, not on the runner itself, hence the search through the
  // children.
  CharacterController* rig = runner.GetInChildren<CharacterController>(true);
  if (rig) BuildRopePanel(scene, character.ropePanel, *rig);

  if (EX_GameManager* gm = scene.FindFirstActive<EX_GameManager>()) {
    gm->player = player;
    // The same template the carousel spools are made from, so a change to the spool's
    // configuration reaches both uses.
    gm->SpoolControllerPrefab = engine.prefabs().Find(kSpoolTemplate);
  }
  if (EX_CameraManager* camera = scene.FindFirstActive<EX_CameraManager>()) {
    camera->target = runner.transform();
    // Hosts hide the labels of what the runner has passed.
    if (Camera* view = camera->Camera ? camera->Camera->gameObject().Get<Camera>() : nullptr)
      view->subject = runner.transform();
  }

  // Closes the BeginBuild at the top. The optional steps above are all skipped by conditions and
  // not by returning, so this line is still reached; an early return added in between would leave
  // the build open.
  scene.EndBuild();
}

}  // namespace sr
