// Idle instances of the pooled templates (rope shots, effects), made when the scene starts, handed
// out on request and taken back at once or after a delay. Requests take from the front of a
// template's idle list and returns go to its back.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/singleton.h"

namespace sr {

class ObjectPool : public Singleton<ObjectPool> {
 public:
  struct PooledObject {
    const Prefab* prefab = nullptr;
    int poolSize = 10;
  };

  std::vector<PooledObject> objectsToPool;
  // Idle instances per template.
  std::unordered_map<const Prefab*, std::vector<Ref<GameObject>>> pooledObjects;
  Ref<Transform> poolParentRef;
  [[nodiscard]] Transform* poolParent() const;

  void OnCreated() override;

  // A template's instances number at most this many (or its poolSize, if larger): content that
  // fires faster than its shots come back (a clip of a millisecond, a range of days) runs out of
  // shots instead of memory and frame time.
  static constexpr int kMostInstances = 256;

  // An active instance of the template, or null when the template is not listed or all the
  // instances it may have are in use (reported once).
  GameObject* GetObject(const Prefab* prefab);
  // GetObject, hung under `parent` (world pose kept) at local position zero.
  GameObject* GetPooledObject(const Prefab* prefab, Transform* parent);
  // GetObject, hung under `parent` (null: the scene root; world pose kept), then placed.
  GameObject* GetPooledObject(const Prefab* prefab, Vec3 position, Quat rotation,
                              Transform* parent);
  void ReturnPooledObject(GameObject& instance);
  // Takes the instance back after `delay` seconds of game time (now when delay <= 0).
  void ReturnToPool(GameObject& instance, float delay);
  // The listed template whose name equals the instance's name, or null.
  [[nodiscard]] const Prefab* FindPrefabFromObject(const GameObject& instance) const;
  // Under the pool's object, at the world origin with identity rotation.
  void ResetTransform(GameObject& instance);
  // The template's idle list, or null when the map has no entry for it.
  [[nodiscard]] std::vector<Ref<GameObject>>* GetObjectPool(const Prefab* prefab);

 private:
  GameObject& MakeInstance(const Prefab& prefab);
  // Instances made of each template, and the templates whose limit was reported.
  std::unordered_map<const Prefab*, int> made_;
  std::vector<const Prefab*> reportedFull_;
};

}  // namespace sr
