/*
 * Measures a built level's floors, stations and speed-up pieces, then times spool rides against
 * the runner and reports what does not fit. `Run` goes over the level's children twice: the first
 * pass gathers positions into shared lists, the second tests elements against them, since a stack
 * may ride to a station that comes later in the level. Tallies kept during the second pass (spools
 * per station, spools in all) are judged after it. `CheckPlacedLevel` applies these rules first
 * and the placement rules after them, both adding to the same findings.
 */
#include "content/checks/level_layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "content/levels/scratch_level.h"
#include "fashion/dress_collectable.h"
#include "fashion/phase_controller.h"
#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "track/collectible_spools.h"
#include "track/gate_behaviour.h"
#include "track/platforms.h"
#include "track/spool_gate_controller.h"

namespace sr {

namespace {

// The spool's throw onto the belt: 0.5 s, landing this far ahead of where it started.
constexpr float kThrowSeconds = 0.5f;
constexpr float kThrowAhead = 4;
// The first transfer pass runs this long after the runner meets the rope area.
constexpr float kFirstPass = 0.2f;
// Positions closer than this count as on the track's edge.
constexpr float kEdge = 0.5f;

// Two decimals, so 2.546 reads "2.55 s"; `snprintf` cuts a longer number short rather than write
// past the 32 bytes.
std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(s));
  return text;
}

// World positions of one station, filled in by `Collect`; a part the station lacks leaves its
// value at zero. `spoolsRiding` alone changes later, as `CheckStack` assigns spools to the
// station.
struct Station {
  std::size_t element;
  const PhaseController* controller;
  Vec3 spoolBelt, dressBelt;
  float ropeLine;     // spools end their ride at this z
  float ropeTrigger;  // the runner meets the rope area when its front reaches this z
  float doorLine;
  int ropeSlots;
  int spoolsRiding = 0;
};

// `factor` is already the product of the runner's `boostFactor` and the platform's `speedFactor`:
// 1.5 and 2 give 3 times the run speed.
struct Boost {
  float fromZ, toZ, factor;
};

// Good for one `Run`: the lists and tallies start empty and are not cleared. It holds references
// to the file name, the pointers and the findings, which must outlive it.
class LayoutChecker {
 public:
  LayoutChecker(const std::string& file, const std::vector<std::string>& pointers,
                LayoutFindings& out)
      : file_(file), pointers_(pointers), out_(out) {}

  void Run(Transform& level, const EX_GameManager& game) {
    // An element's index here is its place under the level root and also its place in `pointers_`,
    // so leaving an entry out would shift the names in the messages.
    elements_.assign(level.children().begin(), level.children().end());
    // The runner comes before `Collect`, which multiplies `boostFactor_` into each boost; read
    // later, the boosts would carry the default 1.5 instead of the runner's own value.
    ReadRunner(game);
    for (std::size_t i = 0; i < elements_.size(); ++i) Collect(i, elements_[i]->gameObject());
    for (std::size_t i = 0; i < elements_.size(); ++i) CheckElement(i, elements_[i]->gameObject());
    for (const Station& s : stations_)
      if (s.spoolsRiding > s.ropeSlots)
        Error(s.element, std::to_string(s.spoolsRiding) +
                             " stack spools ride to this station but " + "its rope area has " +
                             std::to_string(s.ropeSlots) +
                             " slots; the others stop on the belt for good");
    // With 6 slots holding 4 placeholders the character takes 4 + 6 = 10 spools, so 11 from stacks
    // and gates bring the warning and 10 do not.
    if (stackSpools_ + gateSpools_ > placeholders_ + slots_)
      Warning(std::nullopt, std::to_string(stackSpools_ + gateSpools_) +
                                " spools from stacks and spool gates but the character " +
                                "takes at most " + std::to_string(placeholders_ + slots_) + " (" +
                                std::to_string(placeholders_) +
                                " placeholders and a second spool " + "in each of " +
                                std::to_string(slots_) + " slots)");
  }

 private:
  void Error(std::optional<std::size_t> element, const std::string& message) {
    out_.errors.push_back(Where(element) + message);
  }
  void Warning(std::optional<std::size_t> element, const std::string& message) {
    out_.warnings.push_back(Where(element) + message);
  }
  std::string Where(std::optional<std::size_t> element) const {
    if (!element || *element >= pointers_.size()) return file_ + ": ";
    return file_ + ": " + pointers_[*element] + ": ";
  }

  // A value that cannot be read (no player, no collider, no prefab) keeps the default given at its
  // member, so the timing rules still run on those numbers.
  void ReadRunner(const EX_GameManager& game) {
    if (const PlayerController* runner = game.player.get()) {
      runSpeed_ = runner->runSpeed;
      boostFactor_ = runner->boostFactor;
      if (const auto* box = runner->gameObject().Get<BoxCollider>())
        runnerHalfDepth_ = box->bounds().Size().z / 2;
      if (const CharacterController* rig = runner->characterController(); rig && rig->spools()) {
        slots_ = static_cast<int>(rig->spools()->children().size());
        for (const Transform* slot : rig->spools()->children())
          for (const Transform* child : slot->children())
            if (const auto* spool = child->gameObject().Get<SpoolController>();
                spool && spool->isClone)
              ++placeholders_;
      }
    }
    if (game.SpoolControllerPrefab) {
      GameObject& probe = Instantiate(*game.SpoolControllerPrefab);
      if (const auto* spool = probe.Get<SpoolController>()) spoolSpeed_ = spool->_speed;
    }
  }

  void Collect(std::size_t i, GameObject& object) {
    const std::string& kind = object.name();
    if (kind == "Floor") {
      // The position is taken as the centre and the scale as the full size: z 50 with scale 100
      // covers z 0 to 100. The box is flat in y, which is enough because `OnTrack` reads x and z.
      const Vec3 p = object.transform().position(), s = object.transform().lossyScale();
      floors_.push_back({{p.x - s.x / 2, p.y, p.z - s.z / 2}, {p.x + s.x / 2, p.y, p.z + s.z / 2}});
    } else if (const auto* station = object.Get<PhaseController>()) {
      Station s{i, station, {}, {}, 0, 0, 0, 0};
      if (const Transform* belt = station->spoolConveyor()) s.spoolBelt = belt->position();
      if (const Transform* belt = station->dressConveyor()) s.dressBelt = belt->position();
      if (const Transform* line = station->ropeAreaTrigger()) {
        s.ropeLine = line->position().z;
        // Without a collider the runner is taken to meet the area at the line itself. With one, it
        // meets the near face first, so its time is shorter than a ride to the line would suggest.
        s.ropeTrigger = s.ropeLine;
        if (const auto* box = line->gameObject().Get<BoxCollider>())
          s.ropeTrigger = box->bounds().min.z;
      }
      if (const Transform* door = station->trigger()) s.doorLine = door->position().z;
      if (const Transform* area = station->ropeArea())
        s.ropeSlots = static_cast<int>(area->children().size());
      stations_.push_back(s);
    } else if (const auto* platform = object.Get<Platforms>();
               platform && platform->PlatformType == Platforms::PlatformTypes::forward) {
      if (const auto* box = object.Get<BoxCollider>())
        boosts_.push_back(
            {box->bounds().min.z, box->bounds().max.z, boostFactor_ * platform->speedFactor});
    }
  }

  // The nearest station to `from` as the spools and dresses choose it: by straight-line distance
  // to the belt, the first of equally near ones.
  Station* Nearest(Vec3 from, bool dressBelt) {
    // Distance ignores direction, so a station behind `from` can win; the callers test for that.
    // The returned pointer goes into `stations_` and holds because the list no longer grows once
    // the checks begin.
    Station* best = nullptr;
    float bestDistance = 0;
    for (Station& s : stations_) {
      const float d = glm::length((dressBelt ? s.dressBelt : s.spoolBelt) - from);
      if (!best || d < bestDistance) {
        best = &s;
        bestDistance = d;
      }
    }
    return best;
  }

  // Seconds the runner needs from z0 to z1 at run speed, sped up on forward floor pieces (the
  // fastest a runner can go, whichever line it takes).
  float RunnerSeconds(float z0, float z1) const {
    // Cutting the way at the ends of the boosts leaves pieces with one constant factor, so testing
    // the middle of a piece is enough. At speed 10 with a 1.5 boost from z 5 to 10, z 0 to 20
    // takes 15 / 10 + 5 / 15 = 1.83 s.
    std::vector<float> cuts{z0, z1};
    for (const Boost& b : boosts_)
      for (const float z : {b.fromZ, b.toZ})
        if (z > z0 && z < z1) cuts.push_back(z);
    std::sort(cuts.begin(), cuts.end());
    float seconds = 0;
    for (std::size_t k = 1; k < cuts.size(); ++k) {
      const float mid = (cuts[k - 1] + cuts[k]) / 2;
      float factor = 1;
      // Overlapping boosts do not multiply: the strongest counts, and a factor below 1 does not
      // slow the runner here.
      for (const Boost& b : boosts_)
        if (mid >= b.fromZ && mid <= b.toZ) factor = std::max(factor, b.factor);
      seconds += (cuts[k] - cuts[k - 1]) / (runSpeed_ * factor);
    }
    return seconds;
  }

  void CheckStack(std::size_t i, const CollectibleSpools& stack) {
    // Counted before a station is looked for, so a stack with no usable station still weighs in
    // the capacity warning.
    ++stackSpools_;
    const Vec3 from =
        stack._spool ? stack._spool->transform().position() : stack.transform().position();
    Station* station = Nearest(from, false);
    if (!station) {
      Error(i, "a stack's spool needs a phase station to ride to; this level has none");
      return;
    }
    const std::string to = "the nearest station (" + pointers_[station->element] + ")";
    if (station->ropeLine <= from.z) {
      Error(i, "its spool would ride to " + to +
                   ", which stands behind the stack: it parks there " +
                   "after the runner has passed");
      return;
    }
    // A spool whose station lies behind it has returned above and takes no rope slot in the count.
    ++station->spoolsRiding;
    // A stack at z 10 with its rope line at z 40 and spool speed 5 needs 0.5 + (40 - 10 - 4) / 5 =
    // 5.7 s. When the throw already lands at or past the line, the throw's time is all it takes.
    const float spoolSeconds =
        from.z + kThrowAhead >= station->ropeLine
            ? kThrowSeconds
            : kThrowSeconds + (station->ropeLine - from.z - kThrowAhead) / spoolSpeed_;
    float touch = from.z;
    if (const auto* box = stack.gameObject().Get<BoxCollider>()) touch = box->bounds().min.z;
    // Both ends are the runner's centre at the moment its front touches, first the stack, then the
    // rope area; the boosts are compared with that centre. The spool may use the first transfer
    // pass as well, so `kFirstPass` is added to the runner's time.
    const float runnerSeconds =
        RunnerSeconds(touch - runnerHalfDepth_, station->ropeTrigger - runnerHalfDepth_) +
        kFirstPass;
    if (spoolSeconds > runnerSeconds)
      Error(i, "its spool reaches the rope area of " + to + " " +
                   Seconds(spoolSeconds - runnerSeconds) + " after the runner (the spool needs " +
                   Seconds(spoolSeconds) + ", the runner " + Seconds(runnerSeconds) +
                   " at run speed " + std::to_string(static_cast<int>(runSpeed_)) + ")");
  }

  void CheckStand(std::size_t i, const DressCollectable& stand) {
    const Vec3 at = stand.transform().position();
    // Chosen by the dress belt, so a stand and a stack at the same spot can belong to different
    // stations.
    const Station* station = Nearest(at, true);
    if (!station)
      Error(i, "a dress stand sends its dresses to a phase station; this level has none");
    else if (station->doorLine <= at.z)
      Warning(i, "its dresses ride to the station at " + pointers_[station->element] +
                     ", which stands behind it: they reach a door the runner has passed");
  }

  bool OnTrack(float x, float z) const {
    // One piece under the point is enough. As each piece is widened by `kEdge`, a gap of up to 1
    // between two pieces counts as track.
    for (const Aabb& f : floors_)
      if (x >= f.min.x - kEdge && x <= f.max.x + kEdge && z >= f.min.z - kEdge &&
          z <= f.max.z + kEdge)
        return true;
    return false;
  }

  void CheckGateGroup(std::size_t i, GameObject& group) {
    std::vector<Aabb> gates;
    for (const Transform* child : group.transform().children())
      if (child->gameObject().Get<GateBehaviour>())
        if (const auto* box = child->gameObject().Get<BoxCollider>())
          gates.push_back(box->bounds());
    // The numbers in the messages count the children that have both a gate and a box, from 0, so
    // they can differ from the child's index.
    for (std::size_t a = 0; a < gates.size(); ++a) {
      const Aabb& g = gates[a];
      if (!OnTrack(g.min.x, g.Centre().z) || !OnTrack(g.max.x, g.Centre().z))
        Error(i, "gate " + std::to_string(a) + " reaches off the track");
      // Gates are compared in x alone, whatever their z. The small margin lets neighbours share an
      // edge: x -4 to 0 beside x 0 to 4 is no overlap.
      for (std::size_t b = a + 1; b < gates.size(); ++b)
        if (g.min.x < gates[b].max.x - 1e-3f && gates[b].min.x < g.max.x - 1e-3f)
          Error(i, "gates " + std::to_string(a) + " and " + std::to_string(b) + " overlap");
    }
  }

  void CheckElement(std::size_t i, GameObject& object) {
    const std::string& kind = object.name();
    if (kind == "Floor" || kind == "Spinner" || kind == "ShineGround") return;
    // A group is judged by the edges of its gates; its own position is not tested against the
    // track.
    if (kind == "GateGroup") {
      CheckGateGroup(i, object);
      return;
    }
    const Vec3 p = object.transform().position();
    if (!OnTrack(p.x, p.z)) Error(i, "stands off the track (no floor piece under it)");
    if (const auto* stack = object.Get<CollectibleSpools>()) CheckStack(i, *stack);
    if (const auto* stand = object.Get<DressCollectable>()) CheckStand(i, *stand);
    // `_spoolCount` counts from zero: a gate with 0 still adds one spool to the total.
    if (const auto* gate = object.Get<SpoolGateController>())
      gateSpools_ += static_cast<int>(gate->_spoolCount) + 1;
  }

  const std::string& file_;
  const std::vector<std::string>& pointers_;
  LayoutFindings& out_;
  std::vector<Transform*> elements_;
  std::vector<Aabb> floors_;
  std::vector<Station> stations_;
  std::vector<Boost> boosts_;
  float runSpeed_ = 10, boostFactor_ = 1.5f, runnerHalfDepth_ = 0.5f, spoolSpeed_ = 5;
  int slots_ = 0, placeholders_ = 0, stackSpools_ = 0, gateSpools_ = 0;
};

}  // namespace

LayoutFindings CheckLevelLayout(const std::filesystem::path& levelFile,
                                const std::filesystem::path& dataFolder,
                                const std::string& shownName) {
  // The findings hold strings of their own, so they can be returned although the scratch scene
  // ends with this function. They stay empty when `PlaceFile` gives no root.
  LayoutFindings findings;
  ScratchLevel scratch(dataFolder);
  ContentFile content(shownName);
  if (GameObject* root = scratch.PlaceFile(levelFile, content))
    CheckPlacedLevel(root->transform(), scratch, shownName, findings);
  return findings;
}

// Child i of `level` is named by entry i of `scratch.pointers()`, so the two must line up. Without
// a game in the scene nothing is checked and `measured` is left as it was.
void CheckPlacedLevel(Transform& level, ScratchLevel& scratch, const std::string& shownName,
                      LayoutFindings& out, LevelPlacementCheck::Measured* measured) {
  const EX_GameManager* game = scratch.game();
  if (!game) return;
  LayoutChecker(shownName, scratch.pointers(), out).Run(level, *game);
  LevelPlacementCheck(shownName, scratch.pointers(), out).Run(level, *game, measured);
}

}  // namespace sr
