/*
 * Watches a running game from outside, once a frame, and writes what happens in each level into a
 * report. Observe drives it: a new game manager means a new scene, which NewScene lists; the first
 * frame in state Play opens a record, WatchRun fills it, and EndRun closes it on a win, a loss or
 * a stop. Events are worked out by comparing a frame with the state kept in scene_, for example a
 * gate's collider that has been turned off. Money and purchases are followed between runs too, and
 * go to the latest record.
 */
#include "apps/level_watch.h"

#include <algorithm>
#include <cmath>

#include "content/fields/data_folder.h"
#include "content/levels/level_loader.h"
#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "fashion/fashion_bar_controller.h"
#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/storage/settings_store.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "player/player_stat_manager.h"
#include "track/collectible_spools.h"
#include "track/fin_wall.h"
#include "track/gate_behaviour.h"
#include "track/spool_gate_controller.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

using State = EX_GameManager::STATE;

CharacterController* Rig() {
  const EX_GameManager* gm = EX_GameManager::Instance();
  return gm && gm->player ? gm->player->characterController() : nullptr;
}

// A clone carries the same component as a spool the player owns, so the flag has to be tested as
// well.
bool IsRealSpool(const Transform& t) {
  const auto* spool = t.gameObject().Get<SpoolController>();
  return spool && !spool->isClone;
}

// Fields whose manager or rig is missing keep their defaults. Clones are skipped before the count,
// so they take no firing place: a slot with spools of damage 1, 2 and 4 adds 3 spools but a
// firepower of 3.
StatSample Stats() {
  StatSample s;
  if (const PlayerStatManager* stats = PlayerStatManager::Instance()) {
    s.fireRate = stats->BulletRate();
    s.range = stats->BulletRange();
    s.damage = stats->RopeDamage();
  }
  if (const CharacterController* rig = Rig(); rig && rig->spools()) {
    for (const Transform* slot : rig->spools()->children()) {
      int firing = 0;
      for (const Transform* child : slot->children()) {
        if (!IsRealSpool(*child)) continue;
        ++s.spools;
        // The first two spools of a slot fire.
        if (firing++ < 2) s.firepower += child->gameObject().Get<SpoolController>()->damage();
      }
    }
  }
  return s;
}

// The order of the tests decides for a gate with several flags: one that is both locked and
// limited is "locked".
std::string GateKind(const GateBehaviour& g) {
  if (g.isLockedGate) return "locked";
  if (g.isFasionGate) return "fashion";
  if (g.isLimitedGate) return "limited";
  return "plain";
}

// Each upgrade's level as stored: what the upgrade manager loads (or has loaded) this scene, so
// that its load is not taken for purchases.
std::vector<int> UpgradeLevels() {
  // The larger of the live and the stored level is taken. If 3 is stored and the manager still
  // shows 0, this gives 3, and the later load up to 3 does not look like three purchases.
  std::vector<int> levels;
  if (const EX_IncrementalManager* m = EX_IncrementalManager::Instance())
    for (const auto& inc : m->IncrementalList)
      levels.push_back(
          std::max(inc.level, stored::kUpgradeLevel.ReadInt(0, stored::kUpgradeLevel.For(inc.ID))));
  return levels;
}

// "Levels/Level_3" -> "3".
std::string LevelName(const std::string& path) {
  const std::string prefix = "Levels/Level_";
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

}  // namespace

// An index is kept instead of a pointer, because adding a record may move the others. The pointer
// returned here is for use at once, not for keeping across a new record.
LevelRecord* LevelWatch::Current() {
  if (scene_.recordIndex < 0) return nullptr;
  return &report_.levels[static_cast<std::size_t>(scene_.recordIndex)];
}

// The record that money and purchases belong to: this scene's own, or before its run has begun the
// last one of an earlier scene. Null only while the report is empty.
LevelRecord* LevelWatch::Tail() {
  if (LevelRecord* own = Current()) return own;
  return report_.levels.empty() ? nullptr : &report_.levels.back();
}

// An empty string means that the level is there, or that no level manager exists to ask.
std::string LevelWatch::LoadFailure() {
  const EX_LevelManager* lm = EX_LevelManager::Instance();
  if (!lm || (!lm->levels.empty() && lm->levels.front())) return {};
  // The loader has logged why; read the asset again, quietly, to say it once more here.
  std::string why;
  {
    // The capture lasts only for this block, so logging is back to normal before the reason is
    // returned.
    LogCapture quiet;
    (void)ReadLevelAsset(lm->levelPath, DataFolder(), why);
  }
  return why.empty() ? "Level asset '" + lm->levelPath + "' did not load" : why;
}

void LevelWatch::LoadFailed(const std::string& why) {
  // Marking the scene as ended keeps Observe from opening a second record for it.
  scene_.ended = true;
  scene_.failed = true;
  LevelRecord r;
  r.level = EX_GameManager::LevelNumber();
  if (const EX_LevelManager* lm = EX_LevelManager::Instance())
    r.levelName = LevelName(lm->levelPath);
  r.end = "error";
  r.error = why;
  report_.levels.push_back(std::move(r));
  scene_.recordIndex = static_cast<int>(report_.levels.size()) - 1;
}

void LevelWatch::NewScene(int gameId) {
  // The fresh state drops the old scene's record index and its lists, so nothing below is compared
  // with objects that are gone.
  scene_ = SceneState{};
  scene_.gameId = gameId;
  // The starting point for later differences; money the player already has is not taken for money
  // earned.
  if (const EX_CurrencyManager* currency = EX_CurrencyManager::Instance())
    scene_.money = currency->Money();
  scene_.upgradeLevels = UpgradeLevels();
  if (const std::string why = LoadFailure(); !why.empty()) {
    LoadFailed(why);
    return;
  }
  Scene& scene = CurrentScene();
  // Gates under the same parent form one group, of which one gate is recorded. Comparing with a
  // group's first gate is enough, since all its gates share that parent; gates without a parent
  // fall into one group together.
  for (GateBehaviour* gate : scene.FindAll<GateBehaviour>()) {
    Transform* parent = gate->transform().parent();
    Group* group = nullptr;
    for (Group& g : scene_.groups)
      if (!g.gates.empty() && g.gates.front().gate->transform().parent() == parent) group = &g;
    if (!group) group = &scene_.groups.emplace_back();
    // The kind is noted now, from the flags as the scene loads them, because the lock flag is read
    // again when the gate is passed.
    group->gates.push_back({Ref<GateBehaviour>(gate),
                            Ref<BoxCollider>(gate->gameObject().Get<BoxCollider>()),
                            GateKind(*gate)});
  }
  for (CollectibleSpools* stack : scene.FindAll<CollectibleSpools>())
    scene_.stacks.push_back({Ref<CollectibleSpools>(stack)});
  // The spools credited are one more than the gate's own count: a count of 2 gives 3.
  for (SpoolGateController* gate : scene.FindAll<SpoolGateController>())
    scene_.spoolGates.push_back({Ref<SpoolGateController>(gate),
                                 Ref<BoxCollider>(gate->gameObject().Get<BoxCollider>()),
                                 static_cast<int>(gate->_spoolCount) + 1});
}

void LevelWatch::StartRun() {
  scene_.running = true;
  LevelRecord r;
  r.level = EX_GameManager::LevelNumber();
  if (const EX_LevelManager* lm = EX_LevelManager::Instance())
    r.levelName = LevelName(lm->levelPath);
  // Taken before the first WatchRun, so that the comparison at the end covers the whole run.
  r.before = Stats();
  for (const Stack& s : scene_.stacks)
    if (s.stack) r.stackLevels.push_back(s.stack->_level);
  for (const SpoolGate& g : scene_.spoolGates)
    if (g.gate) r.spoolGateStamina.push_back(g.gate->_maxStamina);
  scene_.spoolsAtStart = r.before.spools;
  scene_.highScoreAtStart = stored::kHighScoreZ.ReadFloat(0);
  scene_.startTime = GameTime().time;
  scene_.startFrame = GameTime().frameCount;
  // Gives the first WatchRun a slot to compare with, so that the starting slot is not counted as a
  // shot.
  if (const CharacterController* rig = Rig()) scene_.slotIndex = rig->spoolIndex();
  report_.levels.push_back(std::move(r));
  scene_.recordIndex = static_cast<int>(report_.levels.size()) - 1;
}

void LevelWatch::WatchRun() {
  LevelRecord& r = *Current();
  if (const CharacterController* rig = Rig(); rig && rig->spools()) {
    const int index = rig->spoolIndex();
    // A changed index means that the slot before it has fired: two shots when it holds two or more
    // children, otherwise one.
    if (index != scene_.slotIndex && scene_.slotIndex >= 0) {
      const Transform* fired = rig->spools()->GetChild(scene_.slotIndex);
      r.shots += fired && fired->childCount() >= 2 ? 2 : 1;
    }
    scene_.slotIndex = index;
  }
  const EX_GameManager* gm = EX_GameManager::Instance();
  const float runnerX = gm && gm->player ? gm->player->transform().position().x : 0;
  // A knock-back sets the runner's speed back, also while it recovers from the one before.
  if (const PlayerController* runner = gm ? gm->player.get() : nullptr) {
    // A hit counts when the flag first appears, or when the speed drops while it is still set.
    // Speeds of 1, 2, 3 and then 1 with the flag set throughout make two hits.
    if (runner->ObstacleHit && (!scene_.knockedBack || runner->currentSpeed < scene_.runnerSpeed))
      ++r.obstacleHits;
    scene_.knockedBack = runner->ObstacleHit;
    scene_.runnerSpeed = runner->currentSpeed;
  }
  for (Group& group : scene_.groups) {
    if (group.done) continue;
    const Gate* passed = nullptr;
    float nearest = 0;
    // One collider turned off marks the whole group as passed, but it may be any of them, so every
    // gate is measured before `closed` is tested.
    bool closed = false;
    for (const Gate& g : group.gates) {
      if (!g.gate || !g.collider) continue;
      closed = closed || !g.collider->enabled();
      const Aabb box = g.collider->bounds();
      // The sideways distance to the gate, 0 when the runner is within its width: for a box from x
      // 1 to 3, a runner at 0.5 is 0.5 away. On a tie the gate listed first stays.
      const float off = runnerX < box.min.x   ? box.min.x - runnerX
                        : runnerX > box.max.x ? runnerX - box.max.x
                                              : 0;
      if (!passed || off < nearest) {
        passed = &g;
        nearest = off;
      }
    }
    if (!closed) continue;
    // Set even when no gate could be measured, so a group is never recorded twice.
    group.done = true;
    if (passed) {
      // The fourth value is the lock as it stands now, beside the kind noted at load, so a gate of
      // kind "locked" can still be recorded as open.
      const Vec3 at = passed->gate->transform().position();
      r.gates.push_back({ids::GateKindOf(passed->gate->_gateType).id, passed->kind,
                         passed->gate->GateValue(), !passed->gate->isLockedGate, at.x, at.z});
    }
  }
  // A stack counts as taken once its spool object is switched off; the flag keeps it from being
  // counted again on later frames.
  for (Stack& s : scene_.stacks)
    if (!s.taken && s.stack && s.stack->_spool && !s.stack->_spool->activeSelf()) {
      s.taken = true;
      ++r.spoolsFromStacks;
    }
  for (SpoolGate& g : scene_.spoolGates)
    if (!g.taken && g.collider && !g.collider->enabled()) {
      g.taken = true;
      r.spoolsFromGates += g.spools;
    }
}

void LevelWatch::EndRun(const std::string& end) {
  // Both flags matter: the first stops WatchRun, the second keeps Observe from opening another
  // record in the same scene.
  scene_.running = false;
  scene_.ended = true;
  LevelRecord& r = *Current();
  r.end = end;
  r.gameTime = GameTime().time - scene_.startTime;
  r.frames = GameTime().frameCount - scene_.startFrame;
  r.after = Stats();
  // Starting with 4 spools, picking up 3 from stacks and 2 from gates and ending with 7 gives 3
  // joined and 2 lost.
  r.spoolsJoined = r.after.spools - scene_.spoolsAtStart;
  r.spoolsLost = r.spoolsFromStacks + r.spoolsFromGates - r.spoolsJoined;
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (gm && gm->fashionBarController) {
    r.fashionLevel = gm->fashionBarController->fashionLevel();
    r.fashionScore = gm->fashionBarController->fashionScore();
  }
  if (gm && end == "lost") r.lostTo = gm->lostTo;
  // A row is reached once the runner's front has come to the front of its walls (rows are told
  // apart by the z they stand at).
  const PlayerController* runner = gm ? gm->player.get() : nullptr;
  const BoxCollider* body = runner ? runner->gameObject().Get<BoxCollider>() : nullptr;
  // The front of the runner's collider, or its own position when it has none, or 0 without a
  // runner.
  const float front = body ? body->bounds().max.z : runner ? runner->transform().position().z : 0;
  std::vector<float> rows, reached;
  // Adds z only when no row is listed within half a unit of it: walls at 100 and 100.3 make one
  // row, one at 100.5 begins another.
  auto add = [](std::vector<float>& list, float z) {
    if (std::none_of(list.begin(), list.end(),
                     [z](float row) { return std::fabs(row - z) < 0.5f; }))
      list.push_back(z);
  };
  for (const FinWall* wall : CurrentScene().FindAll<FinWall>(true)) {
    ++r.walls;
    r.wallsBroken += wall->WallHealth() <= 0;
    const float z = wall->transform().position().z;
    add(rows, z);
    const auto* box = wall->gameObject().Get<BoxCollider>();
    // The small margin lets a runner stopped just short of the wall count: a front at 119.96
    // reaches a wall whose face is at 120.
    if (runner && (box ? box->bounds().min.z : z) <= front + 0.05f) add(reached, z);
  }
  r.wallRows = static_cast<int>(rows.size());
  r.wallRowsReached = static_cast<int>(reached.size());
  if (const EX_CurrencyManager* currency = EX_CurrencyManager::Instance())
    r.moneyEarned = currency->InGameMoney;
  r.highScore = stored::kHighScoreZ.ReadFloat(0);
  r.newHighScore = r.highScore > scene_.highScoreAtStart;
}

// A fall in money only moves the level to compare with. From 100 to 160 after a run banks 60, and
// spending down to 40 takes nothing away from it.
void LevelWatch::WatchMoneyAndPurchases() {
  const EX_CurrencyManager* currency = EX_CurrencyManager::Instance();
  const float money = currency ? currency->Money() : 0;
  LevelRecord* tail = Tail();
  // After a win the bank only rises when the continue button banks the level's money.
  if (tail && scene_.ended && money > scene_.money) tail->moneyBanked += money - scene_.money;
  scene_.money = money;
  const EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance();
  // The levels seen so far are brought up to date in place, not made anew every frame; a level
  // only rises by a purchase (the load brings it to the stored level it starts from).
  if (upgrades && upgrades->IncrementalList.size() == scene_.upgradeLevels.size()) {
    for (std::size_t i = 0; i < scene_.upgradeLevels.size(); ++i) {
      const auto& inc = upgrades->IncrementalList[i];
      // Each step up is one purchase: a rise from 2 to 4 lists the id twice.
      for (int n = scene_.upgradeLevels[i]; n < inc.level; ++n)
        if (tail) tail->upgradesBought.push_back(inc.ID);
      // Never lowered, so a manager that has not loaded its levels yet does not set the count
      // back.
      scene_.upgradeLevels[i] = std::max(scene_.upgradeLevels[i], inc.level);
    }
  } else {
    scene_.upgradeLevels = UpgradeLevels();
  }
  // Outside a run these are written again on each call, so a record ends up with the values from
  // just before the next run starts.
  if (tail && !(Current() && scene_.running)) {
    tail->moneyAfter = money;
    if (upgrades)
      for (const auto& inc : upgrades->IncrementalList) tail->upgradeLevels[inc.ID] = inc.level;
  }
}

void LevelWatch::Observe() {
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm) return;
  // The manager's id changes with each load, so playing the same level again is also seen as a new
  // scene. This has to come before the start test, which relies on the fresh flags.
  if (gm->instanceId() != scene_.gameId) NewScene(gm->instanceId());
  if (!scene_.running && !scene_.ended && gm->state == State::Play) StartRun();
  // Runs in the same call that opened the record, and before the end is tested, so what happens in
  // the last frame is still counted.
  if (scene_.running) {
    WatchRun();
    if (gm->state == State::Win) EndRun("won");
    if (gm->state == State::Lose) EndRun("lost");
  }
  // Comes last, so that a run which ended in this frame is already marked as ended.
  WatchMoneyAndPurchases();
}

// Closes a run under way with the caller's word for the end. Without one it does nothing, so it
// can follow a win or a loss without changing that record.
void LevelWatch::Stop(const std::string& end) {
  if (scene_.running) EndRun(end);
}

}  // namespace sr
