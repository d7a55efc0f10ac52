#include "platform/physics/physics_world.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace sr {

namespace {

// Vectors the step reuses start this large so that a typical scene never grows them mid-play.
constexpr std::size_t kReserve = 256;
// When more proxies than this joined since the last step (a scene load), a full sort beats the
// insertion sort that suits the few swaps of ordinary motion.
constexpr std::size_t kInsertionSortLimit = 32;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Destruction is carried out at the end of the frame, but from the call on the object is gone for
// the physics: no more hooks, no exit.
bool Doomed(const Collider& c) {
  for (const Transform* t = &c.gameObject().transform(); t; t = t->parent())
    if (t->gameObject().destroyQueued()) return true;
  return false;
}

// Every component compared without branching; a NaN reads as changed, which only costs a
// recomputation.
bool Same(Vec3 a, Vec3 b) {
  return (a.x == b.x) & (a.y == b.y) & (a.z == b.z);
}
bool Same(Quat a, Quat b) {
  return (a.x == b.x) & (a.y == b.y) & (a.z == b.z) & (a.w == b.w);
}

Vec3 SizeOf(const Collider& c) {
  if (c.shape() == ShapeKind::Sphere) return {static_cast<const SphereCollider&>(c).radius, 0, 0};
  return static_cast<const BoxCollider&>(c).size;
}

std::uint64_t PairKey(int lo, int hi) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lo)) << 32) |
         static_cast<std::uint32_t>(hi);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine&) {
  proxies_.reserve(kReserve);
  slots_.reserve(kReserve);
  freeSlots_.reserve(kReserve);
  bodies_.reserve(kReserve);
  for (auto* v : {&pairs_, &found_, &entered_, &stayed_, &exited_}) v->reserve(kReserve);
  events_.reserve(kReserve);
}

PhysicsWorld::~PhysicsWorld() {
  for (Slot& slot : slots_)
    if (slot.collider) slot.collider->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

void PhysicsWorld::Add(Collider& c) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[index] = Slot{};
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].collider = &c;
  c.world_ = this;
  c.slot_ = index;
  ++c.serial_;
  c.AnchorForRefs();  // events hold Refs; made here so that a step never allocates one
  proxies_.push_back(Proxy{kInf, -kInf, kInf, -kInf, kInf, -kInf, 0, index, nullptr});
  ++unsorted_;
}

// The collider's pairs are dropped without exit hooks, as a disabled or destroyed volume simply
// stops existing for the physics; events of this step already queued for it are skipped.
void PhysicsWorld::Remove(Collider& c) {
  const std::uint32_t index = c.slot_;
  const auto it = std::find_if(proxies_.begin(), proxies_.end(),
                               [index](const Proxy& p) { return p.slot == index; });
  if (it != proxies_.end()) proxies_.erase(it);
  std::erase_if(pairs_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
  slots_[index].collider = nullptr;
  freeSlots_.push_back(index);
  c.world_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody& body) {
  body.world_ = this;
  bodies_.push_back(&body);
  // Colliders at or below the body's object may now belong to it.
  const Transform* t = &body.gameObject().transform();
  for (Slot& slot : slots_) {
    const int n = std::min(slot.pathLength, kPathDepth);
    for (int i = 0; i < n; ++i)
      if (slot.path[static_cast<std::size_t>(i)].transform == t) {
        slot.bodyStale = true;
        break;
      }
  }
}

void PhysicsWorld::Remove(Rigidbody& body) {
  const auto it = std::find(bodies_.begin(), bodies_.end(), &body);
  if (it != bodies_.end()) bodies_.erase(it);
  for (Slot& slot : slots_)
    if (slot.body == &body) {
      slot.body = nullptr;
      slot.bodyStale = true;
    }
  body.world_ = nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
  Integrate(dt);
  RefreshProxies();
  SortProxies();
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

bool PhysicsWorld::SamePose(const Pose& a, const Pose& b) {
  return Same(a.position, b.position) && Same(a.rotation, b.rotation) && Same(a.scale, b.scale);
}

void PhysicsWorld::RefreshProxies() {
  for (Proxy& p : proxies_) UpdateProxy(p);
}

void PhysicsWorld::UpdateProxy(Proxy& p) {
  Slot& slot = slots_[p.slot];
  Collider& c = *slot.collider;
  // One walk up the ancestors tells whether the cached body and shape still hold: the body while
  // the chain is the one seen last step (bodies joining or leaving mark the colliders they affect
  // themselves), the shape while no pose along it and no size changed. Static track volumes thus
  // cost a comparison, not a recomputation.
  int n = 0;
  bool reparented = false, moved = false;
  for (const Transform* t = &c.gameObject().transform(); t; t = t->parent(), ++n) {
    if (n >= kPathDepth) {
      reparented = true;
      continue;
    }
    Link& link = slot.path[static_cast<std::size_t>(n)];
    if (link.transform != t) {
      link.transform = t;
      reparented = true;
    }
    const Pose pose{t->localPosition(), t->localRotation(), t->localScale()};
    if (!SamePose(link.pose, pose)) {
      link.pose = pose;
      moved = true;
    }
  }
  if (n != slot.pathLength) {
    slot.pathLength = n;
    reparented = true;
  }
  if (reparented || slot.bodyStale) {
    slot.body = c.attachedRigidbody();
    slot.bodyStale = false;
  }
  const Vec3 size = SizeOf(c);
  if (!Same(c.centre, slot.centre) || !Same(size, slot.size)) {
    slot.centre = c.centre;
    slot.size = size;
    moved = true;
  }

  if (moved || reparented || slot.shapeStale) {
    slot.shapeStale = false;
    slot.shape = ShapeOf(c);
    slot.aligned = slot.shape.kind == ShapeKind::Box && slot.shape.aligned;
    const Aabb& b = slot.shape.bounds;
    slot.poseFinite = b.IsFinite();
    if (!slot.poseFinite) {
      // An empty interval sorts last and overlaps nothing.
      p = Proxy{kInf, -kInf, kInf, -kInf, kInf, -kInf, 0, p.slot, nullptr};
      if (!slot.warned) {
        slot.warned = true;
        LogWarning("Collider on '" + c.gameObject().name() +
                   "' has a position, rotation, scale or size that is not a finite number; it "
                   "meets nothing until that is fixed");
      }
      return;
    }
    p.minZ = b.min.z;
    p.maxZ = b.max.z;
    p.minX = b.min.x;
    p.maxX = b.max.x;
    p.minY = b.min.y;
    p.maxY = b.max.y;
  } else if (!slot.poseFinite) {
    return;
  }
  p.flags =
      (c.isTrigger ? kTrigger : 0u) | (slot.body ? kBody : 0u) | (slot.aligned ? kAligned : 0u);
  p.body = slot.body;
}

void PhysicsWorld::SortProxies() {
  auto byMinZ = [](const Proxy& a, const Proxy& b) { return a.minZ < b.minZ; };
  if (unsorted_ > kInsertionSortLimit) {
    std::sort(proxies_.begin(), proxies_.end(), byMinZ);
  } else {
    // Motion along the track swaps few neighbours per step: nearly linear.
    for (std::size_t i = 1; i < proxies_.size(); ++i) {
      if (!byMinZ(proxies_[i], proxies_[i - 1])) continue;
      const Proxy moving = proxies_[i];
      std::size_t j = i;
      for (; j > 0 && byMinZ(moving, proxies_[j - 1]); --j) proxies_[j] = proxies_[j - 1];
      proxies_[j] = moving;
    }
  }
  unsorted_ = 0;
}

void PhysicsWorld::FindPairs() {
  found_.clear();
  const std::size_t n = proxies_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Proxy& a = proxies_[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      const Proxy& b = proxies_[j];
      if (b.minZ > a.maxZ) break;
      if (((a.flags | b.flags) & (kTrigger | kBody)) != (kTrigger | kBody)) continue;
      if (a.body && a.body == b.body) continue;
      if (b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY) continue;
      const Slot& sa = slots_[a.slot];
      const Slot& sb = slots_[b.slot];
      // Two boxes on the world axes overlap exactly when their bounds do.
      if (!(a.flags & b.flags & kAligned) && !ShapesOverlap(sa.shape, sb.shape)) continue;
      Collider* ca = sa.collider;
      Collider* cb = sb.collider;
      if (Doomed(*ca) || Doomed(*cb)) continue;
      if (cb->instanceId() < ca->instanceId()) std::swap(ca, cb);
      found_.push_back(Pair{PairKey(ca->instanceId(), cb->instanceId()), ca, cb});
    }
  }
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

bool PhysicsWorld::Alive(const Event& e) const {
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
