// A named, tagged object in a scene with a transform and a list of behaviours. Owned by its scene;
// refer to it from elsewhere through Ref<GameObject>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/behaviour_cast.h"
#include "platform/core/interned_name.h"
#include "platform/core/recycled_allocator.h"
#include "platform/core/transform.h"

namespace sr {

class Scene;
class SleepUnit;

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string_view name);
  ~GameObject() override;

  [[nodiscard]] const std::string& name() const { return name_.str(); }
  void name(std::string_view value) { name_ = InternedName(value); }
  [[nodiscard]] const std::string& tag() const { return *tag_; }
  void tag(std::string_view value);
  [[nodiscard]] bool CompareTag(std::string_view t) const { return *tag_ == t; }

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] Scene& scene() const { return scene_; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs enable/disable hooks of this object and its descendants whose activity changes.
  void SetActive(bool value);

  // Keep this object (a root) when the scene is loaded or reloaded.
  void SurviveReloads() { survivesReloads_ = true; }
  [[nodiscard]] bool survivesReloads() const { return survivesReloads_; }
  [[nodiscard]] bool destroyQueued() const { return destroyQueued_; }

  // Adds a behaviour; its creation hook runs at once when the object is active (and no tree is
  // being built).
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AddBehaviour(std::move(owned));
    return ref;
  }

  // First behaviour of type T (a class or an interface) on this object, or null.
  template <class T>
  [[nodiscard]] T* Get() const {
    for (const auto& b : behaviours_)
      if (auto* t = BehaviourCast<T>(b.get()); t && !b->dead_) return t;
    return nullptr;
  }
  template <class T, class A>
  void GetAll(std::vector<T*, A>& out) const {
    for (const auto& b : behaviours_)
      if (auto* t = BehaviourCast<T>(b.get()); t && !b->dead_) out.push_back(t);
  }
  // First T on this object or its descendants, depth first in child order; inactive objects are
  // skipped unless `includeInactive`.
  template <class T>
  [[nodiscard]] T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (const Transform* c : transform_.children())
      if (T* t = c->gameObject().GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T, class A>
  void GetAllInChildren(std::vector<T*, A>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetAll<T>(out);
    for (const Transform* c : transform_.children())
      c->gameObject().GetAllInChildren<T>(out, includeInactive);
  }
  // First T on this object or its ancestors.
  template <class T>
  [[nodiscard]] T* GetInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* found = t->gameObject().Get<T>()) return found;
    return nullptr;
  }

  using BehaviourList = RecycledVector<std::unique_ptr<Behaviour>>;
  [[nodiscard]] const BehaviourList& behaviours() const { return behaviours_; }
  // Changes whenever a behaviour joins or leaves the list, so a system can keep what it learnt
  // from the list until then.
  [[nodiscard]] std::uint32_t behavioursVersion() const { return behavioursVersion_; }

  // The part of the scene that sleeps and wakes with this object (see SleepIndex), or null.
  [[nodiscard]] SleepUnit* sleepUnit() const { return sleepUnit_; }

 private:
  friend class Scene;
  void AddBehaviour(std::unique_ptr<Behaviour> behaviour);

  Scene& scene_;
  // Names are few and repeat (every wall of a road is "Wall"): each object points at the one
  // copy of its name, so making objects in play takes no memory for their names.
  InternedName name_;
  // Tags are few and shared: each object points at the one copy of its tag's text.
  const std::string* tag_;
  Transform transform_;
  BehaviourList behaviours_;
  SleepUnit* sleepUnit_ = nullptr;
  std::uint32_t behavioursVersion_ = 0;
  std::uint32_t ownedIndex_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivesReloads_ = false;
  bool destroyQueued_ = false;
};

}  // namespace sr
