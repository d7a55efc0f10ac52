// The framework's part of scene 0: managers, effect templates, the pool and the camera rig, and
// last the level manager.
#include "content/game_scene.h"
#include "framework/dp_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/object_pool.h"
#include "framework/particle_manager.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"

namespace sr {

namespace {

// A key has to stand both in the list and in a Read: without the first it is reported as unknown,
// without the second it is accepted and ignored. Absent keys leave the member's own default.
void ReadDPManager(const Fields& f, DPManager& dp) {
  f.RejectUnknown({"BaseDamage", "BaseFireRate", "BaseRange", "LockedGateMultiplier",
                   "GateEarnMultiplier", "GateMaxEarn", "FinishWallDistance", "Levels",
                   "LevelEndWallHealths", "noThanksTimer", "ShowAds"});
  f.Read("BaseDamage", dp.BaseDamage);
  f.Read("BaseFireRate", dp.BaseFireRate);
  f.Read("BaseRange", dp.BaseRange);
  f.Read("LockedGateMultiplier", dp.LockedGateMultiplier);
  f.Read("GateEarnMultiplier", dp.GateEarnMultiplier);
  f.Read("GateMaxEarn", dp.GateMaxEarn);
  f.Read("FinishWallDistance", dp.FinishWallDistance);
  f.Read("Levels", dp.Levels);
  f.Read("LevelEndWallHealths", dp.LevelEndWallHealths);
  f.Read("noThanksTimer", dp.noThanksTimer);
  f.Read("ShowAds", dp.ShowAds);
}

void ReadGameManager(const Fields& f, EX_GameManager& gm) {
  f.RejectUnknown({"stageCount", "levelEndFashionScores", "dressFashionScores", "evolveDamages",
                   "evolveColors"});
  f.Read("stageCount", gm.stageCount);
  f.Read("levelEndFashionScores", gm.levelEndFashionScores);
  f.Read("dressFashionScores", gm.dressFashionScores);
  f.Read("evolveDamages", gm.evolveDamages);
  f.Read("evolveColors", gm.evolveColors);
  // Checked after the read, so the default that stays for an absent key is tested too.
  // BuildHudObjects later compares this count with 1 to decide on the stage row.
  if (gm.stageCount < 1) f.Problem("stageCount", "must be at least 1");
}

// The four effects: a short particle burst each, tinted by content.
void RegisterEffects(Engine& engine, const Fields& f) {
  f.RejectUnknown(
      {"ObstacleHitParticle", "BulletHitParticle", "FinMoneyCollectParticle", "dressParticle"});
  for (const char* name :
       {"ObstacleHitParticle", "BulletHitParticle", "FinMoneyCollectParticle", "dressParticle"}) {
    // An effect missing from the content gives an empty reader, so its template is still
    // registered, with 0.6, white and 0.5 as its values.
    const Fields e = f.Object(name);
    e.RejectUnknown({"duration", "color", "scale"});
    float duration = 0.6f;
    Color color{1, 1, 1, 1};
    float scale = 0.5f;
    e.Read("duration", duration);
    e.Read("color", color);
    e.Read("scale", scale);
    // Captures by value, because the function can run long after this pass of the loop and its
    // locals are gone.
    engine.prefabs().Register(name, [duration, color, scale](GameObject& root) {
      auto& effect = root.Add<ParticleEffect>();
      effect.duration = duration;
      effect.color = color;
      effect.playOnEnable = false;
      // The effect's renderer holds the particles' material (the dress burst is tinted through
      // it); the host draws the particles themselves.
      auto& renderer = root.Add<Renderer>();
      renderer.mesh = "gem";
      renderer.material().color = color;
      // Switched off so that the gem mesh is not drawn; the renderer is here for its material.
      renderer.enabled(false);
      root.transform().localScale(Vec3(scale));
    });
  }
}

// Gives null in two cases: no name, which is allowed and stays silent, and a name that is not
// registered, which is a problem. The lookup happens at once, so the template must be registered
// before this is called.
const Prefab* Template(Engine& engine, const Fields& f, std::string_view key) {
  std::string name;
  f.Read(key, name);
  if (name.empty()) return nullptr;
  const Prefab* prefab = engine.prefabs().Find(name);
  if (!prefab) f.Problem(key, "unknown template \"" + name + "\"");
  return prefab;
}

void ReadPool(Engine& engine, const Fields& f, ObjectPool& pool) {
  f.RejectUnknown({"objectsToPool"});
  for (const Fields& entry : f.Array("objectsToPool")) {
    entry.RejectUnknown({"prefab", "poolSize"});
    ObjectPool::PooledObject item;
    item.prefab = Template(engine, entry, "prefab");
    entry.Read("poolSize", item.poolSize);
    if (item.poolSize < 0) entry.Problem("poolSize", "must not be negative");
    // Drops entries without a template, whether the name was left out or unknown, so the pool's
    // list holds no null prefab from here.
    if (item.prefab) pool.objectsToPool.push_back(item);
  }
}

// Builds a parent with the camera and up to three marker objects as its children. The camera's and
// the markers' positions are therefore in the same local space, and moving the parent carries them
// all along.
void BuildCameraRig(const Fields& f, EX_CameraManager& rig) {
  f.RejectUnknown({"parentPosition", "cameraLocalPosition", "cameraLocalRotation", "smoothedSpeed",
                   "fieldOfView", "markers"});
  Vec3 parentPosition{0, 0, 0}, localPosition{0, 8, -10}, localRotation{25, 0, 0};
  float fov = 60;
  f.Read("parentPosition", parentPosition);
  f.Read("cameraLocalPosition", localPosition);
  f.Read("cameraLocalRotation", localRotation);
  f.Read("smoothedSpeed", rig.smoothedSpeed);
  f.Read("fieldOfView", fov);

  GameObject& parent = NewObject("CameraParent");
  parent.transform().position(parentPosition);
  GameObject& camera = NewObject("Main Camera", &parent.transform());
  // BuildHudObjects looks for this tag to choose the camera that gets the audio listener.
  camera.tag("MainCamera");
  camera.transform().localPosition(localPosition);
  camera.transform().localEulerAngles(localRotation);
  camera.Add<Camera>().fieldOfView = fov;
  rig.CameraParent = &parent.transform();
  rig.Camera = &camera.transform();

  const std::vector<Fields> markers = f.Array("markers");
  // A wrong count is recorded but does not stop the build: two markers give two positions, and
  // with five the last two are ignored.
  if (markers.size() != 3) f.Problem("markers", "expected three framings: idle, run, finish");
  static constexpr const char* kNames[] = {"IdleCamPos", "RunCamPos", "FinishCamPos"};
  // The bound of 3 also keeps the index inside kNames.
  for (std::size_t i = 0; i < markers.size() && i < 3; ++i) {
    markers[i].RejectUnknown({"position", "rotation"});
    // Starts from the camera's own pose, already read from content, so a marker that gives just a
    // position keeps the camera's rotation.
    Vec3 position = localPosition, rotation = localRotation;
    markers[i].Read("position", position);
    markers[i].Read("rotation", rotation);
    GameObject& marker = NewObject(kNames[i], &parent.transform());
    marker.transform().localPosition(position);
    marker.transform().localEulerAngles(rotation);
    // Order carries the meaning here: index 0 is idle, 1 is run and 2 is finish, as in kNames.
    rig.CameraPositions.emplace_back(&marker.transform());
  }
}

}  // namespace

// The effects come first because the ParticleManager section names templates, and Template finds
// registered ones alone. The game manager also has to exist before the HUD is built, which looks
// it up in the scene.
void BuildFrameworkObjects(Engine& engine, GameConfig& config) {
  RegisterEffects(engine, config.Section("Effects"));

  NewObject("TimeManager").Add<EX_TimeManager>();
  ReadDPManager(config.Section("DPManager"), NewObject("DPManager").Add<DPManager>());

  GameObject& managers = NewObject("GameManager");
  ReadGameManager(config.Section("EX_GameManager"), managers.Add<EX_GameManager>());
  GameObject& banner = NewObject("Banner");
  managers.Get<EX_GameManager>()->Banner = &banner;

  // Left without its list here; BuildLevelObjects finds this object again and fills it once the
  // other builders have registered their templates.
  NewObject("ObjectPool").Add<ObjectPool>();

  GameObject& particles = NewObject("ParticleManager");
  particles.Add<EX_ParticleManager>();
  auto& pm = particles.Add<ParticleManager>();
  const Fields effects = config.Section("ParticleManager");
  effects.RejectUnknown(
      {"ObstacleHitParticle", "BulletHitParticle", "FinMoneyCollectParticle", "dressParticle"});
  // The key is the manager's slot and its value the name of a template, so a slot may point to any
  // registered template, not just the one of the same name.
  pm.ObstacleHitParticle = Template(engine, effects, "ObstacleHitParticle");
  pm.BulletHitParticle = Template(engine, effects, "BulletHitParticle");
  pm.FinMoneyCollectParticle = Template(engine, effects, "FinMoneyCollectParticle");
  pm.dressParticle = Template(engine, effects, "dressParticle");

  BuildCameraRig(config.Section("Camera"), NewObject("CameraManager").Add<EX_CameraManager>());
}

// The ObjectPool section is asked for just when an active pool is found; otherwise its name is not
// remembered and RejectUnknownSections reports it.
void BuildLevelObjects(Engine& engine, GameConfig& config) {
  // Every template is registered by now, so the pool list can name any of them.
  if (ObjectPool* pool = CurrentScene().FindFirstActive<ObjectPool>())
    ReadPool(engine, config.Section("ObjectPool"), *pool);
  // Comes after the pool has its list, because creating this object brings in the level content.
  NewObject("LevelManager").Add<EX_LevelManager>();
}

}  // namespace sr
