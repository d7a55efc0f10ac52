#include "platform/core/scene.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/engine.h"

namespace sr {

namespace {
std::uint64_t ClassKey(const Behaviour& b) {
  // The key is the type_info address of the dynamic class, so b must be fully constructed: inside
  // a base constructor typeid names the base.
  return reinterpret_cast<std::uintptr_t>(&typeid(b));
}
}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
  // Teardown runs the disable and destroy hooks of everything, so subscribers unsubscribe.
  while (!roots_.empty()) DestroyTree(roots_.back()->gameObject());
}

GameObject& Scene::CreateObject(std::string_view name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *owned;
  object.ownedIndex_ = static_cast<std::uint32_t>(owned_.size());
  owned_.push_back(std::move(owned));
  if (parent) {
    WakeUnitOf(parent->gameObject());
    object.sleepUnit_ = parent->gameObject().sleepUnit_;
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
    object.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    roots_.push_back(&object.transform_);
  }
  return object;
}

// Searches depth first, parents before children, and stops at the first match. An inactive object
// hides its whole subtree.
GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  auto visit = [&](auto&& self, const Transform& t) -> bool {
    GameObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return false;
    if (o.name() == name) {
      found = &o;
      return true;
    }
    for (const Transform* c : t.children())
      if (self(self, *c)) return true;
    return false;
  };
  for (const Transform* r : roots_)
    if (visit(visit, *r)) break;
  return found;
}

void Scene::BehaviourAdded(Behaviour& b) {
  ++behavioursEpoch_;
  b.sequence_ = nextSequence_++;
  all_.push_back(&b);
  // Hooks that RunPass found missing for this class keep the behaviour out of those lists from the
  // start.
  const std::uint8_t* missing = missingHooksByClass_.Find(ClassKey(b));
  b.missingHooks_ = missing ? *missing : 0;
  if (!(b.missingHooks_ & Behaviour::kPhysicsStepHook)) physicsSteps_.push_back(&b);
  if (!(b.missingHooks_ & Behaviour::kFrameHook)) frames_.push_back(&b);
  if (!(b.missingHooks_ & Behaviour::kAfterFrameHook)) afterFrames_.push_back(&b);
  if (buildDepth_ > 0) {
    // Makes Refresh return early, so activity changes while the tree is being built run no hooks.
    b.pendingAwake_ = true;
    pendingAwake_.emplace_back(&b);
    return;
  }
  Refresh(b);
}

void Scene::MakeRoom() {
  // A level-end road made in the first frame may hold as much as the rest of the scene again.
  constexpr std::size_t kMore = 1024;
  const std::size_t behaviours = 3 * all_.size() + kMore;
  const std::size_t objects = 3 * owned_.size() + kMore;
  for (auto* list :
       {&all_, &physicsSteps_, &frames_, &afterFrames_, &toStart_, &waking_, &mergeRoom_})
    list->reserve(behaviours);
  startBatch_.reserve(behaviours);
  pendingAwake_.reserve(behaviours);
  destroyBehaviours_.reserve(kMore);
  owned_.reserve(objects);
  treeScratch_.reserve(objects);
  destroyQueue_.reserve(objects);
  destroyBatch_.reserve(objects);
  roots_.reserve(2 * roots_.size() + kMore);
  // The level-end road's own room is made by its builder; this is for the rest of a first frame.
  RecycledMemory::KeepSpare(0.25);
  detail::KeepSpareAnchors(objects);
}

void Scene::EndBuild() {
  // Builds nest; hooks wait for the outermost one, so they see the whole tree.
  if (--buildDepth_ > 0) return;

  // Hooks may instantiate further trees; those join the end of the list.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    Behaviour* b = pendingAwake_[i].get();
    if (!b) continue;
    b->pendingAwake_ = false;
    Refresh(*b);
  }
  pendingAwake_.clear();
}

// Brings a behaviour's created/enabled state in line with its flags and its object's activity.
void Scene::Refresh(Behaviour& b) {
  if (b.pendingAwake_ || b.dead_ || b.destroyQueued_) return;
  GameObject& o = *b.owner_;
  if (!b.created_ && o.activeInHierarchy()) {
    b.created_ = true;
    b.OnCreated();
  }
  const bool shouldLive = b.created_ && b.enabled_ && o.activeInHierarchy() && !b.dead_;
  if (shouldLive && !b.live_) {
    b.live_ = true;
    b.runs_ = b.started_;
    if (!b.started_ && !b.waitingToStart_) {
      b.waitingToStart_ = true;
      toStart_.push_back(&b);
    }
    b.OnEnabled();
  } else if (!shouldLive && b.live_) {
    b.live_ = false;
    b.runs_ = false;
    b.OnDisabled();
  }
}

void Scene::HierarchyChanged(GameObject& object) {
  ++treeEpoch_;
  UpdateActivation(object);
}

// A moved object joins its new parent's unit, unless it is a unit of its own.
void Scene::Reparented(GameObject& object) {
  HierarchyChanged(object);
  SleepUnit* own = object.sleepUnit_;
  if (!own || own->root() != &object) {
    const Transform* parent = object.transform_.parent();
    SleepUnit* joined = parent ? parent->gameObject().sleepUnit_ : nullptr;
    if (joined != own) AssignUnit(object, joined);
  }
  engine_.ForEachSystem([&object](EngineSystem& s) { s.Reparented(object); });
}

void Scene::AssignUnit(GameObject& root, SleepUnit* unit) {
  root.sleepUnit_ = unit;
  for (Transform* c : root.transform_.children_) {
    GameObject& child = c->gameObject();
    if (child.sleepUnit_ && child.sleepUnit_->root() == &child) continue;
    AssignUnit(child, unit);
  }
}

void Scene::PutToSleep(SleepUnit& unit) {
  unit.ForEachMember([](GameObject& o) {
    o.transform_.Sleeping(true);
    for (const auto& b : o.behaviours_) {
      b->asleep_ = true;
      b->outOfPasses_ = true;
    }
  });
  anySlept_ = true;
}

// Sleeping behaviours leave the passes in one sweep per pass, however many units fell asleep.
void Scene::FlushSleep() {
  if (!anySlept_) return;
  anySlept_ = false;
  auto asleep = [](const Behaviour* b) { return b->asleep_; };
  for (auto* list : {&physicsSteps_, &frames_, &afterFrames_}) std::erase_if(*list, asleep);
}

void Scene::Rouse(SleepUnit& unit) {
  // Units put to sleep in this frame may not have left the passes yet.
  FlushSleep();
  unit.ForEachMember([this](GameObject& o) {
    o.transform_.Sleeping(false);
    for (const auto& b : o.behaviours_) {
      b->asleep_ = false;
      if (b->outOfPasses_ && !b->dead_) waking_.push_back(b.get());
    }
  });
  // During a pass its list stays as it is; the woken join before the next pass.
  if (!inPass_) MergeWakes();
}

// The woken rejoin each pass whose hook their class has, in creation order like the rest.
void Scene::MergeWakes() {
  if (waking_.empty()) return;
  std::sort(waking_.begin(), waking_.end(),
            [](const Behaviour* a, const Behaviour* b) { return a->sequence_ < b->sequence_; });
  auto merge = [this](std::vector<Behaviour*>& list, std::uint8_t bit) {
    mergeRoom_.clear();
    std::size_t i = 0;
    for (Behaviour* w : waking_) {
      if ((w->missingHooks_ & bit) || w->dead_) continue;
      for (; i < list.size() && list[i]->sequence_ < w->sequence_; ++i)
        mergeRoom_.push_back(list[i]);
      mergeRoom_.push_back(w);
    }
    for (; i < list.size(); ++i) mergeRoom_.push_back(list[i]);
    list.swap(mergeRoom_);
  };
  merge(physicsSteps_, Behaviour::kPhysicsStepHook);
  merge(frames_, Behaviour::kFrameHook);
  merge(afterFrames_, Behaviour::kAfterFrameHook);
  for (Behaviour* w : waking_) w->outOfPasses_ = false;
  waking_.clear();
}

void Scene::UpdateActivation(GameObject& o) {
  const Transform* parent = o.transform_.parent();
  const bool now = o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // No change here means none below, since children depend on this object only through
  // activeInHierarchy_. Activating a parent therefore stops at a child whose activeSelf_ is false.
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  // Indexes, not iterators: hooks may add behaviours or children while we walk.
  for (std::size_t i = 0; i < o.behaviours_.size(); ++i) Refresh(*o.behaviours_[i]);
  for (std::size_t i = 0; i < o.transform_.children_.size(); ++i)
    UpdateActivation(o.transform_.children_[i]->gameObject());
}

void Scene::RunFirstFrames() {
  auto due = [](const Behaviour* b) { return b->live_ && !b->started_ && !b->dead_; };
  for (;;) {
    startBatch_.clear();
    for (Behaviour* b : toStart_)
      if (due(b)) startBatch_.push_back({b->ExecutionOrder(), b->sequence_, b});
    if (startBatch_.empty()) break;
    // Sequences are unique, so this order is total and the sort needs no stability.
    std::sort(startBatch_.begin(), startBatch_.end(), [](const Starting& a, const Starting& b) {
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (const Starting& starting : startBatch_) {
      Behaviour* b = starting.behaviour;
      if (!due(b)) continue;
      b->started_ = true;
      b->runs_ = b->live_;
      b->OnFirstFrame();
    }
    // Behaviours no longer live leave the list; they join it again when they come back to life.
    std::erase_if(toStart_, [&due](Behaviour* b) {
      if (due(b)) return false;
      b->waitingToStart_ = false;
      return true;
    });
  }
}

// Hooks may add behaviours (appended, and not started yet) but destroy only at the end of the
// frame, so entries stay put during a pass. A class found not to override the hook leaves the
// list, and later behaviours of that class never join it.
template <void (Behaviour::*Hook)(), std::uint8_t Bit>
void Scene::RunPass(std::vector<Behaviour*>& list) {
  MergeWakes();
  const std::size_t n = list.size();
  inPass_ = true;
  Behaviour::missedHook_ = false;
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b->runs_) continue;
    (b->*Hook)();
  }
  inPass_ = false;
  if (!Behaviour::missedHook_) return;
  for (const Behaviour* b : list) {
    if (!(b->missingHooks_ & Bit)) continue;
    const std::uint64_t key = ClassKey(*b);
    if (std::uint8_t* known = missingHooksByClass_.Find(key))
      *known |= Bit;
    else
      missingHooksByClass_.Insert(key, Bit);
  }
  // Entries of those classes that have not run yet go too.
  std::erase_if(list, [this](Behaviour* b) {
    if (!(b->missingHooks_ & Bit))
      if (const std::uint8_t* known = missingHooksByClass_.Find(ClassKey(*b)))
        b->missingHooks_ |= *known;
    return (b->missingHooks_ & Bit) != 0;
  });
}

void Scene::RunPhysicsSteps() {
  RunPass<&Behaviour::OnPhysicsStep, Behaviour::kPhysicsStepHook>(physicsSteps_);
}

void Scene::RunFrames() {
  RunPass<&Behaviour::OnFrame, Behaviour::kFrameHook>(frames_);
}

void Scene::RunAfterFrames() {
  RunPass<&Behaviour::OnAfterFrame, Behaviour::kAfterFrameHook>(afterFrames_);
}

void Scene::NotifyQuit() {
  for (std::size_t i = 0; i < all_.size(); ++i)
    if (all_[i]->created_ && !all_[i]->dead_) all_[i]->OnQuit();
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  ++treeEpoch_;
  destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Behaviour& behaviour) {
  if (behaviour.destroyQueued_ || behaviour.dead_) return;
  // destroyQueued_ stays false until the flush, so the behaviour keeps running and may be queued
  // twice; FlushDestroyed skips the repeat by dead_, then by the null handle.
  destroyBehaviours_.emplace_back(&behaviour);
}

void Scene::DestroyNow(GameObject& object) {
  // Takes entries out of the hook lists at once, so it must not be called from a hook that RunPass
  // is running.
  DestroyTree(object);
  RemoveDead();
}

void Scene::FlushDestroyed() {
  // Destroy hooks may queue more destruction; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !destroyBehaviours_.empty()) {
    destroyBatch_.swap(destroyQueue_);
    for (auto& ref : destroyBatch_)
      if (GameObject* o = ref.get()) DestroyTree(*o);
    destroyBatch_.clear();
    for (std::size_t i = 0; i < destroyBehaviours_.size(); ++i) {
      Behaviour* b = destroyBehaviours_[i].get();
      if (!b || b->dead_) continue;
      b->destroyQueued_ = true;
      if (b->live_) {
        b->live_ = false;
        b->runs_ = false;
        b->OnDisabled();
      }
      if (b->created_) b->OnDestroyed();
      b->dead_ = true;
      anyDead_ = true;
    }
    RemoveDead();
    for (auto& ref : destroyBehaviours_) {
      Behaviour* b = ref.get();
      if (!b || !b->dead_) continue;
      GameObject& owner = *b->owner_;  // b dies with its entry
      if (std::erase_if(owner.behaviours_, [b](const auto& p) { return p.get() == b; })) {
        ++owner.behavioursVersion_;
        ++behavioursEpoch_;
      }
    }
    destroyBehaviours_.clear();
  }
}

void Scene::CollectTree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* c : object.transform_.children_) CollectTree(c->gameObject(), out);
}

void Scene::DestroyTree(GameObject& root) {
  ++treeEpoch_;
  std::vector<GameObject*> tree;
  tree.swap(treeScratch_);
  tree.clear();
  CollectTree(root, tree);
  for (GameObject* o : tree) {
    if (o->sleepUnit_ && o->sleepUnit_->root() == o) sleep_.RootDestroyed(*o);
    o->destroyQueued_ = true;
    for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
      Behaviour& b = *o->behaviours_[i];
      b.destroyQueued_ = true;
      if (b.live_) {
        b.live_ = false;
        b.runs_ = false;
        b.OnDisabled();
      }
    }
  }
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
      Behaviour& b = *o->behaviours_[i];
      if (b.created_ && !b.dead_) b.OnDestroyed();
      b.dead_ = true;
    }
  anyDead_ = true;
  RemoveDead();
  root.transform_.DetachFromParent();
  // Children first so that no object outlives its parent in the owner list.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* o = *it;
    const std::size_t idx = o->ownedIndex_;
    std::unique_ptr<GameObject> doomed = std::move(owned_[idx]);
    if (idx + 1 != owned_.size()) {
      owned_[idx] = std::move(owned_.back());
      owned_[idx]->ownedIndex_ = static_cast<std::uint32_t>(idx);
    }
    owned_.pop_back();
  }
  tree.clear();
  if (treeScratch_.capacity() < tree.capacity()) treeScratch_.swap(tree);
}

void Scene::RemoveDead() {
  if (!anyDead_) return;
  anyDead_ = false;
  auto dead = [](const Behaviour* b) { return b->dead_; };
  for (auto* list : {&all_, &physicsSteps_, &frames_, &afterFrames_, &toStart_, &waking_})
    std::erase_if(*list, dead);
}

void Scene::ClearForLoad() {
  FlushDestroyed();
  for (std::size_t i = 0; i < roots_.size();) {
    GameObject& o = roots_[i]->gameObject();
    if (o.survivesReloads()) {
      ++i;
      continue;
    }
    DestroyTree(o);
  }
  sleep_.Clear();
}

}  // namespace sr
