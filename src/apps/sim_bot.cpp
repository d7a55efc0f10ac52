#include "apps/sim_bot.h"

#include <algorithm>
#include <cmath>

#include "fashion/dress_collectable.h"
#include "fashion/fashion_bar_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/physics/box_collider.h"
#include "player/player_controller.h"
#include "track/collectible_spools.h"
#include "track/fin_wall.h"
#include "track/gate_behaviour.h"
#include "track/obstacles.h"
#include "track/spool_gate_controller.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

constexpr float kHorizon = 32;       // how far ahead the bot looks
constexpr float kHalfWidth = 0.5f;   // the runner's half width
constexpr float kAvoidAhead = 12;    // obstacles nearer than this are steered around
constexpr float kStandTouch = 4.5f;  // a dress stand nearer than this must not be touched
constexpr float kFingerY = 600;
// A thing this far behind the runner stays behind (money hops and drops where its wall stood).
constexpr float kLeftBehind = 10;
// Things are not looked at while they lie this much beyond the horizon.
constexpr float kWakeMargin = 4;
constexpr float kObstacleWakeMargin = 16;

// The lanes it considers, evenly across the runner's steering clamp (every quarter unit for the
// shipped clamp of 4): a player may run along the very edge, and so may the bot.
constexpr int kLanes = 33;

// The noisy player looks again every this many frames, and then sees obstacles only this near.
constexpr int kNoisyReplanFrames = 12;
constexpr float kNoisyAvoidAhead = 6;
// How far its finger misses the lane it meant, at most, and how often it takes a wrong gate.
constexpr float kNoisyAimError = 0.6f;
constexpr float kNoisyMissedGroups = 0.3f;

// A well-mixed 64-bit value of `x` (splitmix64's finaliser).
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

struct LaneSpan {
  int first, last;
};

// kLanes lanes from x -clamp to clamp.
struct Lanes {
  float first, step;

  explicit Lanes(float clamp) : first(-clamp), step(2 * clamp / (kLanes - 1)) {}
  [[nodiscard]] float X(int i) const { return first + step * static_cast<float>(i); }
  // The lanes [first, last) whose x may lie within [lo, hi]: the exact test is still made lane
  // by lane, a lane to spare on each side keeps rounding out of it. A NaN bound gives no lanes.
  [[nodiscard]] LaneSpan Span(float lo, float hi) const {
    auto index = [this](float x) {
      const float i = (x - first) / step;
      return i >= 0 ? (i < kLanes ? static_cast<int>(i) : kLanes) : 0;
    };
    return {std::max(0, index(lo) - 1), std::min(kLanes, index(hi) + 2)};
  }
  // The lanes whose runner may touch `box` with `margin` to spare.
  [[nodiscard]] LaneSpan Near(const Aabb& box, float margin) const {
    return Span(box.min.x - kHalfWidth - margin, box.max.x + kHalfWidth + margin);
  }
};

bool Alive(const Ref<Collider>& c) {
  return c && c->enabled() && c->gameObject().activeInHierarchy();
}

// The runner, whose half span is kHalfWidth, overlaps [min, max] at lane x.
bool Touches(float x, const Aabb& box, float margin = 0) {
  return x + kHalfWidth + margin > box.min.x && x - kHalfWidth - margin < box.max.x;
}

// Shots leave from about the runner's x and fly straight on.
bool Shoots(float x, const Aabb& box) {
  return x > box.min.x && x < box.max.x;
}

}  // namespace

namespace {

constexpr std::pair<std::string_view, SimBot::Mode> kModeNames[] = {{"best", SimBot::Mode::Best},
                                                                    {"still", SimBot::Mode::Still},
                                                                    {"worst", SimBot::Mode::Worst},
                                                                    {"noisy", SimBot::Mode::Noisy}};

}  // namespace

std::optional<SimBot::Mode> SimBot::ModeNamed(std::string_view name) {
  for (const auto& [text, mode] : kModeNames)
    if (text == name) return mode;
  return std::nullopt;
}

std::string_view SimBot::Name(Mode mode) {
  for (const auto& [text, m] : kModeNames)
    if (m == mode) return text;
  return "best";
}

// The bot draws from a generator of its own, so its mode changes no draw of the game.
SimBot::SimBot(Mode mode, std::uint64_t seed)
    : mode_(mode), seed_(seed), random_(Mix(seed ^ 0xb07b07b07ULL)) {}

bool SimBot::MissesGroup(int group) const {
  // By the level and the group, which repeat from run to run (object ids need not).
  const auto level = static_cast<std::uint64_t>(static_cast<std::uint32_t>(levelNumber_));
  const std::uint64_t h = Mix(
      seed_ ^ Mix(level) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(group)) << 32));
  return static_cast<double>(h >> 11) * 0x1.0p-53 < kNoisyMissedGroups;
}

void SimBot::NewScene(int gameId) {
  gameId_ = gameId;
  levelNumber_ = EX_GameManager::LevelNumber();
  roadFound_ = false;
  things_.clear();
  awake_.clear();
  asleep_.clear();
  watched_ = 0;
  lane_ = 0;
  if (const EX_GameManager* gm = EX_GameManager::Instance(); gm && gm->player)
    clamp_ = std::max(0.5f, gm->player->clampValue);
  Scene& scene = CurrentScene();
  int group = 0;
  const Transform* lastParent = nullptr;
  for (GateBehaviour* g : scene.FindAll<GateBehaviour>()) {
    if (g->transform().parent() != lastParent) ++group;
    lastParent = g->transform().parent();
    things_.push_back({Kind::Gate,
                       Ref<GameObject>(&g->gameObject()),
                       Ref<Collider>(g->gameObject().Get<BoxCollider>()),
                       {},
                       Ref<Behaviour>(g),
                       group});
  }
  for (CollectibleSpools* s : scene.FindAll<CollectibleSpools>()) {
    Collider* hit = nullptr;
    for (const Transform* child : s->transform().children())
      if (auto* box = child->gameObject().Get<BoxCollider>()) hit = box;
    things_.push_back({Kind::Stack, Ref<GameObject>(&s->gameObject()),
                       Ref<Collider>(s->gameObject().Get<BoxCollider>()), Ref<Collider>(hit)});
  }
  for (SpoolGateController* g : scene.FindAll<SpoolGateController>())
    things_.push_back({Kind::SpoolGate, Ref<GameObject>(&g->gameObject()),
                       Ref<Collider>(g->gameObject().Get<BoxCollider>())});
  for (DressCollectable* d : scene.FindAll<DressCollectable>()) {
    Collider* hit = nullptr;
    for (const Transform* child : d->transform().children())
      if (auto* box = child->gameObject().Get<BoxCollider>()) hit = box;
    things_.push_back({Kind::Stand, Ref<GameObject>(&d->gameObject()),
                       Ref<Collider>(d->gameObject().Get<BoxCollider>()), Ref<Collider>(hit),
                       Ref<Behaviour>(d)});
  }
  // Obstacles, traps and hazards all carry the tag that lets shots through them.
  for (BoxCollider* box : scene.FindAll<BoxCollider>(true)) {
    if (box->gameObject().tag() != "Obstacle") continue;
    Thing t{Kind::Obstacle, Ref<GameObject>(&box->gameObject()), Ref<Collider>(box)};
    t.lastX = box->bounds().Centre().x;
    things_.push_back(t);
  }
  WatchNewThings();
}

// The road's walls and money are made before the run; they join once they exist.
void SimBot::FindRoad() {
  roadFound_ = true;
  for (FinWall* w : CurrentScene().FindAll<FinWall>()) {
    things_.push_back({Kind::Wall,
                       Ref<GameObject>(&w->gameObject()),
                       Ref<Collider>(w->gameObject().Get<BoxCollider>()),
                       {},
                       Ref<Behaviour>(w)});
    if (w->WallMoney)
      things_.push_back(
          {Kind::Money, w->WallMoney, Ref<Collider>(w->WallMoney->Get<BoxCollider>())});
  }
  if (things_.empty()) roadFound_ = false;
  WatchNewThings();
}

void SimBot::WatchNewThings() {
  for (; watched_ < things_.size(); ++watched_)
    awake_.push_back(static_cast<std::uint32_t>(watched_));
}

void SimBot::Sleep(std::uint32_t n, float wakeZ) {
  // Sorted latest first, so the next to wake is at the back.
  const auto at = std::lower_bound(asleep_.begin(), asleep_.end(), wakeZ,
                                   [](const auto& e, float z) { return e.first > z; });
  asleep_.insert(at, {wakeZ, n});
}

void SimBot::Wake(float z) {
  while (!asleep_.empty() && z >= asleep_.back().first) {
    const std::uint32_t n = asleep_.back().second;
    asleep_.pop_back();
    awake_.insert(std::lower_bound(awake_.begin(), awake_.end(), n), n);
  }
}

float SimBot::GateUtility(const Thing& t) const {
  const auto* gate = static_cast<const GateBehaviour*>(t.element.get());
  if (!gate) return 0;
  const float weight = ids::GateKindOf(gate->_gateType).botWeight;
  if (gate->isLockedGate)
    return gate->LockedGateValue() < 4 ? 0.5f * weight * gate->GateValue() : 0;
  if (gate->isFasionGate) {
    const EX_GameManager* gm = EX_GameManager::Instance();
    const int fashion =
        gm && gm->fashionBarController ? gm->fashionBarController->fashionLevel() : 0;
    // Its number is hidden until it opens; an open one shows a fair value.
    return static_cast<float>(fashion) >= gate->_fashionGateValue ? weight * 8 : weight * 3;
  }
  return weight * std::max(0.0f, gate->GateValue());
}

float SimBot::Lane(float x, float z) {
  const Lanes lanes(clamp_);
  float score[kLanes] = {};
  const float front = z + kHalfWidth;
  // The worst player seeks what the best keeps clear of, and shuns what the best seeks.
  const float seek = mode_ == Mode::Worst ? -1.0f : 1.0f;
  const float avoidAhead = mode_ == Mode::Noisy ? kNoisyAvoidAhead : kAvoidAhead;
  // What the best keeps a margin from, the worst runs well into.
  auto clearance = [this](float margin) { return mode_ == Mode::Worst ? -0.3f : margin; };

  // Gate groups: the lane of the group's most useful gate (the least useful one for the worst
  // player, and for a hurried one in the groups it misses).
  int group = -1;
  float best = 0, worst = 0;
  int bestIndex = -1, worstIndex = -1;
  auto settleGroup = [&] {
    const bool wrong = mode_ == Mode::Worst || (mode_ == Mode::Noisy && MissesGroup(group));
    const int pick = wrong ? worstIndex : bestIndex;
    if (pick < 0) return;
    const Aabb box = things_[static_cast<std::size_t>(pick)].collider->bounds();
    const float w = 1 / (1 + std::max(0.0f, box.min.z - front) / 10);
    const float pull = wrong ? 7 * w : 6 * w * best / (best + 10) + w;
    for (auto [i, last] = lanes.Near(box, -0.3f); i < last; ++i)
      if (Touches(lanes.X(i), box, -0.3f)) score[i] += pull;
  };

  Wake(z);
  std::size_t kept = 0;
  for (const std::uint32_t n : awake_) {
    Thing& t = things_[n];
    // Where a thing lies is known before whether it is active, which costs more to learn. A
    // destroyed thing and one left behind are dropped for good; one far ahead sleeps.
    if (!t.object || !t.collider) continue;
    const Aabb box = t.collider->bounds();
    const float dz = box.min.z - front;
    if (box.max.z < z - kLeftBehind) continue;
    // Obstacles may come towards the runner: they wake earlier, and long before they matter
    // (kAvoidAhead), so their speed is known by then.
    const float margin = t.kind == Kind::Obstacle ? kObstacleWakeMargin : kWakeMargin;
    if (dz > kHorizon + margin) {
      Sleep(n, z + dz - kHorizon - margin);
      continue;
    }
    awake_[kept++] = n;
    if (!Alive(t.collider)) continue;
    if (t.kind == Kind::Obstacle) {
      const float cx = box.Centre().x;
      t.vx = (cx - t.lastX) * 60;
      t.lastX = cx;
    }
    if (box.max.z < z - kHalfWidth || dz > kHorizon) continue;
    const float w = 1 / (1 + std::max(0.0f, dz) / 10);
    switch (t.kind) {
      case Kind::Gate: {
        if (t.group != group) {
          settleGroup();
          group = t.group;
          best = -1;
          bestIndex = -1;
          worstIndex = -1;
        }
        const float u = GateUtility(t);
        if (u > best) {
          best = u;
          bestIndex = static_cast<int>(n);
        }
        if (worstIndex < 0 || u < worst) {
          worst = u;
          worstIndex = static_cast<int>(n);
        }
        break;
      }
      case Kind::Stack:
      case Kind::SpoolGate:
        for (auto [i, last] = lanes.Near(box, -0.2f); i < last; ++i)
          if (Touches(lanes.X(i), box, -0.2f)) score[i] += seek * 5 * w;
        break;
      case Kind::Stand: {
        const auto* stand = static_cast<const DressCollectable*>(t.element.get());
        if (!stand || stand->_death) break;
        const Aabb hit = t.target ? t.target->bounds() : box;
        if (dz < kStandTouch) {
          for (auto [i, last] = lanes.Near(box, 0.3f); i < last; ++i)
            if (Touches(lanes.X(i), box, clearance(0.3f))) score[i] -= seek * 40;
        } else if (dz >= kStandTouch && !stand->_maxed) {
          for (auto [i, last] = lanes.Span(hit.min.x, hit.max.x); i < last; ++i)
            if (Shoots(lanes.X(i), hit)) score[i] += seek * 2.5f * w;
        }
        break;
      }
      case Kind::Obstacle: {
        if (dz > avoidAhead) break;
        // Once met, an obstacle is gone round even by the worst player, which would otherwise
        // run into one that never breaks for ever.
        const float away = t.met ? 1.0f : seek;
        const float ahead = std::clamp(std::max(0.0f, dz) / 10, 0.0f, 0.6f);
        Aabb at = box;
        at.min.x += t.vx * ahead;
        at.max.x += t.vx * ahead;
        const LaneSpan moving = lanes.Near(at, 0.4f), standing = lanes.Near(box, 0.2f);
        for (int i = std::min(moving.first, standing.first),
                 last = std::max(moving.last, standing.last);
             i < last; ++i)
          if (Touches(lanes.X(i), at, t.met ? 0.4f : clearance(0.4f)) ||
              Touches(lanes.X(i), box, t.met ? 0.2f : clearance(0.2f)))
            score[i] -= away * 30 * (2 - std::max(0.0f, dz) / avoidAhead);
        break;
      }
      case Kind::Wall: {
        if (dz > 14) break;
        const auto* wall = static_cast<const FinWall*>(t.element.get());
        const float health = wall ? wall->WallHealth() : 0;
        // Shoot the weakest wall of the rows ahead; a wall about to be met that still stands
        // ends the run, so the lane of a broken one is taken then.
        for (auto [i, last] = lanes.Near(box, 0.1f); i < last; ++i) {
          if (Shoots(lanes.X(i), box)) score[i] += seek * 4 * w / (1 + health / 20);
          if (dz < 3.5f && Touches(lanes.X(i), box, clearance(0.1f))) score[i] -= seek * 25;
        }
        break;
      }
      case Kind::Money: {
        if (t.object->transform().parent() || dz > 10) break;
        // A pick-up is narrow: the nearer the runner's middle to its middle, the surer.
        const float cx = box.Centre().x;
        for (auto [i, last] = lanes.Span(cx - 1, cx + 1); i < last; ++i)
          score[i] += seek * 8 * w * std::max(0.0f, 1 - std::fabs(lanes.X(i) - cx));
        break;
      }
    }
  }
  settleGroup();
  awake_.resize(kept);

  int chosen = 0;
  float top = -1e30f;
  for (int i = 0; i < kLanes; ++i) {
    const float lx = lanes.X(i);
    // Stay on a chosen line and off the edges unless something pays for it.
    const float s = score[i] - 0.15f * std::fabs(lx - lane_) - 0.02f * std::fabs(lx) -
                    0.01f * std::fabs(lx - x);
    if (s > top) {
      top = s;
      chosen = i;
    }
  }
  lane_ = lanes.X(chosen);
  return lane_;
}

void SimBot::MarkMet(const Vec3& runner) {
  for (const std::uint32_t n : awake_) {
    Thing& t = things_[n];
    if (t.kind != Kind::Obstacle || !t.collider) continue;
    const Aabb box = t.collider->bounds();
    if (Touches(runner.x, box, 0.5f) && box.max.z > runner.z - 2 && box.min.z < runner.z + 3)
      t.met = true;
  }
}

void SimBot::Release(Input& input) {
  input.touches.clear();
  if (touching_) {
    input.touches.push_back({0, finger_, {0, 0}, TouchPhase::Ended});
    touching_ = false;
  }
}

void SimBot::Steer(Input& input, const ScreenSize& screen) {
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (mode_ == Mode::Still || !gm || !gm->player) {
    Release(input);
    return;
  }
  if (gm->instanceId() != gameId_) NewScene(gm->instanceId());
  if (!roadFound_) FindRoad();
  const PlayerController& runner = *gm->player;
  const Vec3 at = runner.transform().position();
  if (mode_ == Mode::Worst && runner.ObstacleHit && !knockedBack_) MarkMet(at);
  knockedBack_ = runner.ObstacleHit;
  const float lane = Lane(at.x, at.z);
  // The hurried player acts on what it saw when it last looked, and its finger misses a little.
  float target = lane;
  if (mode_ == Mode::Noisy) {
    if (replanIn_ <= 0) {
      replanIn_ = kNoisyReplanFrames;
      aimError_ = random_.Range(-kNoisyAimError, kNoisyAimError);
      noisyTarget_ = lane + aimError_;
    }
    --replanIn_;
    target = noisyTarget_;
  }

  const float gain = std::max(0.1f, runner.currentSpeedSideways);
  const float wanted = std::clamp((target - at.x) * 6, -12.0f, 12.0f);
  // The drag is scaled by the sideways gain twice on its way to the velocity.
  const float dx = wanted / (gain * gain);
  input.touches.clear();
  if (std::fabs(target - at.x) < 0.05f) {
    Release(input);
    return;
  }
  const float w = static_cast<float>(screen.width);
  if (touching_ && (finger_.x + dx < 0.05f * w || finger_.x + dx > 0.95f * w)) {
    // Out of room on the screen: lift the finger and put it down again in the middle.
    Release(input);
    return;
  }
  if (!touching_) {
    finger_ = {w / 2, kFingerY};
    input.touches.push_back({0, finger_, {0, 0}, TouchPhase::Began});
    touching_ = true;
    return;
  }
  finger_.x += dx;
  input.touches.push_back({0, finger_, {dx, 0}, TouchPhase::Moved});
}

}  // namespace sr
