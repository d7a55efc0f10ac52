// The objects of the running scene and the dispatch of their behaviours' hooks. Destruction is
// queued and carried out at the end of the frame; scene order is depth first over the roots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/flat_index.h"
#include "platform/core/game_object.h"
#include "platform/core/sleep_index.h"
#include "platform/core/sleep_unit.h"

namespace sr {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] Engine& engine() const { return engine_; }

  // New empty object, active, under `parent` (null: a root) with an identity local pose.
  GameObject& CreateObject(std::string_view name, Transform* parent = nullptr);

  // Queue for destruction at the end of the frame (with all descendants).
  void Destroy(GameObject& object);
  void Destroy(Behaviour& behaviour);
  // Destroys at once, outside the frame's queue; for scene loading and teardown.
  void DestroyNow(GameObject& object);

  [[nodiscard]] const Transform::ChildList& roots() const { return roots_; }
  [[nodiscard]] std::size_t objectCount() const { return owned_.size(); }
  [[nodiscard]] std::size_t behaviourCount() const { return all_.size(); }

  // First T on an object active in the hierarchy, in scene order.
  template <class T>
  [[nodiscard]] T* FindFirstActive() const {
    for (const Transform* r : roots_)
      if (T* t = r->gameObject().GetInChildren<T>(false)) return t;
    return nullptr;
  }
  // Every T in scene order, on active objects only unless `includeInactive`.
  template <class T, class A>
  void FindAll(std::vector<T*, A>& out, bool includeInactive = false) const {
    for (const Transform* r : roots_) r->gameObject().GetAllInChildren<T>(out, includeInactive);
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    FindAll(out, includeInactive);
    return out;
  }
  // First object active in the hierarchy with this name, in scene order.
  [[nodiscard]] GameObject* Find(std::string_view name) const;

  // While a tree is being built (prefab or scene builder), hooks of new behaviours wait; when the
  // outermost build ends they run in creation order.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  // After a scene is built: room in every list (and in the memory objects come from) for twice as
  // much again as it holds, so that its first frame and play (the level-end road, handed-over and
  // pooled objects) never make room inside a frame.
  void MakeRoom();

  // Frame phases, called by the engine.
  void RunFirstFrames();
  void RunPhysicsSteps();
  void RunFrames();
  void RunAfterFrames();
  void FlushDestroyed();
  void NotifyQuit();
  // Destroys every object that does not survive reloads, at once.
  void ClearForLoad();

  // Changes whenever an object is queued for destruction, destroyed, moved to another parent or
  // (de)activated, so that a system can keep what it learnt from walking a parent chain until then.
  [[nodiscard]] std::uint64_t treeEpoch() const { return treeEpoch_; }
  // Changes whenever a behaviour joins or leaves any object.
  [[nodiscard]] std::uint64_t behavioursEpoch() const { return behavioursEpoch_; }
  // Whether some object is queued for destruction (between a Destroy call and the frame's end).
  [[nodiscard]] bool destroyPending() const { return !destroyQueue_.empty(); }

  // The parts of the scene that sleep while far from the runner.
  [[nodiscard]] SleepIndex& sleepIndex() { return sleep_; }
  // Wakes the object's part of the scene if it sleeps (before anything of it changes).
  void WakeUnitOf(const GameObject& object) {
    if (SleepUnit* u = object.sleepUnit_; u && u->asleep()) sleep_.Wake(*u);
  }

  // Internal bookkeeping used by Transform and GameObject.
  Transform::ChildList& rootsMutable() { return roots_; }
  void HierarchyChanged(GameObject& object);
  void Reparented(GameObject& object);
  void ActiveSelfChanged(GameObject& object) { HierarchyChanged(object); }
  void BehaviourAdded(Behaviour& behaviour);
  void EnabledChanged(Behaviour& behaviour) { Refresh(behaviour); }

 private:
  friend class SleepIndex;
  // What a unit's sleep and waking mean for the passes (called by the sleep index).
  void AssignUnit(GameObject& root, SleepUnit* unit);
  void PutToSleep(SleepUnit& unit);
  void FlushSleep();
  void Rouse(SleepUnit& unit);
  void MergeWakes();

  template <void (Behaviour::*Hook)(), std::uint8_t Bit>
  void RunPass(std::vector<Behaviour*>& list);
  void Refresh(Behaviour& b);
  void UpdateActivation(GameObject& object);
  void DestroyTree(GameObject& object);
  void CollectTree(GameObject& object, std::vector<GameObject*>& out);
  void RemoveDead();

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> owned_;
  Transform::ChildList roots_;
  std::vector<Behaviour*> all_;  // creation order; dead entries removed after each flush
  // Behaviours whose class overrides the hook, in creation order.
  std::vector<Behaviour*> physicsSteps_, frames_, afterFrames_;
  std::vector<Behaviour*> toStart_;  // live behaviours that have not had OnFirstFrame yet
  // The behaviours starting in one batch, with their sort keys read once.
  struct Starting {
    int order;
    long sequence;
    Behaviour* behaviour;
  };
  std::vector<Starting> startBatch_;
  // Per-pass hooks that a class was seen not to override, by its type_info.
  FlatIndex<std::uint8_t> missingHooksByClass_{256};
  std::vector<Ref<Behaviour>> pendingAwake_;
  std::vector<Ref<GameObject>> destroyQueue_, destroyBatch_;
  std::vector<Ref<Behaviour>> destroyBehaviours_;
  std::vector<GameObject*> treeScratch_;
  // Behaviours of woken units waiting to rejoin the passes, and the merge's room; reserved while
  // scenes build, so that waking allocates nothing.
  std::vector<Behaviour*> waking_, mergeRoom_;
  bool anySlept_ = false;
  bool inPass_ = false;
  SleepIndex sleep_{*this};
  std::uint64_t treeEpoch_ = 0;
  std::uint64_t behavioursEpoch_ = 0;
  long nextSequence_ = 0;
  int buildDepth_ = 0;
  bool anyDead_ = false;
};

}  // namespace sr
