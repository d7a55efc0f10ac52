#include "platform/physics/physics_world.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace sr {

namespace {

// Vectors the step reuses start this large so that a typical scene never grows them mid-play.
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
  slots_.reserve(kReserve);
  freeSlots_.reserve(kReserve);
  changed_.reserve(kReserve);
  bodies_.reserve(kReserve);
  awake_.reserve(kReserve);
  for (auto* v : {&resting_, &joining_, &mergeScratch_}) v->reserve(kReserve);
  searchStack_.reserve(64);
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
  c.world_ = this;
  c.slot_ = index;
  ++c.serial_;
  c.AnchorForRefs();  // events hold Refs; made here so that a step never allocates one
  ++registered_;
  Transform& t = c.transform();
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
}

void PhysicsWorld::ShapeChanged(Collider& c) {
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
      if (removed && slots_[s].body == removed) slots_[s].body = nullptr;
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
  for (Rigidbody* body : bodies_) {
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
    if (slot.collider) Measure(index);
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
    slot.bodyStale = false;
  }
  slot.pathEpoch = scene_.treeEpoch();
}

void PhysicsWorld::Measure(std::uint32_t index) {
  Slot& slot = slots_[index];
  Collider& c = *slot.collider;
  LookUpBody(slot);
  slot.lastChange = step_;
  slot.shape = ShapeOf(c);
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
    p.flags = (c.isTrigger ? kTrigger : 0u) | (slot.body ? kBody : 0u) | (aligned ? kAligned : 0u);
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
  for (std::size_t i = 0; i < resting_.size(); ++i) {
    const Proxy& r = resting_[i];
    Slot& slot = slots_[r.slot];
    slot.place = Place::Resting;
    slot.restingIndex = static_cast<std::uint32_t>(i);
    restingTree_[restingBase_ + i] = r.maxZ;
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
// end, and whose far end is not before a's near end (found through the max-tree).
void PhysicsWorld::SearchResting(const Proxy& a) {
  const auto end = std::upper_bound(resting_.begin(), resting_.end(), a.maxZ,
                                    [](float z, const Proxy& r) { return z < r.minZ; });
  const auto count = static_cast<std::size_t>(end - resting_.begin());
  if (count == 0 || restingTree_[1] < a.minZ) return;
  // Nodes on the stack are whole subtrees: node k covers leaves [k << d - base, ...).
  searchStack_.clear();
  searchStack_.push_back(1);
  while (!searchStack_.empty()) {
    std::size_t node = searchStack_.back();
    searchStack_.pop_back();
    if (node >= restingBase_) {
      Consider(a, resting_[node - restingBase_]);
      continue;
    }
    for (std::size_t child = 2 * node + 1; child >= 2 * node; --child) {
      if (restingTree_[child] < a.minZ) continue;
      // The first leaf under `child`.
      std::size_t first = child;
      while (first < restingBase_) first *= 2;
      if (first - restingBase_ >= count) continue;
      searchStack_.push_back(static_cast<std::uint32_t>(child));
    }
  }
}

void PhysicsWorld::Consider(const Proxy& a, const Proxy& b) {
  if (((a.flags | b.flags) & (kTrigger | kBody)) != (kTrigger | kBody)) return;
  if (a.body && a.body == b.body) return;
  if (b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY) return;
  if (b.minZ > a.maxZ || a.minZ > b.maxZ) return;
  const Slot& sa = slots_[a.slot];
  const Slot& sb = slots_[b.slot];
  // Two boxes on the world axes overlap exactly when their bounds do.
  if (!(a.flags & b.flags & kAligned) && !ShapesOverlap(sa.shape, sb.shape)) return;
  Collider* ca = sa.collider;
  Collider* cb = sb.collider;
  if (Doomed(*ca) || Doomed(*cb)) return;
  if (cb->instanceId() < ca->instanceId()) std::swap(ca, cb);
  found_.push_back(Pair{PairKey(ca->instanceId(), cb->instanceId()), ca, cb});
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
      if (!Doomed(*gone.a) && !Doomed(*gone.b)) exited_.push_back(gone);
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
    for (const Pair& p : list) events_.push_back(Event{hook, p.a->serial_, p.b->serial_, p.a, p.b});
  };
  queue(Hook::Enter, entered_);
  queue(Hook::Stay, stayed_);
  queue(Hook::Exit, exited_);
}

// Destruction is carried out at the end of the frame, but from the call on the object is gone for
// the physics: no more hooks, no exit. The answer holds while the scene's tree epoch does.
bool PhysicsWorld::Doomed(const Collider& c) {
  Slot& slot = slots_[c.slot_];
  const std::uint64_t epoch = scene_.treeEpoch();
  if (slot.doomedEpoch != epoch) {
    slot.doomed = false;
    for (const Transform* t = &c.transform(); t && !slot.doomed; t = t->parent())
      slot.doomed = t->gameObject().destroyQueued();
    slot.doomedEpoch = epoch;
  }
  return slot.doomed;
}

bool PhysicsWorld::Alive(const Event& e) {
  const Collider* a = e.a.get();
  const Collider* b = e.b.get();
  return a && b && a->world_ == this && b->world_ == this && a->serial_ == e.serialA &&
         b->serial_ == e.serialB && !Doomed(*a) && !Doomed(*b);
}

// Hooks may disable, deactivate or destroy anything, so liveness is checked before every call.
bool PhysicsWorld::DeliverTo(GameObject& object, const Event& e, Collider& other) {
  const auto& list = object.behaviours();
  for (std::size_t i = 0;; ++i) {
    if (!Alive(e)) return false;
    if (i >= list.size()) return true;
    Behaviour* b = list[i].get();
    if (!b->isActiveAndEnabled()) continue;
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
}

void PhysicsWorld::Dispatch() {
  for (std::size_t k = 0; k < events_.size(); ++k) {
    const Event& e = events_[k];
    for (int side = 0; side < 2; ++side) {
      if (!Alive(e)) break;
      Collider& self = side == 0 ? *e.a : *e.b;
      Collider& other = side == 0 ? *e.b : *e.a;
      GameObject& own = self.gameObject();
      if (!DeliverTo(own, e, other)) break;
      if (Rigidbody* body = slots_[self.slot_].body; body && &body->gameObject() != &own)
        if (!DeliverTo(body->gameObject(), e, other)) break;
    }
  }
  events_.clear();
}

}  // namespace sr
