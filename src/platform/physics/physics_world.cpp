#include "platform/physics/physics_world.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/sleep_unit.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace sr {

namespace {

// How far beyond the bodies (most of them small and moving) the parts of the scene stay awake.
constexpr float kBodyReach = 20;
// Vectors the step reuses start this large so that a typical scene never grows them mid-play:
// those that hold every collider as large as a long level with its road, the rest for what is
// near the bodies.
constexpr std::size_t kColliderRoom = 4096;
constexpr std::size_t kReserve = 256;
// When more proxies than this joined the awake list since the last step, a full sort beats the
// insertion sort that suits the few swaps of ordinary motion.
constexpr std::size_t kInsertionSortLimit = 32;
// A volume without a body that has not changed for this many steps joins the resting list, at a
// step that is a multiple of it (so that resting volumes are rebuilt at most that often).
constexpr long kRestSteps = 16;
constexpr float kInf = std::numeric_limits<float>::infinity();

std::uint64_t PairKey(int lo, int hi) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lo)) << 32) |
         static_cast<std::uint32_t>(hi);
}

bool ByMinZ(const auto& a, const auto& b) {
  return a.minZ < b.minZ;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : scene_(engine.scene()) {
  slots_.reserve(kColliderRoom);
  freeSlots_.reserve(kColliderRoom);
  changed_.reserve(kColliderRoom);
  bodies_.reserve(kReserve);
  awake_.reserve(kReserve);
  for (auto* v : {&resting_, &joining_, &mergeScratch_}) v->reserve(kColliderRoom);
  for (auto* v : {&restingMinZ_, &restingReach_}) v->reserve(kColliderRoom);
  restingTree_.reserve(2 * kColliderRoom);
  for (auto* v : {&pairs_, &found_, &entered_, &stayed_, &exited_}) v->reserve(kReserve);
  events_.reserve(kReserve);
}

PhysicsWorld::~PhysicsWorld() {
  for (Slot& slot : slots_)
    if (slot.collider) {
      slot.collider->world_ = nullptr;
      slot.collider->transform().Watch(nullptr, 0);
    }
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

void PhysicsWorld::Add(Collider& c) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  // The serial outlives the slot's reuse so that copies of the old proxy read stale; a queue
  // entry left from the old collider serves the new one.
  const std::uint32_t serial = slot.serial + 1;
  const bool queued = slot.queued;
  slot = Slot{};
  slot.serial = serial;
  slot.queued = queued;
  slot.collider = &c;
  Transform& t = c.transform();
  slot.transform = &t;
  slot.object = &c.gameObject();
  c.world_ = this;
  c.slot_ = index;
  ++registered_;
  slot.nextOnTransform = t.watcher() == this ? t.watchTag() : kNone;
  t.Watch(this, index);
  Queue(index);
}

// The collider's pairs are dropped without exit hooks, as a disabled or destroyed volume simply
// stops existing for the physics; events of this step already queued for it are skipped. Its
// proxies elsewhere go stale with the slot.
void PhysicsWorld::Remove(Collider& c) {
  const std::uint32_t index = c.slot_;
  Slot& slot = slots_[index];
  if (slot.place == Place::Resting) Bury(slot);
  Transform& t = c.transform();
  if (t.watchTag() == index) {
    if (slot.nextOnTransform == kNone)
      t.Watch(nullptr, 0);
    else
      t.Watch(this, slot.nextOnTransform);
  } else {
    for (std::uint32_t s = t.watchTag(); s != kNone; s = slots_[s].nextOnTransform)
      if (slots_[s].nextOnTransform == index) {
        slots_[s].nextOnTransform = slot.nextOnTransform;
        break;
      }
  }
  std::erase_if(pairs_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
  slot.collider = nullptr;
  slot.body = nullptr;
  slot.place = Place::None;
  ++slot.serial;
  freeSlots_.push_back(index);
  c.world_ = nullptr;
  --registered_;
  ++removals_;
}

void PhysicsWorld::ShapeChanged(Collider& c) {
  slots_[c.slot_].shapeStale = true;
  Queue(c.slot_);
}

void PhysicsWorld::WorldPoseStale(Transform&, std::uint32_t tag) {
  for (std::uint32_t s = tag; s != kNone; s = slots_[s].nextOnTransform) Queue(s);
}

void PhysicsWorld::Queue(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (slot.queued) return;
  slot.queued = true;
  changed_.push_back(index);
}

// Colliders at or below the body's object may now belong to it, or no longer. One whose chain
// left that subtree since its last measure is still queued, and is caught there.
void PhysicsWorld::MarkBodiesBelow(const Transform& t, const Rigidbody* removed) {
  if (t.watcher() == this)
    for (std::uint32_t s = t.watchTag(); s != kNone; s = slots_[s].nextOnTransform) {
      slots_[s].bodyStale = true;
      if (removed && slots_[s].body == removed) {
        slots_[s].body = nullptr;
        slots_[s].bodyObject = nullptr;
      }
      Queue(s);
    }
  for (const Transform* child : t.children()) MarkBodiesBelow(*child, removed);
}

void PhysicsWorld::Add(Rigidbody& body) {
  body.world_ = this;
  bodies_.push_back(&body);
  MarkBodiesBelow(body.transform(), nullptr);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  const auto it = std::find(bodies_.begin(), bodies_.end(), &body);
  if (it != bodies_.end()) bodies_.erase(it);
  MarkBodiesBelow(body.transform(), &body);
  for (const std::uint32_t s : changed_)
    if (slots_[s].body == &body) {
      slots_[s].body = nullptr;
      slots_[s].bodyObject = nullptr;
      slots_[s].bodyStale = true;
    }
  body.world_ = nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
  ++step_;
  Integrate(dt);
  MeasureChanged();
  RefreshAwake();
  RebuildResting();
  FindPairs();
  DiffPairs();
  Dispatch();
}

void PhysicsWorld::Integrate(float dt) {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* body = bodies_[i];
    if (body->isKinematic) continue;
    if (body->useGravity) body->velocity += gravity * dt;
    Transform& t = body->transform();
    t.position(t.position() + body->velocity * dt);
  }
}

void PhysicsWorld::MeasureChanged() {
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    const std::uint32_t index = changed_[i];
    Slot& slot = slots_[index];
    slot.queued = false;
    if (slot.collider && slot.place != Place::Parked) Measure(index);
  }
  changed_.clear();
}

// The body is looked up again when bodies came or went around the collider, or when its chain of
// parents differs from the one seen at the last look-up (the tree epoch tells when none can).
void PhysicsWorld::LookUpBody(Slot& slot) {
  const Transform& own = slot.collider->transform();
  bool same = !slot.bodyStale && slot.pathLength <= kPathDepth;
  if (same && slot.pathEpoch != scene_.treeEpoch()) {
    std::size_t n = 0;
    for (const Transform* t = &own; t && same; t = t->parent(), ++n)
      same = n < slot.pathLength && slot.path[n] == t;
    same = same && n == slot.pathLength;
  }
  if (!same) {
    std::size_t n = 0;
    for (const Transform* t = &own; t; t = t->parent(), ++n)
      if (n < kPathDepth) slot.path[n] = t;
    slot.pathLength = std::min(n, kPathDepth + 1);
    slot.body = slot.collider->attachedRigidbody();
    slot.bodyObject = slot.body ? &slot.body->gameObject() : nullptr;
    slot.bodyStale = false;
  }
  slot.pathEpoch = scene_.treeEpoch();
}

void PhysicsWorld::Measure(std::uint32_t index) {
  Slot& slot = slots_[index];
  Collider& c = *slot.collider;
  LookUpBody(slot);
  slot.lastChange = step_;
  // A collider that only moved (bodies mostly do) keeps its axes and extent; the collider's own
  // values are read again only after one of them was assigned.
  const Transform& t = *slot.transform;
  const Quat rotation = t.rotation();
  const Vec3 scale = t.lossyScale();
  if (!slot.shapeStale && rotation == slot.shapeRotation && scale == slot.shapeScale) {
    WorldShape& shape = slot.shape;
    shape.centre = t.TransformPoint(slot.centre);
    shape.bounds = {shape.centre - shape.extent, shape.centre + shape.extent};
  } else {
    ShapeOf(c, slot.shape);
    slot.shapeRotation = rotation;
    slot.shapeScale = scale;
    slot.centre = c.centre;
    slot.trigger = c.isTrigger;
    slot.shapeStale = false;
    slot.proxy.id = c.instanceId();
    slot.proxy.collider = &c;
  }
  Proxy& p = slot.proxy;
  p.slot = index;
  p.serial = slot.serial;
  p.body = slot.body;
  const Aabb& b = slot.shape.bounds;
  if (b.IsFinite()) {
    p.minZ = b.min.z;
    p.maxZ = b.max.z;
    p.minX = b.min.x;
    p.maxX = b.max.x;
    p.minY = b.min.y;
    p.maxY = b.max.y;
    const bool aligned = slot.shape.kind == ShapeKind::Box && slot.shape.aligned;
    p.flags = (slot.trigger ? kTrigger : 0u) | (slot.body ? kBody : 0u) | (aligned ? kAligned : 0u);
  } else {
    // An empty interval sorts last and overlaps nothing.
    p.minZ = p.minX = p.minY = kInf;
    p.maxZ = p.maxX = p.maxY = -kInf;
    p.flags = 0;
    if (!slot.warned) {
      slot.warned = true;
      LogWarning("Collider on '" + c.gameObject().name() +
                 "' has a position, rotation, scale or size that is not a finite number; it "
                 "meets nothing until that is fixed");
    }
  }

  // An awake proxy takes this measure at RefreshAwake. Otherwise a fresh serial makes older
  // copies stale, and the proxy goes where it belongs now: with the awake ones when it has a body
  // or is a resting volume that just moved, else to the resting list.
  if (slot.place == Place::Awake) return;
  const bool moved = slot.place == Place::Resting;
  if (moved) Bury(slot);
  p.serial = ++slot.serial;
  if (slot.body || moved) {
    slot.place = Place::Awake;
    awake_.push_back(p);
    ++unsorted_;
  } else {
    slot.place = Place::Joining;
    joining_.push_back(p);
  }
}

// Awake proxies take their slot's latest measure; stale ones leave, and volumes without a body
// that have rested long enough move on to the resting list.
void PhysicsWorld::RefreshAwake() {
  const bool restStep = step_ % kRestSteps == 0;
  std::size_t kept = 0;
  for (const Proxy& e : awake_) {
    Slot& slot = slots_[e.slot];
    if (slot.serial != e.serial || slot.place != Place::Awake) continue;
    if (restStep && !slot.body && step_ - slot.lastChange >= kRestSteps) {
      slot.place = Place::Joining;
      joining_.push_back(slot.proxy);
      continue;
    }
    awake_[kept++] = slot.proxy;
  }
  awake_.resize(kept);

  if (unsorted_ > kInsertionSortLimit) {
    std::sort(awake_.begin(), awake_.end(), ByMinZ<Proxy, Proxy>);
  } else {
    // Motion along the track swaps few neighbours per step: nearly linear.
    for (std::size_t i = 1; i < awake_.size(); ++i) {
      if (!ByMinZ(awake_[i], awake_[i - 1])) continue;
      const Proxy moving = awake_[i];
      std::size_t j = i;
      for (; j > 0 && ByMinZ(moving, awake_[j - 1]); --j) awake_[j] = awake_[j - 1];
      awake_[j] = moving;
    }
  }
  unsorted_ = 0;
}

// A resting volume that moved or left: its leaf stops matching any search.
void PhysicsWorld::Bury(Slot& slot) {
  std::size_t node = restingBase_ + slot.restingIndex;
  restingTree_[node] = -kInf;
  for (node /= 2; node >= 1; node /= 2)
    restingTree_[node] = std::max(restingTree_[2 * node], restingTree_[2 * node + 1]);
  slot.restingIndex = kNone;
  slot.place = Place::None;
  ++restingGone_;
}

void PhysicsWorld::RebuildResting() {
  if (joining_.empty() && restingGone_ * 2 <= resting_.size()) return;
  auto joins = [this](const Proxy& p) {
    const Slot& slot = slots_[p.slot];
    return slot.serial == p.serial && slot.place == Place::Joining;
  };
  std::erase_if(joining_, [&joins](const Proxy& p) { return !joins(p); });
  std::sort(joining_.begin(), joining_.end(), ByMinZ<Proxy, Proxy>);
  // Merge the still resting volumes (already sorted) with the joining ones.
  mergeScratch_.clear();
  std::size_t j = 0;
  for (std::size_t i = 0; i < resting_.size(); ++i) {
    const Proxy& r = resting_[i];
    const Slot& slot = slots_[r.slot];
    if (slot.serial != r.serial || slot.place != Place::Resting || slot.restingIndex != i) continue;
    for (; j < joining_.size() && ByMinZ(joining_[j], r); ++j) mergeScratch_.push_back(joining_[j]);
    mergeScratch_.push_back(r);
  }
  for (; j < joining_.size(); ++j) mergeScratch_.push_back(joining_[j]);
  joining_.clear();
  resting_.swap(mergeScratch_);
  restingGone_ = 0;

  restingBase_ = 1;
  while (restingBase_ < resting_.size()) restingBase_ *= 2;
  restingTree_.assign(2 * restingBase_, -kInf);
  restingMinZ_.clear();
  restingReach_.clear();
  float reach = -kInf;
  for (std::size_t i = 0; i < resting_.size(); ++i) {
    const Proxy& r = resting_[i];
    Slot& slot = slots_[r.slot];
    slot.place = Place::Resting;
    slot.restingIndex = static_cast<std::uint32_t>(i);
    restingTree_[restingBase_ + i] = r.maxZ;
    restingMinZ_.push_back(r.minZ);
    reach = std::max(reach, r.maxZ);
    restingReach_.push_back(reach);
  }
  for (std::size_t node = restingBase_; node-- > 1;)
    restingTree_[node] = std::max(restingTree_[2 * node], restingTree_[2 * node + 1]);
}

void PhysicsWorld::FindPairs() {
  found_.clear();
  const std::size_t n = awake_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Proxy& a = awake_[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      const Proxy& b = awake_[j];
      if (b.minZ > a.maxZ) break;
      Consider(a, b);
    }
    if (a.flags & kBody) SearchResting(a);
  }
}

// Resting volumes whose z range meets a's: those before the first that starts beyond a's far
// end, and whose far end is not before a's near end. Walking back from there stops where no
// earlier volume reaches a; when many in a row fall short (a long volume keeps the reach up), the
// max-tree finds the rest.
void PhysicsWorld::SearchResting(const Proxy& a) {
  Slot& slot = slots_[a.slot];
  const std::size_t end = UpperBound(a.maxZ, slot.searchHint);
  slot.searchHint = static_cast<std::uint32_t>(end);
  constexpr int kShortfallsBeforeTree = 8;
  int shortfalls = 0;
  for (std::size_t i = end; i-- > 0;) {
    if (restingReach_[i] < a.minZ) return;
    if (restingTree_[restingBase_ + i] >= a.minZ) {
      Consider(a, resting_[i]);
    } else if (++shortfalls > kShortfallsBeforeTree) {
      if (i > 0) Search(a, 1, 0, restingBase_, i);
      return;
    }
  }
}

// The first resting volume with minZ above z. A body moves little between steps, so the search
// gallops out from where its last one ended.
std::size_t PhysicsWorld::UpperBound(float z, std::size_t hint) const {
  const std::size_t n = restingMinZ_.size();
  const float* minZ = restingMinZ_.data();
  // Narrow [lo, hi] down to hold the answer, with minZ[lo - 1] <= z and minZ[hi] > z (or the ends).
  std::size_t lo = std::min(hint, n), hi = lo;
  std::size_t step = 1;
  if (lo < n && minZ[lo] <= z) {
    lo = hi = lo + 1;
    while (hi < n && minZ[hi] <= z) {
      lo = hi + 1;
      hi = std::min(hi + step, n);
      step *= 2;
    }
  } else {
    while (lo > 0 && minZ[lo - 1] > z) {
      hi = lo - 1;
      lo = lo > step ? lo - step : 0;
      step *= 2;
    }
  }
  return static_cast<std::size_t>(std::upper_bound(minZ + lo, minZ + hi, z) - minZ);
}

// Node `node` covers leaves [first, first + width).
void PhysicsWorld::Search(const Proxy& a, std::size_t node, std::size_t first, std::size_t width,
                          std::size_t count) {
  if (restingTree_[node] < a.minZ) return;
  if (width == 1) {
    Consider(a, resting_[first]);
    return;
  }
  const std::size_t half = width / 2;
  Search(a, 2 * node, first, half, count);
  if (first + half < count) Search(a, 2 * node + 1, first + half, half, count);
}

void PhysicsWorld::Consider(const Proxy& a, const Proxy& b) {
  if (((a.flags | b.flags) & (kTrigger | kBody)) != (kTrigger | kBody)) return;
  if (a.body && a.body == b.body) return;
  if (b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY) return;
  if (b.minZ > a.maxZ || a.minZ > b.maxZ) return;
  // Two boxes on the world axes overlap exactly when their bounds do.
  if (!(a.flags & b.flags & kAligned) && !ShapesOverlap(slots_[a.slot].shape, slots_[b.slot].shape))
    return;
  if (Doomed(a.slot) || Doomed(b.slot)) return;
  if (a.id < b.id)
    found_.push_back(Pair{PairKey(a.id, b.id), a.collider, b.collider, a.slot, b.slot});
  else
    found_.push_back(Pair{PairKey(b.id, a.id), b.collider, a.collider, b.slot, a.slot});
}

void PhysicsWorld::DiffPairs() {
  std::sort(found_.begin(), found_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });
  entered_.clear();
  stayed_.clear();
  exited_.clear();
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
      const Pair& gone = pairs_[i++];
      if (!Doomed(gone.slotA) && !Doomed(gone.slotB)) exited_.push_back(gone);
    } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
      entered_.push_back(found_[j++]);
    } else {
      stayed_.push_back(found_[j++]);
      ++i;
    }
  }
  pairs_.swap(found_);

  events_.clear();
  auto queue = [this](Hook hook, const std::vector<Pair>& list) {
    for (const Pair& p : list)
      events_.push_back(
          Event{hook, p.slotA, p.slotB, slots_[p.slotA].serial, slots_[p.slotB].serial, p.a, p.b});
  };
  queue(Hook::Enter, entered_);
  queue(Hook::Stay, stayed_);
  queue(Hook::Exit, exited_);
}

// Destruction is carried out at the end of the frame, but from the call on the object is gone for
// the physics: no more hooks, no exit. The answer holds while the scene's tree epoch does.
bool PhysicsWorld::Doomed(std::uint32_t index) {
  if (!scene_.destroyPending()) return false;
  Slot& slot = slots_[index];
  const std::uint64_t epoch = scene_.treeEpoch();
  if (slot.doomedEpoch != epoch) {
    slot.doomed = false;
    for (const Transform* t = slot.transform; t && !slot.doomed; t = t->parent())
      slot.doomed = t->gameObject().destroyQueued();
    slot.doomedEpoch = epoch;
  }
  return slot.doomed;
}

// Within a step a collider can only go by leaving the world or by its object being queued for
// destruction, so an event found alive stays so while neither happened since.
bool PhysicsWorld::Alive(const Event& e) {
  if (aliveChecked_ == &e && aliveRemovals_ == removals_ && aliveEpoch_ == scene_.treeEpoch())
    return true;
  const bool alive = slots_[e.slotA].serial == e.serialA && slots_[e.slotB].serial == e.serialB &&
                     !Doomed(e.slotA) && !Doomed(e.slotB);
  aliveChecked_ = alive ? &e : nullptr;
  aliveRemovals_ = removals_;
  aliveEpoch_ = scene_.treeEpoch();
  return alive;
}

// Hooks may disable, deactivate or destroy anything, so liveness is checked before every call.
// For the collider's own object (`own` given) the world remembers which trigger hooks its
// behaviours may override, and skips the object when none may override this one.
bool PhysicsWorld::DeliverTo(GameObject& object, const Event& e, Collider& other,
                             std::uint32_t own) {
  const Behaviour::Hook hook = e.hook == Hook::Enter  ? Behaviour::kTriggerEnteredHook
                               : e.hook == Hook::Stay ? Behaviour::kTriggerStayingHook
                                                      : Behaviour::kTriggerExitedHook;
  if (own != kNone) {
    // While no behaviour came or went anywhere the object's list cannot have changed either.
    Slot& slot = slots_[own];
    const std::uint64_t epoch = scene_.behavioursEpoch();
    if (slot.listenersEpoch != epoch && slot.listenersVersion == object.behavioursVersion())
      slot.listenersEpoch = epoch;
    if (slot.listenersEpoch == epoch && !(slot.listeners & hook)) return true;
  }
  const auto& list = object.behaviours();
  for (std::size_t i = 0;; ++i) {
    if (!Alive(e)) return false;
    if (i >= list.size()) break;
    Behaviour* b = list[i].get();
    if (!b->isActiveAndEnabled() || b->lacks(hook)) continue;
    switch (e.hook) {
      case Hook::Enter:
        b->OnTriggerEntered(other);
        break;
      case Hook::Stay:
        b->OnTriggerStaying(other);
        break;
      case Hook::Exit:
        b->OnTriggerExited(other);
        break;
    }
  }
  if (own != kNone) {
    // Indexed again: hooks may have registered colliders and so moved the slots.
    Slot& slot = slots_[own];
    std::uint8_t listeners = 0;
    for (const auto& b : list)
      for (const Behaviour::Hook h :
           {Behaviour::kTriggerEnteredHook, Behaviour::kTriggerStayingHook,
            Behaviour::kTriggerExitedHook})
        if (!b->lacks(h)) listeners |= h;
    slot.listeners = listeners;
    slot.listenersVersion = object.behavioursVersion();
    slot.listenersEpoch = scene_.behavioursEpoch();
  }
  return true;
}

template <class F>
void PhysicsWorld::ForEachSlotOf(const SleepUnit& unit, F&& f) const {
  unit.ForEachMember([&](GameObject& o) {
    const Transform& t = o.transform();
    if (t.watcher() != this) return;
    for (std::uint32_t s = t.watchTag(); s != kNone; s = slots_[s].nextOnTransform) f(s);
  });
}

// A parked collider is in no list: older copies of its proxy go stale with a new serial.
void PhysicsWorld::Slept(SleepUnit& unit) {
  ForEachSlotOf(unit, [this](std::uint32_t s) {
    Slot& slot = slots_[s];
    if (slot.place == Place::Resting) Bury(slot);
    slot.place = Place::Parked;
    ++slot.serial;
  });
}

// Measured again at the next step, from where it stands, as a collider newly registered would be.
void PhysicsWorld::Woke(SleepUnit& unit) {
  ForEachSlotOf(unit, [this](std::uint32_t s) {
    Slot& slot = slots_[s];
    if (slot.place != Place::Parked) return;
    slot.place = Place::None;
    Queue(s);
  });
}

bool PhysicsWorld::HoldsAwake(const SleepUnit& unit) const {
  for (const Pair& p : pairs_)
    if (slots_[p.slotA].object->sleepUnit() == &unit ||
        slots_[p.slotB].object->sleepUnit() == &unit)
      return true;
  return false;
}

void PhysicsWorld::Extend(const SleepUnit& unit, float& minZ, float& maxZ) const {
  ForEachSlotOf(unit, [&](std::uint32_t s) {
    const Aabb& b = slots_[s].shape.bounds;
    if (!b.IsFinite()) return;
    minZ = std::min(minZ, b.min.z);
    maxZ = std::max(maxZ, b.max.z);
  });
}

// The bodies among the awake proxies (sorted by near end as of the last step): the nearest and
// the farthest start, with room for their length.
void PhysicsWorld::Reach(float& lo, float& hi) const {
  for (const Proxy& p : awake_)
    if (p.flags & kBody) {
      lo = std::min(lo, p.minZ - kBodyReach);
      break;
    }
  for (std::size_t i = awake_.size(); i-- > 0;)
    if (awake_[i].flags & kBody) {
      hi = std::max(hi, awake_[i].maxZ + kBodyReach);
      break;
    }
}

void PhysicsWorld::Dispatch() {
  for (std::size_t k = 0; k < events_.size(); ++k) {
    const Event& e = events_[k];
    for (int side = 0; side < 2; ++side) {
      if (!Alive(e)) break;
      const std::uint32_t self = side == 0 ? e.slotA : e.slotB;
      Collider& other = side == 0 ? *e.b : *e.a;
      GameObject& own = *slots_[self].object;
      if (!DeliverTo(own, e, other, self)) break;
      if (GameObject* bodyObject = slots_[self].bodyObject; bodyObject && bodyObject != &own)
        if (!DeliverTo(*bodyObject, e, other, kNone)) break;
    }
  }
  events_.clear();
  aliveChecked_ = nullptr;
}

}  // namespace sr
