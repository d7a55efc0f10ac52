#include "content/levels/spool_elements.h"

#include <string>

#include "content/prefabs/object_builders.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/collectable_spool_trigger.h"
#include "track/collectible_spools.h"
#include "track/spool_gate_controller.h"

namespace sr {

namespace {

constexpr const char* kSpoolTemplate = "Spool";
constexpr const char* kRingSpoolTemplate = "StackSpool";
constexpr Color kStandColor{0.62f, 0.42f, 0.28f, 1};
constexpr Color kStandTrimColor{1, 0.82f, 0.35f, 1};
constexpr Color kRopeColor{1, 1, 1, 1};
constexpr Color kReelColor{0.8f, 0.56f, 0.34f, 1};
constexpr Color kBarBackColor{0.1f, 0.1f, 0.2f, 0.6f};
constexpr Color kBarColor{0.3f, 0.9f, 0.45f, 1};
constexpr Color kGateFrameColor{0.3f, 0.85f, 0.82f, 0.42f};
constexpr Color kGateTopColor{1, 1, 1, 1};
// The ring spools stand this far from the ring's centre.
constexpr float kRingRadius = 0.62f;
constexpr float kGateHeight = 3;
constexpr float kGateDepth = 0.5f;
// Spools on a gate show at four times their carried size; they shrink to it on the way.
constexpr float kGateSpoolScale = 4;
constexpr float kGateSpoolSpacing = 1.1f;
// The spool a stack gives is the carried spool at scale 7: a reel of this size.
constexpr Vec3 kGivenReel{0.2f * 7, 0.125f * 7, 0.2f * 7};
constexpr Vec2 kBarSize{1.6f, 0.24f};

// A bar: a dark back and the fill over it, empty at first.
Image& AddBar(GameObject& canvas, Vec3 at) {
  GameObject& backObject = Child(canvas, "BarBack", at);
  backObject.transform().localScale({kBarSize.x + 0.08f, kBarSize.y + 0.08f, 1});
  AddImage(backObject, "FillbarFrame", kBarBackColor);
  GameObject& fillObject = Child(canvas, "FillBar", at);
  fillObject.transform().localScale({kBarSize.x, kBarSize.y, 1});
  Image& fill = AddImage(fillObject, "Bar", kBarColor);
  fill.fillAmount(0);
  return fill;
}

// One coil of a stack's ring: a pivot at the ring's centre (no renderer of its own) holding the
// wound rope, which the stack colours.
const Prefab* RingSpoolTemplate() {
  Prefabs& prefabs = Engine::Current().prefabs();
  if (const Prefab* found = prefabs.Find(kRingSpoolTemplate)) return found;
  return prefabs.Register(kRingSpoolTemplate, [](GameObject& root) {
    GameObject& rope = Child(root, "Rope", {0, 0, kRingRadius});
    AddShape(rope, "coil", {0.6f, 0.5f, 0.6f}, kRopeColor);
  });
}

using StackValues = CollectibleSpoolsValues;

void BuildStack(GameObject& root, const StackValues& values) {
  AddTrigger(root, {0, 1.25f, 0}, {2, 2.5f, 1.5f});
  CollectibleSpools& stack = root.Add<CollectibleSpools>(values);
  stack._spoolPrefab = RingSpoolTemplate();
  stack._spoolControllerPrefab = Engine::Current().prefabs().Find(kSpoolTemplate);

  // A wooden pedestal with a gold rim, the ring of coils round a centre coil, and on top the
  // spool the stack will give.
  root.Add<BlobShadow>().radius = 1.3f;
  AddShape(Child(root, "Stand", {0, 0.15f, 0}), "cylinder", {1.9f, 0.15f, 1.9f}, kStandColor);
  AddShape(Child(root, "Rim", {0, 0.3f, 0}), "ring", {2.0f, 0.6f, 2.0f}, kStandTrimColor);
  stack._placeHolder = Child(root, "PlaceHolder", {0, 0.75f, 0});
  stack._spoolParent = Child(root, "SpoolParent", {0, 0.75f, 0}).transform();

  GameObject& ropes = Child(root, "Ropes", {0, 0.75f, 0});
  stack._collectableSpoolInnerRope =
      AddShape(Child(ropes, "InnerRope"), "coil", {0.8f, 0.5f, 0.8f}, kRopeColor).transform();
  // Hidden until the first hit: a band of rope winding down as the stack fills.
  GameObject& outer = Child(ropes, "OuterRope", {0, 0.35f, 0}, false);
  stack._collectableSpoolOuterRope =
      AddShape(outer, "coil", {1.7f, 0.12f, 1.7f}, kRopeColor).transform();
  GameObject& stencil = Child(root, "Stencil", {0, 0.02f, 0}, false);
  AddShape(stencil, "ring", {2.6f, 0.2f, 2.6f}, kBarColor);
  stack._stencil = stencil;

  GameObject& given = Child(root, "Spool", {0, 1.2f + kGivenReel.y, 0});
  AddShape(given, "spool", kGivenReel, kReelColor);
  AddShape(Child(given, "Rope"), "coil", {1, 1, 1}, kRopeColor);
  stack._spool = given;

  GameObject& canvas = WorldCanvas(root, "Canvas", {0, 3.4f, -0.3f});
  stack._canvas = canvas;
  stack._ropeLevelText = AddLabel(Child(canvas, "RopeLevelText", {0, 0.5f, 0}), 0.7f);
  stack._staminaFillBar = AddBar(canvas, {0, 0, 0});

  // Shots meet this volume; the runner meets the stack's own.
  GameObject& damage = Child(root, "DamageTrigger");
  AddTrigger(damage, {0, 1.25f, -0.5f}, {2, 2.5f, 0.5f});
  damage.Add<CollectableSpoolTrigger>();
}

// The gate's behaviour's values, the spools it shows (the behaviour keeps their variant's index)
// and its width.
struct PlacedGate : SpoolGateControllerValues {
  int spools = 1;
  float width = 4;
};

void BuildGate(GameObject& root, const PlacedGate& p) {
  AddTrigger(root, {0, kGateHeight / 2, 0}, {p.width, kGateHeight, kGateDepth});
  SpoolGateController& gate = root.Add<SpoolGateController>(p);
  gate._spoolCount = static_cast<SpoolGateController::SpoolCount>(p.spools - 1);

  AddShape(Child(root, "Frame", {0, kGateHeight / 2, 0}), "cube", {p.width, kGateHeight, 0.1f},
           kGateFrameColor);
  AddShape(Child(root, "Top", {0, kGateHeight + 0.1f, 0}), "roundbox",
           {p.width + 0.1f, 0.22f, 0.3f}, kGateTopColor);

  // Every variant waits hidden; the gate shows its own at set-up.
  GameObject& variants = Child(root, "Spools", {0, kGateHeight / 2, -0.2f});
  gate._spools = variants.transform();
  const Prefab* spoolTemplate = Engine::Current().prefabs().Find(kSpoolTemplate);
  static constexpr const char* kVariantNames[] = {"One", "Two", "Three"};
  for (int count = 1; count <= 3; ++count) {
    GameObject& variant = Child(variants, kVariantNames[count - 1], {0, 0, 0}, false);
    if (!spoolTemplate) continue;
    for (int i = 0; i < count; ++i) {
      const float x =
          (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kGateSpoolSpacing;
      GameObject& spool = Instantiate(*spoolTemplate, &variant.transform());
      spool.transform().localPosition({x, 0, 0});
      spool.transform().localScale(Vec3(kGateSpoolScale));
    }
  }

  GameObject& canvas = WorldCanvas(root, "Canvas", {0, kGateHeight + 0.6f, -0.3f});
  gate._currentText = AddLabel(Child(canvas, "CurrentText", {-1.2f, 0.05f, 0}), 0.6f);
  gate._nextText = AddLabel(Child(canvas, "NextText", {1.2f, 0.05f, 0}), 0.6f);
  gate._fillBar = AddBar(canvas, {0, 0, 0});
}

const FieldTable<StackValues> kStackFields{
    "SpoolStack",
    "A ring of spools that the shots wear down; what is left joins the carousel.",
    {Field("spoolCount", &StackValues::_spoolCount, {2, 5}, "spools in the ring"),
     Field("level", &StackValues::_level, {1, 1000}, "an authored level; without it, it is drawn")
         .Marks(&StackValues::_manuelLevel),
     Field("staminaHardness", &StackValues::_staminaHardness, {0.001, 100},
           "base of the stamina it takes: (staminaHardness × level) ^ maxStaminaIncreaseTreshold"),
     Field("maxStaminaIncreaseTreshold", &StackValues::_maxStaminaIncreaseTreshold, {0.01, 5},
           "exponent of the stamina it takes")}};

const FieldTable<PlacedGate> kSpoolGateFields{
    "SpoolGate",
    "A gate whose spools join the carousel when the runner passes it.",
    {Field("spools", &PlacedGate::spools, {1, 3}, "spools it holds"),
     Field("level", &PlacedGate::_spoolLevel, {1, 1000}, "the spools' level"),
     Field("width", &PlacedGate::width, {0.1, 100}, "width of the gate")}};

}  // namespace

const ElementKind kSpoolStackKind{kStackFields,
                                  &ReadThenBuild<StackValues, kStackFields, &BuildStack>,
                                  {.runnerTakes = true, .shotsTarget = true}};
const ElementKind kSpoolGateKind{kSpoolGateFields,
                                 &ReadThenBuild<PlacedGate, kSpoolGateFields, &BuildGate>,
                                 {.runnerTakes = true, .shotsTarget = true}};

}  // namespace sr
