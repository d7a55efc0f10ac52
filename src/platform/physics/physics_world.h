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
//
// Only colliders that changed are measured again: the world watches their transforms, and their
// shape values tell it when assigned. Colliders without a body that rest (the track's volumes) sit
// in a list sorted by z with a max-tree over their far ends, which each body searches; bodies and
// volumes that moved lately are swept among themselves. Colliders of sleeping parts of the scene
// (see SleepIndex) leave both until their part wakes; a part stays awake while it is in a pair, and
// where the bodies are keeps the parts there awake.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/world_shape.h"

namespace sr {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Scene;

class PhysicsWorld final : public EngineSystem, private TransformWatcher {
 public:
  static constexpr int kOrder = 50;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One step of `dt` seconds: move bodies, then find pairs and send their hooks.
  void FixedStep(float dt) override;
  void Slept(SleepUnit& unit) override;
  void Woke(SleepUnit& unit) override;
  [[nodiscard]] bool HoldsAwake(const SleepUnit& unit) const override;
  void Extend(const SleepUnit& unit, float& minZ, float& maxZ) const override;
  void Reach(float& lo, float& hi) const override;

  // Added to the velocity of bodies that use gravity, per second.
  Vec3 gravity{0, -9.81f, 0};

  [[nodiscard]] std::size_t colliderCount() const { return registered_; }
  [[nodiscard]] std::size_t bodyCount() const { return bodies_.size(); }
  // Pairs overlapping as of the last step.
  [[nodiscard]] std::size_t pairCount() const { return pairs_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend void ColliderShapeChanged(Collider& collider);

  static constexpr std::uint32_t kNone = 0xffffffffu;
  enum Flags : std::uint32_t { kTrigger = 1, kBody = 2, kAligned = 4 };
  // A collider's bounds laid out for the sweep and the search.
  struct Proxy {
    float minZ, maxZ, minX, maxX, minY, maxY;
    std::uint32_t flags;
    std::uint32_t slot;
    std::uint32_t serial;  // the slot's serial when this copy was made: older copies are stale
    int id;                // the collider's instance id
    const Rigidbody* body;
    Collider* collider;
  };
  // Where a slot's proxy lives; a parked one sleeps with its part of the scene, in no list.
  enum class Place : std::uint8_t { None, Awake, Joining, Resting, Parked };
  // Colliders deeper than this have their body looked up again whenever they are measured.
  static constexpr std::size_t kPathDepth = 8;
  // What the world remembers of a registered collider between steps. Slots keep their index
  // while the collider is registered; free ones are reused.
  struct Slot {
    // What a measure reads and writes, together at the front.
    Collider* collider = nullptr;      // null: free
    Transform* transform = nullptr;    // the collider's
    GameObject* object = nullptr;      // the collider's
    Rigidbody* body = nullptr;         // the collider's attachedRigidbody()
    GameObject* bodyObject = nullptr;  // the body's
    std::uint32_t serial = 0;      // counts registrations into this slot and moves between lists
    std::uint32_t searchHint = 0;  // where its last search of the resting list ended
    Place place = Place::None;
    bool queued = false;     // waiting in changed_ to be measured
    bool bodyStale = true;   // bodies came or went around it
    bool shapeStale = true;  // its shape values changed: the next measure starts from scratch
    bool trigger = false;    // the collider's trigger flag and centre as of the last measure
    Vec3 centre{0, 0, 0};
    long lastChange = 0;              // the step it was last measured in
    std::uint64_t pathEpoch = ~0ull;  // the scene's tree epoch when `path` was taken
    Quat shapeRotation = kIdentity;   // the world rotation and scale `shape` was made with
    Vec3 shapeScale{1, 1, 1};
    Proxy proxy{};
    WorldShape shape;
    // Trigger hooks some behaviour of the collider's object may override (Behaviour::Hook bits),
    // as of that object's behaviour list version, confirmed at the scene's behaviours epoch.
    std::uint8_t listeners = 0xff;
    std::uint32_t listenersVersion = ~0u;
    std::uint64_t listenersEpoch = ~0ull;
    // The rest.
    std::uint32_t nextOnTransform = kNone;  // the next slot whose collider shares the transform
    std::uint32_t restingIndex = kNone;     // in resting_, while resting
    bool warned = false;
    bool doomed = false;  // as of doomedEpoch
    std::uint64_t doomedEpoch = ~0ull;
    std::size_t pathLength = 0;                       // kPathDepth + 1: deeper than `path` holds
    std::array<const Transform*, kPathDepth> path{};  // its chain when the body was looked up
  };
  struct Pair {
    std::uint64_t key;  // lower instance id in the high half
    Collider* a;        // the collider with the lower instance id
    Collider* b;
    std::uint32_t slotA, slotB;
  };
  enum class Hook : std::uint8_t { Enter, Stay, Exit };
  // Colliders are destroyed only at the end of the frame, so the pointers hold through the step;
  // the slot serials tell whether they are still the registrations the pair was found with.
  struct Event {
    Hook hook;
    std::uint32_t slotA, slotB, serialA, serialB;
    Collider* a;
    Collider* b;
  };

  void Add(Collider& c);
  void Remove(Collider& c);
  void ShapeChanged(Collider& c);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void WorldPoseStale(Transform& transform, std::uint32_t tag) override;
  void Queue(std::uint32_t slot);
  void MarkBodiesBelow(const Transform& t, const Rigidbody* removed);
  // Calls `f(slot index)` for each collider on an object of the unit.
  template <class F>
  void ForEachSlotOf(const SleepUnit& unit, F&& f) const;

  void Integrate(float dt);
  void MeasureChanged();
  void Measure(std::uint32_t index);
  void LookUpBody(Slot& slot);
  void RefreshAwake();
  void RebuildResting();
  void Bury(Slot& slot);
  void FindPairs();
  void SearchResting(const Proxy& a);
  [[nodiscard]] std::size_t UpperBound(float z, std::size_t hint) const;
  void Search(const Proxy& a, std::size_t node, std::size_t first, std::size_t width,
              std::size_t count);
  void Consider(const Proxy& a, const Proxy& b);
  void DiffPairs();
  void Dispatch();
  bool Doomed(std::uint32_t slot);
  bool Alive(const Event& e);
  bool DeliverTo(GameObject& object, const Event& e, Collider& other, std::uint32_t own);

  Scene& scene_;
  long step_ = 0;
  std::size_t registered_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> changed_;  // slots to measure at the next step
  std::vector<Rigidbody*> bodies_;
  // Bodies and lately moved volumes, sorted by minZ at each step.
  std::vector<Proxy> awake_;
  std::size_t unsorted_ = 0;  // awake proxies appended since the last sort
  // Resting volumes sorted by minZ; their minZ apart for the binary search, the running maximum of
  // their maxZ, and a max-tree over their maxZ (leaves from restingBase_; a leaf of a volume that
  // left holds -inf, while the running maximum may stay higher than it needs to).
  std::vector<Proxy> resting_, joining_, mergeScratch_;
  std::vector<float> restingMinZ_, restingReach_, restingTree_;
  std::size_t restingBase_ = 1;
  std::size_t restingGone_ = 0;
  std::vector<Pair> pairs_;  // overlapping after the last step, by key
  std::vector<Pair> found_;  // overlapping in this step
  std::vector<Pair> entered_, stayed_, exited_;
  std::vector<Event> events_;
  // The event Dispatch last found alive, and the counts it was checked at.
  const Event* aliveChecked_ = nullptr;
  std::uint64_t aliveRemovals_ = 0, aliveEpoch_ = 0;
  std::uint64_t removals_ = 0;  // colliders that left the world
};

}  // namespace sr
