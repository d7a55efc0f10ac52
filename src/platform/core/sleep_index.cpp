#include "platform/core/sleep_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace sr {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// A unit sleeps from this many frames after it was made: its first frame may still move it.
constexpr long kFramesBeforeSleep = 2;
// Awake units checked per frame: a share of them, at least this many.
constexpr std::size_t kFewestChecks = 8;
constexpr std::size_t kChecksShare = 4;
// How far an object reaches around its position, in multiples of its largest world scale: the
// drawn shapes span at most one unit either way of their object's origin, scaled.
constexpr float kReachPerScale = 1;
constexpr float kLeastReach = 1;
// A span measured longer ago than this may have grown or shrunk since (members ride away, leave).
constexpr double kSpanLife = 2;

}  // namespace

SleepIndex::SleepIndex(Scene& scene) : scene_(scene) {}

SleepIndex::~SleepIndex() = default;

void SleepIndex::Reserve(std::size_t count) {
  while (chunks_.size() * kChunk < used_ + count)
    chunks_.push_back(std::make_unique<SleepUnit[]>(kChunk));
  // Every unit may be in any one list, so that moving units between them never allocates.
  for (auto* list : {&awake_, &ahead_, &behind_}) list->reserve(chunks_.size() * kChunk);
}

SleepUnit& SleepIndex::Add(GameObject& root) {
  if (SleepUnit* own = root.sleepUnit(); own && own->root() == &root) return *own;
  if (SleepUnit* outer = root.sleepUnit(); outer && outer->asleep()) Wake(*outer);
  Reserve(1);
  SleepUnit& u = chunks_[used_ / kChunk][used_ % kChunk];
  ++used_;
  u.root_ = &root;
  u.madeFrame_ = frame_;
  u.minZ_ = -kInf;
  u.maxZ_ = kInf;
  u.passedAt_ = -1;
  u.measuredAt_ = -1e30;
  u.asleep_ = false;
  scene_.AssignUnit(root, &u);
  u.list_ = kAwake;
  u.slot_ = static_cast<std::uint32_t>(awake_.size());
  awake_.push_back(&u);
  return u;
}

void SleepIndex::Follow(Transform* focus) {
  focus_ = focus;
}

void SleepIndex::enabled(bool on) {
  enabled_ = on;
  if (!on) WakeAll();
}

void SleepIndex::Window(float& lo, float& hi) const {
  const float z = focus_->position().z;
  lo = z - reach.behind;
  hi = z + reach.ahead;
  scene_.engine().ForEachSystem([&](EngineSystem& s) { s.Reach(lo, hi); });
}

void SleepIndex::Update(double gameTime, long frame, bool keyPressed) {
  frame_ = frame;
  scene_.MergeWakes();
  if (!enabled_ || !focus_ || keyPressed) {
    WakeAll();
    return;
  }
  float lo, hi;
  Window(lo, hi);
  if (!(lo <= hi)) {  // a focus that is not a finite number: nothing sleeps
    WakeAll();
    return;
  }
  while (!ahead_.empty() && ahead_.back()->minZ_ <= hi) Wake(*ahead_.back());
  while (!behind_.empty() && behind_.back()->maxZ_ >= lo) Wake(*behind_.back());

  const std::size_t n = awake_.size();
  if (n == 0) return;
  const std::size_t checks = std::min(n, std::max(kFewestChecks, n / kChecksShare));
  for (std::size_t k = 0; k < checks && !awake_.empty(); ++k) {
    if (cursor_ >= awake_.size()) cursor_ = 0;
    SleepUnit& unit = *awake_[cursor_];
    Check(unit, lo, hi, gameTime);
    // A unit that fell asleep or went left another in its place.
    if (cursor_ < awake_.size() && awake_[cursor_] == &unit) ++cursor_;
  }
  scene_.FlushSleep();
}

void SleepIndex::Check(SleepUnit& unit, float lo, float hi, double time) {
  if (!unit.root_) {
    Unlist(unit);
    return;
  }
  if (frame_ - unit.madeFrame_ < kFramesBeforeSleep) return;
  bool ahead = unit.minZ_ > hi;
  bool behind = unit.maxZ_ < lo;
  if (!ahead && !behind) {
    unit.passedAt_ = -1;
    // A span that reaches behind the window may be one that members have since left; a fresh
    // measure lets the unit sleep once it is really behind.
    if (unit.minZ_ < lo && time - unit.measuredAt_ > kSpanLife) Measure(unit, time);
    return;
  }
  if (behind) {
    if (unit.passedAt_ < 0) unit.passedAt_ = time;
    if (time - unit.passedAt_ < reach.settleSeconds) return;
  }
  Measure(unit, time);
  ahead = unit.minZ_ > hi;
  behind = unit.maxZ_ < lo;
  if (!ahead && !behind) {
    unit.passedAt_ = -1;
    return;
  }
  bool held = false;
  scene_.engine().ForEachSystem([&](EngineSystem& s) { held = held || s.HoldsAwake(unit); });
  if (held) return;
  Sleep(unit, ahead ? kAhead : kBehind);
}

// The span of the unit's objects: each reaches its largest world scale around its position, and
// the systems add what they know (collider bounds). A non-finite pose keeps the unit awake.
void SleepIndex::Measure(SleepUnit& unit, double time) {
  float lo = kInf, hi = -kInf;
  unit.ForEachMember([&](GameObject& o) {
    const Transform& t = o.transform();
    const float z = t.position().z;
    const Vec3 s = glm::abs(t.lossyScale());
    const float r = std::max(kLeastReach, kReachPerScale * std::max({s.x, s.y, s.z}));
    lo = std::min(lo, z - r);
    hi = std::max(hi, z + r);
  });
  scene_.engine().ForEachSystem([&](EngineSystem& s) { s.Extend(unit, lo, hi); });
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = -kInf;
    hi = kInf;
  }
  unit.minZ_ = lo;
  unit.maxZ_ = hi;
  unit.measuredAt_ = time;
}

void SleepIndex::Unlist(SleepUnit& unit) {
  std::vector<SleepUnit*>& list = unit.list_ == kAwake   ? awake_
                                  : unit.list_ == kAhead ? ahead_
                                                         : behind_;
  if (unit.list_ == kAwake) {
    // Order among awake units does not matter: the last one takes the slot.
    SleepUnit* last = list.back();
    list[unit.slot_] = last;
    last->slot_ = unit.slot_;
    list.pop_back();
  } else {
    // The sleeping lists are sorted; the one leaving is mostly the last.
    const auto it = std::find(list.begin(), list.end(), &unit);
    if (it != list.end()) list.erase(it);
  }
}

void SleepIndex::Sleep(SleepUnit& unit, List list) {
  Unlist(unit);
  unit.list_ = list;
  if (list == kAhead) {
    const auto at = std::upper_bound(
        ahead_.begin(), ahead_.end(), &unit,
        [](const SleepUnit* a, const SleepUnit* b) { return a->minZ_ > b->minZ_; });
    ahead_.insert(at, &unit);
  } else {
    const auto at = std::upper_bound(
        behind_.begin(), behind_.end(), &unit,
        [](const SleepUnit* a, const SleepUnit* b) { return a->maxZ_ < b->maxZ_; });
    behind_.insert(at, &unit);
  }
  unit.asleep_ = true;
  ++sleeps_;
  scene_.PutToSleep(unit);
  scene_.engine().ForEachSystem([&](EngineSystem& s) { s.Slept(unit); });
}

void SleepIndex::Wake(SleepUnit& unit) {
  if (!unit.asleep_) return;
  Unlist(unit);
  unit.list_ = kAwake;
  unit.slot_ = static_cast<std::uint32_t>(awake_.size());
  awake_.push_back(&unit);
  unit.asleep_ = false;
  unit.passedAt_ = -1;
  // Measured again before it may sleep again: what woke it may move it.
  unit.measuredAt_ = -1e30;
  scene_.Rouse(unit);
  scene_.engine().ForEachSystem([&](EngineSystem& s) { s.Woke(unit); });
}

void SleepIndex::WakeAll() {
  while (!ahead_.empty()) Wake(*ahead_.back());
  while (!behind_.empty()) Wake(*behind_.back());
}

void SleepIndex::RootDestroyed(GameObject& root) {
  SleepUnit* unit = root.sleepUnit();
  if (!unit || unit->root_ != &root) return;
  // Its objects die with it, asleep or not: nothing is woken.
  unit->root_ = nullptr;
  Unlist(*unit);
  unit->list_ = kAhead;  // in no list: a second Unlist finds nothing
}

void SleepIndex::Clear() {
  used_ = 0;
  awake_.clear();
  ahead_.clear();
  behind_.clear();
  cursor_ = 0;
}

}  // namespace sr
