// The engine's trigger physics, one per engine (Engine::System<PhysicsWorld>()). Each fixed step,
// after the behaviours' physics steps, it moves the bodies by their velocities, finds the collider
// pairs that overlap with a sort-and-sweep along z (the track axis), and sends the trigger hooks.
//
// Rules every pair follows:
//  - It reports when at least one collider is a trigger and at least one belongs to a body; two
//    colliders of the same body never pair.
//  - OnTriggerEntered on the first step it overlaps, OnTriggerStaying on every later step it still
//    does, OnTriggerExited on the first step it no longer does (or stops qualifying).
//  - Hooks go to the enabled behaviours of each collider's object, and of its body's object when
//    that is another one; each side receives the other side's collider.
//  - A collider that is disabled, deactivated or destroyed (from the Destroy call on, though the
//    object lives to the end of the frame) leaves its pairs at once and without an exit hook: it
//    gets no further hooks, also later in the same step.
//  - Within a step all enters go out first, then stays, then exits, each in ascending order of the
//    pair's instance ids, so headless runs repeat exactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/world_shape.h"

namespace sr {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr int kOrder = 50;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One step of `dt` seconds: move bodies, then find pairs and send their hooks.
  void FixedStep(float dt) override;

  // Added to the velocity of bodies that use gravity, per second.
  Vec3 gravity{0, -9.81f, 0};

  [[nodiscard]] std::size_t colliderCount() const { return proxies_.size(); }
  [[nodiscard]] std::size_t bodyCount() const { return bodies_.size(); }
  // Pairs overlapping as of the last step.
  [[nodiscard]] std::size_t pairCount() const { return pairs_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  enum Flags : std::uint32_t { kTrigger = 1, kBody = 2, kAligned = 4 };
  // A collider's bounds laid out for the sweep; the list is kept sorted by minZ.
  struct Proxy {
    float minZ, maxZ, minX, maxX, minY, maxY;
    std::uint32_t flags;
    std::uint32_t slot;
    const Rigidbody* body;
  };
  // A transform's local values.
  struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation = kIdentity;
    Vec3 scale{1, 1, 1};
  };
  // One ancestor of a collider (its own transform first) as seen at the last step: a new parent
  // invalidates the cached body, a new pose the cached shape.
  struct Link {
    const Transform* transform = nullptr;
    Pose pose;
  };
  static bool SamePose(const Pose& a, const Pose& b);
  // Colliders deeper than this are recomputed, and have their body looked up, every step.
  static constexpr int kPathDepth = 8;
  // What the world remembers of a registered collider between steps. Slots keep their index
  // while the collider is registered; free ones are reused.
  struct Slot {
    // Read every step, so kept together at the front.
    Collider* collider = nullptr;  // null: free
    Rigidbody* body = nullptr;     // the collider's attachedRigidbody(), unless bodyStale
    bool bodyStale = true;
    bool shapeStale = true;
    bool poseFinite = false;
    bool aligned = false;  // a box on the world axes, whose bounds are exact
    bool warned = false;
    int pathLength = -1;
    Vec3 centre{0, 0, 0}, size{0, 0, 0};
    std::array<Link, kPathDepth> path{};
    WorldShape shape;
  };
  struct Pair {
    std::uint64_t key;  // lower instance id in the high half
    Collider* a;        // the collider with the lower instance id
    Collider* b;
  };
  enum class Hook : std::uint8_t { Enter, Stay, Exit };
  struct Event {
    Hook hook;
    std::uint32_t serialA, serialB;
    Ref<Collider> a, b;
  };

  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  void Integrate(float dt);
  void RefreshProxies();
  void UpdateProxy(Proxy& p);
  void SortProxies();
  void FindPairs();
  void DiffPairs();
  void Dispatch();
  bool Alive(const Event& e) const;
  bool DeliverTo(GameObject& object, const Event& e, Collider& other);

  std::vector<Proxy> proxies_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Pair> pairs_;  // overlapping after the last step, by key
  std::vector<Pair> found_;  // overlapping in this step
  std::vector<Pair> entered_, stayed_, exited_;
  std::vector<Event> events_;
  std::size_t unsorted_ = 0;  // proxies appended since the last sort
};

}  // namespace sr
