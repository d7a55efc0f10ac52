// The framework's part of scene 0: managers, effect templates, the pool and the camera rig, and
// last the level manager.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/fields/common_ranges.h"
#include "content/prefabs/game_scene.h"
#include "framework/dp_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/object_pool.h"
#include "framework/particle_manager.h"
#include "framework/stored_keys.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"

namespace sr {

namespace {

// A designer list the game splits at commas: at most as many entries as its stored key keeps.
void CheckEntries(const Fields& f, std::string_view key, const std::string& list,
                  const StoredKey& declared) {
  // One more than the commas: "a,b,c" has two and counts as three entries. A trailing comma counts
  // as a further entry.
  const auto entries = static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1;
  if (entries > declared.maxEntries)
    f.Problem(key, "holds " + std::to_string(entries) + " entries; at most " +
                       std::to_string(declared.maxEntries) + " are used");
}

// Takes the limits from the stored key's own declaration, so a field and the settings key that
// overrides it can't drift apart.
FieldRange RangeOf(const StoredKey& k) {
  return {k.min, k.max};
}

// Given to the DPManager table as its check of the whole object. Both lists are tested regardless
// of the first result, so one load can report both.
void CheckDPManager(const Fields& f, DPManager& dp) {
  CheckEntries(f, "Levels", dp.Levels, stored::kLevels);
  CheckEntries(f, "LevelEndWallHealths", dp.LevelEndWallHealths, stored::kLevelEndWallHealths);
}

// Each may be overridden by the settings key of the same role, within the same range.
const FieldTable<DPManager> kDPManagerFields{
    "DPManager",
    "Tuning values. Most readers first read an override key from the settings store with the "
    "field as its default.",
    {Field("BaseDamage", &DPManager::BaseDamage, RangeOf(stored::kBaseDamage),
           "base damage of the shots, the spools and the upgrade steps"),
     Field("BaseFireRate", &DPManager::BaseFireRate, RangeOf(stored::kBaseRate),
           "base fire rate, shots a second"),
     Field("BaseRange", &DPManager::BaseRange, RangeOf(stored::kBaseRange),
           "base range: the seconds a shot flies"),
     Field("LockedGateMultiplier", &DPManager::LockedGateMultiplier,
           RangeOf(stored::kLockedGateMultiplier), "multiplies the lock of every locked gate"),
     Field("GateEarnMultiplier", &DPManager::GateEarnMultiplier, RangeOf(stored::kGateMultiplier),
           "multiplies the points a stat gate gives"),
     Field("GateMaxEarn", &DPManager::GateMaxEarn, RangeOf(stored::kGateMaxEarn),
           "the most points one stat gate gives"),
     Field("FinishWallDistance", &DPManager::FinishWallDistance,
           RangeOf(stored::kFinishWallDistance), "length of one level-end road piece"),
     Field("Levels", &DPManager::Levels,
           "the level order: level names separated by commas (at most 10000)"),
     Field("LevelEndWallHealths", &DPManager::LevelEndWallHealths,
           "base healths of the level-end wall rows, separated by commas (at most 100)"),
     Field("noThanksTimer", &DPManager::noThanksTimer, {0, 3600}, "unused"),
     Field("ShowAds", &DPManager::ShowAds, {0, 1}, "1 when advertising is on")},
    &CheckDPManager};

// Where a list has two ranges, the first bounds how many entries it holds and the second bounds
// each value. The evolve colours have only the first.
const FieldTable<EX_GameManager> kGameManagerFields{
    "EX_GameManager",
    "The level-wide tables of the game manager.",
    {Field("stageCount", &EX_GameManager::stageCount, {1, 100}, "stages of a level"),
     Field("levelEndFashionScores", &EX_GameManager::levelEndFashionScores, {0, 100}, {0, 1e6},
           "fashion score a level-end door asks for, by fashion level"),
     Field("dressFashionScores", &EX_GameManager::dressFashionScores, {0, 100}, {0, 1e6},
           "fashion score a dress gives, by fashion level"),
     Field("evolveDamages", &EX_GameManager::evolveDamages, {0, 100}, {0, 1e9},
           "ascending damage thresholds of the evolve levels"),
     Field("evolveColors", &EX_GameManager::evolveColors, {0, 100},
           "colour of each evolve level")}};

struct EffectValues {
  float duration = 0.6f;
  Color color{1, 1, 1, 1};
  float scale = 0.5f;
};

// The lower limits lie above zero, so a burst always has some length and some size.
const FieldTable<EffectValues> kEffectFields{
    "Effect",
    "A pooled particle effect template: a short burst.",
    {Field("duration", &EffectValues::duration, {0.01, 10}, "seconds the burst lasts"),
     Field("color", &EffectValues::color, "tint of the burst"),
     Field("scale", &EffectValues::scale, {0.01, 100}, "size of the burst")}};

// Adding an effect takes a member here and a row in kEffectSlots. The table of fields and the
// registration both loop over those rows and need no change.
struct EffectsValues {
  EffectValues ObstacleHitParticle, BulletHitParticle, FinMoneyCollectParticle, dressParticle;
};

// The templates are named after their fields.
constexpr std::pair<std::string_view, EffectValues EffectsValues::*> kEffectSlots[] = {
    {"ObstacleHitParticle", &EffectsValues::ObstacleHitParticle},
    {"BulletHitParticle", &EffectsValues::BulletHitParticle},
    {"FinMoneyCollectParticle", &EffectsValues::FinMoneyCollectParticle},
    {"dressParticle", &EffectsValues::dressParticle}};

const FieldTable<EffectsValues> kEffectsFields{
    "Effects", "The effect templates, each registered under its field's name.", [] {
      // This lambda runs once, while the file's static objects are initialised. They are
      // initialised in order of definition, so kEffectFields has to stay above this table.
      std::vector<FieldDecl<EffectsValues>> fields;
      for (const auto& [name, member] : kEffectSlots)
        fields.push_back(Field(name, member, kEffectFields, "an effect template of this name"));
      return fields;
    }()};

// Turns the values read from the config into templates that other sections can name. It has to run
// before any section whose checks look a template up.
void RegisterEffects(Engine& engine, const EffectsValues& v) {
  for (const auto& [name, member] : kEffectSlots) {
    // A copy, which the lambda below captures by value. The builder can run long after this
    // function returns, when the caller's EffectsValues is gone.
    const EffectValues e = v.*member;
    engine.prefabs().Register(std::string(name), [e](GameObject& root) {
      auto& effect = root.Add<ParticleEffect>();
      effect.duration = e.duration;
      effect.color = e.color;
      // Enabling an instance doesn't start the burst, so taking one from the pool shows nothing
      // until something plays it.
      effect.playOnEnable = false;
      // The effect's renderer holds the particles' material (the dress burst is tinted through
      // it); the host draws the particles themselves.
      auto& renderer = root.Add<Renderer>();
      renderer.mesh = "gem";
      renderer.material().color = e.color;
      renderer.enabled(false);
      // One number scales all three axes, so the burst keeps its proportions.
      root.transform().localScale(Vec3(e.scale));
    });
  }
}

// Holds template names rather than templates. BuildFrameworkObjects turns them into pointers once
// the section has been read.
struct ParticleValues {
  std::string ObstacleHitParticle, BulletHitParticle, FinMoneyCollectParticle, dressParticle;
};

// A problem unless `name` is empty or a registered template.
std::string UnknownTemplate(const std::string& name) {
  // An empty result means no problem. The lookup uses the registry as it stands at that moment, so
  // a template registered later would be reported as unknown.
  if (name.empty() || Engine::Current().prefabs().Find(name)) return {};
  return "unknown template \"" + name + "\"";
}

// Gives null both for an empty name and for one that isn't registered; ReadPool relies on this to
// skip such entries.
const Prefab* TemplateNamed(const std::string& name) {
  return name.empty() ? nullptr : Engine::Current().prefabs().Find(name);
}

const FieldTable<ParticleValues> kParticleFields{
    "ParticleManager",
    "The effect templates the particle spawner plays; empty leaves one out.",
    {Field("ObstacleHitParticle", &ParticleValues::ObstacleHitParticle,
           "template played where a shot meets an obstacle")
         .Check([](const ParticleValues& v) { return UnknownTemplate(v.ObstacleHitParticle); }),
     Field("BulletHitParticle", &ParticleValues::BulletHitParticle,
           "template played where a shot hits")
         .Check([](const ParticleValues& v) { return UnknownTemplate(v.BulletHitParticle); }),
     Field("FinMoneyCollectParticle", &ParticleValues::FinMoneyCollectParticle,
           "template played where the runner takes road money")
         .Check([](const ParticleValues& v) { return UnknownTemplate(v.FinMoneyCollectParticle); }),
     Field("dressParticle", &ParticleValues::dressParticle,
           "template played where a dress reaches the door")
         .Check([](const ParticleValues& v) { return UnknownTemplate(v.dressParticle); })}};

// An entry that names no size asks for ten idle instances.
struct PoolEntry {
  std::string prefab;
  int poolSize = 10;
};

struct PoolValues {
  std::vector<PoolEntry> objectsToPool;
};

// An empty name passes this check, and ReadPool then leaves the entry out of the pool.
const FieldTable<PoolEntry> kPoolEntryFields{
    "Pooled template",
    "One template the pool keeps idle instances of.",
    {Field("prefab", &PoolEntry::prefab, "the template's name").Check([](const PoolEntry& e) {
       return UnknownTemplate(e.prefab);
     }),
     Field("poolSize", &PoolEntry::poolSize, {0, 1000}, "idle instances made at start")}};

const FieldTable<PoolValues> kPoolFields{
    "ObjectPool",
    "The pool of shots and effects.",
    {Field("objectsToPool", &PoolValues::objectsToPool, {0, 64}, kPoolEntryFields,
           "the pooled templates")}};

// Copies the usable entries into the pool in config order. With three entries of which the second
// has an empty name, the pool gets two. Entries are appended, so a second call would add them all
// again.
void ReadPool(GameConfig& config, ObjectPool& pool) {
  PoolValues v;
  config.Read(kPoolFields, v);
  for (const PoolEntry& entry : v.objectsToPool)
    if (const Prefab* prefab = TemplateNamed(entry.prefab))
      pool.objectsToPool.push_back({prefab, entry.poolSize});
}

// The two flags tell a framing part that was left out from one written as zero: position [0, 0, 0]
// is a real choice, while no position means the camera's own.
struct MarkerValues {
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  bool hasPosition = false;
  bool hasRotation = false;
};

const FieldTable<MarkerValues> kMarkerFields{
    "Camera framing",
    "One framing of the camera; a part left out is the camera's own.",
    {Field("position", &MarkerValues::position, kPlaceRange, "local position of the camera")
         .Marks(&MarkerValues::hasPosition),
     Field("rotation", &MarkerValues::rotation, kAngleRange, "local euler angles in degrees")
         .Marks(&MarkerValues::hasRotation)}};

// The initial values describe a rig that works without any config, except for the markers, which
// start empty.
struct CameraValues {
  Vec3 parentPosition{0, 0, 0};
  Vec3 cameraLocalPosition{0, 8, -10};
  Vec3 cameraLocalRotation{25, 0, 0};
  float smoothedSpeed = 0.35f;
  float fieldOfView = 60;
  std::vector<MarkerValues> markers;
};

// The marker range {3, 3} asks for exactly three framings. Their meaning comes from their position
// in the list alone, so this order must match kNames in BuildCameraRig.
const FieldTable<CameraValues> kCameraFields{
    "Camera",
    "The camera rig that follows the runner.",
    {Field("parentPosition", &CameraValues::parentPosition, kPlaceRange, "position of the rig"),
     Field("cameraLocalPosition", &CameraValues::cameraLocalPosition, kPlaceRange,
           "the camera's position in the rig"),
     Field("cameraLocalRotation", &CameraValues::cameraLocalRotation, kAngleRange,
           "the camera's euler angles in degrees"),
     Field("smoothedSpeed", &CameraValues::smoothedSpeed, {0.001, 1},
           "how quickly the rig catches up with the runner, per physics step"),
     Field("fieldOfView", &CameraValues::fieldOfView, {1, 179}, "vertical field of view, degrees"),
     Field("markers", &CameraValues::markers, {3, 3}, kMarkerFields,
           "the framings in order: idle, run, finish")}};

// Builds a parent object that carries the camera and the framing markers as siblings. Since all of
// them use local coordinates of that parent, a marker's position and angles can be compared with
// the camera's directly, wherever the rig has moved. The manager receives only pointers to these
// transforms.
void BuildCameraRig(const CameraValues& v, EX_CameraManager& rig) {
  rig.smoothedSpeed = v.smoothedSpeed;
  GameObject& parent = NewObject("CameraParent");
  parent.transform().position(v.parentPosition);
  GameObject& camera = NewObject("Main Camera", &parent.transform());
  camera.tag("MainCamera");
  camera.transform().localPosition(v.cameraLocalPosition);
  camera.transform().localEulerAngles(v.cameraLocalRotation);
  camera.Add<Camera>().fieldOfView = v.fieldOfView;
  rig.CameraParent = &parent.transform();
  rig.Camera = &camera.transform();

  static constexpr const char* kNames[] = {"IdleCamPos", "RunCamPos", "FinishCamPos"};
  // Bounded by both the list and the three names, so a list of another length can't read past
  // kNames; a shorter one just gives fewer markers.
  for (std::size_t i = 0; i < v.markers.size() && i < 3; ++i) {
    const MarkerValues& m = v.markers[i];
    GameObject& marker = NewObject(kNames[i], &parent.transform());
    // Position and angles fall back separately. A marker with only a rotation of [10, 0, 0] keeps
    // the camera's position, by default (0, 8, -10), and takes the new angles.
    marker.transform().localPosition(m.hasPosition ? m.position : v.cameraLocalPosition);
    marker.transform().localEulerAngles(m.hasRotation ? m.rotation : v.cameraLocalRotation);
    // Appended in config order, so index 0 is idle, 1 is run and 2 is finish.
    rig.CameraPositions.emplace_back(&marker.transform());
  }
}

}  // namespace

// Creates the managers and reads their config sections in an order that matters: the effect
// templates are registered before the particle section is read, because that section's checks look
// them up by name. The pool is created here but its list is filled later, in BuildLevelObjects.
void BuildFrameworkObjects(Engine& engine, GameConfig& config) {
  EffectsValues effects;
  config.Read(kEffectsFields, effects);
  RegisterEffects(engine, effects);

  NewObject("TimeManager").Add<EX_TimeManager>();
  config.Read(kDPManagerFields, NewObject("DPManager").Add<DPManager>());

  GameObject& managers = NewObject("GameManager");
  config.Read(kGameManagerFields, managers.Add<EX_GameManager>());
  GameObject& banner = NewObject("Banner");
  // The banner is created after the manager, so it is fetched again here to receive the pointer.
  managers.Get<EX_GameManager>()->Banner = &banner;

  // Stays without entries for now, since its list may name templates that are registered only
  // after this function.
  NewObject("ObjectPool").Add<ObjectPool>();

  GameObject& particles = NewObject("ParticleManager");
  // Both particle components sit on the same object; only the second one receives templates from
  // the config.
  particles.Add<EX_ParticleManager>();
  auto& pm = particles.Add<ParticleManager>();
  ParticleValues templates;
  config.Read(kParticleFields, templates);
  // Names become pointers here, and a name left empty becomes null, which means that effect is
  // left out.
  pm.ObstacleHitParticle = TemplateNamed(templates.ObstacleHitParticle);
  pm.BulletHitParticle = TemplateNamed(templates.BulletHitParticle);
  pm.FinMoneyCollectParticle = TemplateNamed(templates.FinMoneyCollectParticle);
  pm.dressParticle = TemplateNamed(templates.dressParticle);

  CameraValues camera;
  config.Read(kCameraFields, camera);
  BuildCameraRig(camera, NewObject("CameraManager").Add<EX_CameraManager>());
}

// Must run after BuildFrameworkObjects, which creates the pool. If no active pool is found, its
// config section isn't read at all.
void BuildLevelObjects(Engine&, GameConfig& config) {
  // Every template is registered by now, so the pool list can name any of them.
  if (ObjectPool* pool = CurrentScene().FindFirstActive<ObjectPool>()) ReadPool(config, *pool);
  // Created after the pool has its list, so the entries are in place before the level manager
  // exists.
  NewObject("LevelManager").Add<EX_LevelManager>();
}

}  // namespace sr
