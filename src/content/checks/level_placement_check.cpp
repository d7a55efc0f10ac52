/*
 * Turns a built level into a flat list of measured parts and tests them against what the runner
 * and its shots can reach, break or pass. `ReadRunner` first works out the limits from the scene;
 * `Checker::Run` then collects the parts of all elements, finds where the run ends, and checks
 * parts singly, in pairs and as obstacles on the runner's way. The checks share that one list and
 * refer to parts by index or pointer, so it must not change until they are done. It is handed to
 * `measured` as the last step.
 */
#include "content/checks/level_placement_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <utility>

#include "content/checks/element_footprint.h"
#include "content/checks/runner_corridor.h"
#include "economy_ui/ex_incremental_manager.h"
#include "fashion/phase_controller.h"
#include "framework/dp_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "player/bullet_behaviour.h"
#include "player/character_controller.h"
#include "player/ik_controller.h"
#include "player/player_controller.h"
#include "player/player_stat_manager.h"
#include "track/gate_behaviour.h"
#include "track/hazard.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

using Place = ElementTraits::Place;

// Stat curves are read up to this many points (the stats clamp there).
constexpr float kMostCurvePoints = 2000;
// Shots leave a firing slot one or two at a time.
constexpr float kShotsPerFire = 2;
// The strongest floor piece slows the runner by its factor (at most this) on top of slowFactor.
constexpr float kStrongestFloorFactor = 3;
// Boxes closer than this are taken to touch, not overlap.
constexpr float kTouching = 1e-3f;

// One decimal keeps the messages short, at the price that 0.04 reads "0.0".
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

std::string ZRange(const Aabb& box) {
  return "z " + Number(box.min.z) + " to " + Number(box.max.z);
}

// Samples the curve every 25 points from 0 to 2000, both ends included, and keeps the highest
// value. The start at 0 means a curve that stays negative adds nothing.
float CurveTop(const AnimationCurve& curve) {
  float top = 0;
  for (float p = 0; p <= kMostCurvePoints; p += kMostCurvePoints / 80)
    top = std::max(top, curve.Evaluate(p));
  return top;
}

// What the runner and its shots can do, from the scratch scene's objects.
struct Runner {
  // These defaults stand in for whatever `ReadRunner` cannot find, so the position rules work
  // without a player object.
  float clamp = 4, halfWidth = 0.5f, halfDepth = 0.5f, startX = 0, startZ = 0;
  float handX = 0.35f, shotHalfWidth = 0.25f;
  // Infinity means "not known": no health, lock or fashion value exceeds it, so the warnings built
  // on these two ceilings stay silent.
  float damageCeiling = std::numeric_limits<float>::infinity();
  float fashionFromUpgrades = std::numeric_limits<float>::infinity();

  // The clamp holds the runner's centre, so its sides reach half a width further: clamp 4 and half
  // width 0.5 cover x -4.5 to 4.5.
  [[nodiscard]] float ReachLo() const { return -clamp - halfWidth; }
  [[nodiscard]] float ReachHi() const { return clamp + halfWidth; }
  // Shots start at the hand, not the centre, so their line is shifted sideways: with clamp 4, hand
  // 0.35 and half width 0.25 it runs from x -3.9 to 4.6.
  [[nodiscard]] float ShotsLo() const { return -clamp + handX - shotHalfWidth; }
  [[nodiscard]] float ShotsHi() const { return clamp + handX + shotHalfWidth; }
};

Runner ReadRunner(const EX_GameManager& game) {
  Runner r;
  const PlayerController* runner = game.player.get();
  if (!runner) return r;
  const Vec3 at = runner->transform().position();
  r.clamp = runner->clampValue;
  r.startX = at.x;
  r.startZ = at.z;
  if (const auto* box = runner->gameObject().Get<BoxCollider>()) {
    r.halfWidth = box->bounds().Size().x / 2;
    r.halfDepth = box->bounds().Size().z / 2;
  }
  // Stays 0 when there is no bullet to measure, which skips the damage estimate below and leaves
  // the ceiling infinite.
  float bulletSpeed = 0;
  if (const CharacterController* rig = runner->characterController()) {
    if (const IKController* ik = rig->ikController(); ik && ik->hands[0])
      r.handX = ik->hands[0]->position().x - at.x;
    if (rig->_bulletPrefab) {
      // Size and speed are read from a shot made in the scene, so this step adds an object to it.
      GameObject& shot = Instantiate(*rig->_bulletPrefab);
      if (const auto* box = shot.Get<BoxCollider>()) r.shotHalfWidth = box->bounds().Size().x / 2;
      if (const auto* bullet = shot.Get<BulletBehaviour>()) bulletSpeed = bullet->bulletSpeed;
    }
  }
  // The most damage shots can deal to one thing: at the highest fire rate, two shots a turn of
  // the strongest spool, for as long as it lies within the shots' range of a runner going as
  // slowly as it ever goes.
  const DPManager* dp = DPManager::Instance();
  const PlayerStatManager* stats = PlayerStatManager::Instance();
  if (dp && stats && bulletSpeed > 0) {
    const float rate = dp->BaseFireRate + CurveTop(stats->FireRateCurve);
    const float range = dp->BaseRange + CurveTop(stats->BulletRangeCurve);
    // An upgrade level is worth half a point of damage, so 100 levels add 50. The size is
    // converted to float before 1 is taken off; an empty list then gives -1 and loses to the other
    // value instead of wrapping round.
    const float damage = std::max(dp->BaseDamage + 0.5f * LevelPlacementCheck::kStrongUpgradeLevel,
                                  static_cast<float>(game.evolveColors.size()) - 1);
    // The slowest speed gives the highest ceiling, because the target then stays in range longest.
    // Run speed 10 with slow factor 0.6 gives 10 * 0.6 / 3 = 2, unless the creep speed is lower
    // still.
    const float slowest = std::min({runner->runSpeed, PlayerController::kPhaseCreepSpeed,
                                    runner->runSpeed * runner->slowFactor / kStrongestFloorFactor});
    // `range * bulletSpeed` is the distance a shot covers, and divided by `slowest` the seconds a
    // target is under fire. Rate 2, damage 50, range 1, bullet speed 20 and slowest 2 give 2 * 2 *
    // 50 * (20 / 2) = 2000. A speed of 0 would divide by zero, so the ceiling stays infinite then.
    if (slowest > 0)
      r.damageCeiling = rate * kShotsPerFire * damage * (range * bulletSpeed / slowest);
  }
  // Each purchase of the evolution upgrade brings two fashion points.
  if (EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance())
    if (const auto* evolution = upgrades->FindIncremental(ids::kEvolution)) {
      // 100 purchases make 200 points; at an `evolveRate` of 10 points a level that is 20 levels.
      // With a rate of 0 the points themselves serve as the ceiling, which avoids the division.
      const float points = 2.0f * LevelPlacementCheck::kStrongUpgradeLevel;
      r.fashionFromUpgrades =
          evolution->evolveRate > 0 ? points / static_cast<float>(evolution->evolveRate) : points;
    }
  return r;
}

// Serves one `Run`, since `parts_` is filled there and may be moved out at its end. The runner is
// held by reference and must outlive the checker.
class Checker {
 public:
  Checker(const std::string& file, const std::vector<std::string>& pointers, LayoutFindings& out,
          const Runner& runner)
      : file_(file), pointers_(pointers), out_(out), runner_(runner) {}

  void Run(const Transform& level, LevelPlacementCheck::Measured* measured) {
    // Children whose name is no known kind add no parts, but `i` still counts them, so a part's
    // `element` stays a valid index into `pointers_`.
    const auto& children = level.children();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (const ElementKind* kind = ElementKindNamed(children[i]->gameObject().name()))
        ElementFootprint::AddParts(i, *kind, children[i]->gameObject(), parts_);
    // Needs the complete list of parts, and must be set before `CheckPart` and `CheckCorridor`,
    // which compare with it. Parts that do not stand on the track are not checked themselves but
    // still count here and in `FashionCeiling`.
    finishZ_ = FinishZ();
    for (const ElementPart& p : parts_)
      if (p.kind->traits.place == Place::Track) CheckPart(p);
    CheckOverlaps();
    CheckCorridor(measured);
    // Moved last: the checks above read `parts_`, and the corridor's result refers to it by index.
    if (measured) measured->parts = std::move(parts_);
  }

 private:
  std::string Where(const ElementPart& p) const {
    const std::string pointer = p.element < pointers_.size() ? pointers_[p.element] : "/";
    return file_ + ": " + pointer + ": " + (p.label.empty() ? "" : p.label + ": ");
  }
  std::string Name(const ElementPart& p) const {
    const std::string pointer = p.element < pointers_.size() ? pointers_[p.element] : "/";
    return pointer + " (" + std::string(p.kind->name()) + (p.label.empty() ? "" : ", " + p.label) +
           ")";
  }
  void Error(const ElementPart& p, const std::string& message) {
    out_.errors.push_back(Where(p) + message);
  }
  void Warning(const ElementPart& p, const std::string& message) {
    out_.warnings.push_back(Where(p) + message);
  }

  // Where the run's part with elements ends: the Finish line, else the level-end road.
  float FinishZ() const {
    // A Finish wins over a road wherever the two stand in the list; among roads the nearest
    // counts. With neither the answer is infinity: nothing lies past the end, and `CheckCorridor`
    // stops before its search.
    float road = std::numeric_limits<float>::infinity();
    for (const ElementPart& p : parts_) {
      if (p.kind->name() == "Finish") return p.atRest.min.z;
      if (p.kind->traits.place == Place::Road) road = std::min(road, p.atRest.min.z);
    }
    return road;
  }

  // Before the start or past the Finish: told once per element, at its first part there.
  void CheckPlace(const ElementPart& p) {
    // Remembering one element is enough because `Run` adds the parts element by element, so those
    // of one element lie next to each other.
    if (p.element == lastPlaced_) return;
    // A stand-alone part with an empty label and the joint box of the element, so the message
    // names the element and an error needs all of it to be out of bounds. An element that reaches
    // across the Finish passes.
    const ElementPart whole{p.element, p.kind, p.object, "", p.atRest, Whole(p.element)};
    if (whole.swept.max.z < runner_.startZ - runner_.halfDepth) {
      Error(whole, "stands behind the runner's start (" + ZRange(whole.swept) +
                       ", the runner starts at z " + Number(runner_.startZ) + "): no run meets it");
      lastPlaced_ = p.element;
    } else if (whole.swept.min.z > finishZ_ && p.kind->name() != "Finish") {
      Error(whole, "stands past the Finish (" + ZRange(whole.swept) + ", the Finish at z " +
                       Number(finishZ_) + "): the run is over before it");
      lastPlaced_ = p.element;
    }
  }

  // The swept boxes of all parts of `element`, together.
  Aabb Whole(std::size_t element) const {
    bool first = true;
    Aabb all;
    for (const ElementPart& p : parts_) {
      if (p.element != element) continue;
      // The first box replaces `all` instead of joining it; otherwise the corners of a default box
      // would enter the result.
      all = first ? p.swept : Aabb{glm::min(all.min, p.swept.min), glm::max(all.max, p.swept.max)};
      first = false;
    }
    return all;
  }

  void CheckPart(const ElementPart& p) {
    const ElementTraits& t = p.kind->traits;
    CheckPlace(p);
    // True when the swept box lies wholly to one side; a part that touches the range, or moves
    // into it for a moment, is within reach.
    const auto beyond = [&](float lo, float hi) {
      return p.swept.max.x < lo || p.swept.min.x > hi;
    };
    const std::string across = "x " + Number(p.swept.min.x) + " to " + Number(p.swept.max.x);
    // At most one of these two errors is told for a part. A part within the runner's reach, or one
    // the runner need not take, goes on to the test against the shots' line.
    if (t.runnerTakes && beyond(runner_.ReachLo(), runner_.ReachHi()))
      Error(p, "lies beyond the runner's reach (" + across + "; the runner covers x " +
                   Number(runner_.ReachLo()) + " to " + Number(runner_.ReachHi()) + ")");
    else if (t.shotsTarget && beyond(runner_.ShotsLo(), runner_.ShotsHi()))
      Error(p, "lies beyond the shots' line (" + across + "; shots fly at x " +
                   Number(runner_.ShotsLo()) + " to " + Number(runner_.ShotsHi()) + ")");
    if (glm::length(p.drift) > kTouching)
      Warning(p, "moves by (" + Number(p.drift.x) + ", " + Number(p.drift.y) + ", " +
                     Number(p.drift.z) +
                     ") with every cycle of its phases, so it wanders off for good");
    if (const auto* gate = p.object->Get<GateBehaviour>()) CheckGate(p, *gate);
    if (ShotsCannotBreak(p))
      Warning(p, "its health of " + Number(BreakDamage(p)) + " can never be shot down: no run " +
                     "deals more than about " + Number(runner_.damageCeiling) +
                     " damage to one thing");
  }

  // The damage that breaks a part that shots break (a barrier's health), or 0.
  static float BreakDamage(const ElementPart& p) {
    // An unbreakable hazard gives 0 just as a missing one does, so neither counts as too strong
    // for the shots.
    const auto* hazard = p.object->GetInChildren<Hazard>(true);
    return hazard && hazard->breakable() ? hazard->health() : 0;
  }
  bool ShotsCannotBreak(const ElementPart& p) const {
    return p.kind->traits.shotsBreak && BreakDamage(p) > runner_.damageCeiling;
  }

  // Fashion levels a player can hold at `z`: from upgrades, and from the stations passed.
  float FashionCeiling(float z) const {
    // Stations count once their whole box at rest lies before `z`. With 20 levels from upgrades, a
    // passed station of fashion level 2 raises the ceiling to 20 + 2 + 1 = 23.
    float ceiling = runner_.fashionFromUpgrades;
    for (const ElementPart& p : parts_)
      if (const auto* station = p.object->Get<PhaseController>(); station && p.atRest.max.z < z)
        ceiling += static_cast<float>(station->fashionLevel()) + 1;  // a full door adds one
    return ceiling;
  }

  void CheckGate(const ElementPart& p, const GateBehaviour& gate) {
    const DPManager* dp = DPManager::Instance();
    // The multiplier falls back to 1 without a `DPManager`; the damage ceiling is infinite in that
    // case, so no lock warning follows.
    const float lock = gate._lockedGateValue * (dp ? dp->LockedGateMultiplier : 1);
    if (gate.isLockedGate && lock > runner_.damageCeiling)
      Warning(p, "its lock of " + Number(lock) + " can never be shot open: no run deals more " +
                     "than about " + Number(runner_.damageCeiling) + " damage to one gate");
    if (gate.isFasionGate && gate._fashionGateValue > FashionCeiling(p.atRest.min.z))
      Warning(p, "asks for fashion level " + Number(gate._fashionGateValue) +
                     ", which no player holds there (at most about " +
                     Number(FashionCeiling(p.atRest.min.z)) + ")");
  }

  void CheckOverlaps() {
    std::vector<const ElementPart*> track;
    for (const ElementPart& p : parts_)
      if (p.kind->traits.place == Place::Track) track.push_back(&p);
    // Sorted by where they begin in z, so the inner loop can stop at the first part that begins
    // past the end of `track[a]`: the ones after it begin no earlier. Sorting pointers leaves
    // `parts_` in its order, which the indices elsewhere rely on.
    std::sort(track.begin(), track.end(), [](const ElementPart* a, const ElementPart* b) {
      return a->swept.min.z < b->swept.min.z;
    });
    // Pairs of elements already reported, the lower index first, so two elements with several
    // overlapping parts give one error.
    std::set<std::pair<std::size_t, std::size_t>> told;
    for (std::size_t a = 0; a < track.size(); ++a)
      for (std::size_t b = a + 1;
           b < track.size() && track[b]->swept.min.z < track[a]->swept.max.z - kTouching; ++b) {
        const ElementPart& p = *track[a];
        const ElementPart& q = *track[b];
        if (p.element == q.element) continue;
        // The width shared in x: boxes from -2 to 0 and from 0 to 2 share 0 and only touch. Height
        // is not compared, and swept boxes know no time, so two movers that use the same room at
        // different moments are reported too.
        if (std::min(p.swept.max.x, q.swept.max.x) - std::max(p.swept.min.x, q.swept.min.x) <=
            kTouching)
          continue;
        // The error goes to the element that comes later in the level and names the earlier one.
        const ElementPart& later = p.element > q.element ? p : q;
        const ElementPart& earlier = p.element > q.element ? q : p;
        if (!told.insert({earlier.element, later.element}).second) continue;
        Error(later, "overlaps " + Name(earlier) + " (" + ZRange(later.swept) + " against " +
                         ZRange(earlier.swept) + ", movement included)");
      }
  }

  void CheckCorridor(LevelPlacementCheck::Measured* measured) {
    std::vector<RunnerCorridor::Obstruction> blocks;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const ElementPart& p = parts_[i];
      // Parts that neither kill nor block for good leave the way open, whatever their size.
      if (p.kind->traits.place != Place::Track || !(p.blocksForGood || p.kills)) continue;
      // What shots can break stands in the way only where no shot reaches it, or when it takes
      // more than any run deals.
      if (p.kind->traits.shotsBreak && p.swept.max.x > runner_.ShotsLo() &&
          p.swept.min.x < runner_.ShotsHi() && !ShotsCannotBreak(p))
        continue;
      blocks.push_back({p.swept, i});
    }
    RunnerCorridor::Runner runner;
    runner.clamp = runner_.clamp;
    runner.halfWidth = runner_.halfWidth;
    runner.halfDepth = runner_.halfDepth;
    runner.startX = runner_.startX;
    runner.startZ = runner_.startZ;
    // The search follows the runner's centre, so it ends half a depth before the Finish, where the
    // front meets it.
    runner.endZ = finishZ_ - runner_.halfDepth;
    // Stored before the early return, so a level without an end still yields the runner's measures
    // while `way` stays empty.
    if (measured) measured->runner = runner;
    if (!std::isfinite(runner.endZ)) return;
    const RunnerCorridor::Result way = RunnerCorridor::Find(blocks, runner);
    if (measured) {
      measured->way = way;
      // `closedBy` holds the part indices given with the blocks; they are turned into element
      // indices here, so one element can appear more than once.
      for (const std::size_t part : way.closedBy)
        measured->wayClosedBy.push_back(parts_[part].element);
    }
    if (way.reachesEnd || way.closedBy.empty()) return;
    // The error is placed at the first of the closing parts; the others are named in its text as
    // "; together with A, B".
    const ElementPart& first = parts_[way.closedBy.front()];
    std::string with;
    for (std::size_t k = 1; k < way.closedBy.size(); ++k)
      with += (k == 1 ? "; together with " : ", ") + Name(parts_[way.closedBy[k]]);
    Error(first, std::string("closes the runner's way to the Finish: no runner ") +
                     Number(2 * runner_.halfWidth) + " wide, steering within x " +
                     Number(-runner_.clamp) + " to " + Number(runner_.clamp) + ", gets past it (" +
                     ZRange(first.swept) + ", movement included; " +
                     (first.kills ? "touching it loses the run"
                                  : "it knocks the runner back and never breaks") +
                     with + ")");
  }

  const std::string& file_;
  const std::vector<std::string>& pointers_;
  LayoutFindings& out_;
  const Runner& runner_;
  std::vector<ElementPart> parts_;
  float finishZ_ = 0;
  // Starts at a value that no element index takes, so the first element is not mistaken for one
  // already told.
  std::size_t lastPlaced_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace

// `runner` is a named local because the checker keeps a reference to it. It is read before any
// part is measured, and the findings are appended to those already in `out_`.
void LevelPlacementCheck::Run(const Transform& level, const EX_GameManager& game,
                              Measured* measured) {
  const Runner runner = ReadRunner(game);
  Checker(file_, pointers_, out_, runner).Run(level, measured);
}

}  // namespace sr
