/*
 * Lends out instances of listed templates and takes them back. OnCreated fills an idle list for
 * each template, GetObject takes from that list or makes another instance up to a limit, and both
 * GetPooledObject forms place what it hands over. A returned instance finds its template by name,
 * so an instance must keep the name MakeInstance gave it.
 */
#include "framework/object_pool.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/tween/routine_runner.h"

namespace sr {

Transform* ObjectPool::poolParent() const {
  return poolParentRef.get();
}

GameObject& ObjectPool::MakeInstance(const Prefab& prefab) {
  // Counts instances made, not instances in use; returning one does not lower it, and OnCreated
  // starts it afresh.
  ++made_[&prefab];
  GameObject& instance = Instantiate(prefab);
  instance.name(prefab.name());
  instance.SetActive(false);
  return instance;
}

void ObjectPool::OnCreated() {
  pooledObjects.clear();
  made_.clear();
  reportedFull_.clear();
  GameObject& parent = NewObject("Object Pool");
  poolParentRef = &parent.transform();
  for (const PooledObject& entry : objectsToPool) {
    if (!entry.prefab) {
      LogError("content error: " + gameObject().name() +
               " (ObjectPool): objectsToPool has an entry without a template");
      continue;
    }
    std::vector<Ref<GameObject>> idle;
    // The max matters because a negative poolSize cast to size_t would ask for a huge reservation.
    // A poolSize of 10 reserves 20 places.
    idle.reserve(static_cast<std::size_t>(std::max(entry.poolSize, 0)) * 2);
    for (int i = 0; i < entry.poolSize; ++i) {
      GameObject& instance = MakeInstance(*entry.prefab);
      instance.transform().SetParent(&parent.transform(), true);
      idle.emplace_back(instance);
    }
    // A template listed twice keeps the later entry's list.
    pooledObjects[entry.prefab] = std::move(idle);
  }
}

GameObject* ObjectPool::GetObject(const Prefab* prefab) {
  if (auto it = pooledObjects.find(prefab); it != pooledObjects.end()) {
    auto& idle = it->second;
    // Entries destroyed from outside (never during play) are skipped.
    while (!idle.empty()) {
      // The entry leaves the list before the null check, so a dead reference is dropped for good
      // and the loop goes on to the next.
      GameObject* instance = idle.front().get();
      idle.erase(idle.begin());
      if (!instance) continue;
      instance->SetActive(true);
      return instance;
    }
  }
  bool listed = false;
  int most = kMostInstances;
  for (const PooledObject& entry : objectsToPool)
    if (entry.prefab == prefab) {
      listed = true;
      // A poolSize of 300 raises the limit to 300, while 10 leaves it at 256. For a template
      // listed twice the largest size counts.
      most = std::max(most, entry.poolSize);
    }
  // An unlisted template yields null without a log entry, so callers must check the result.
  if (!listed || !prefab) return nullptr;
  if (made_[prefab] >= most) {
    if (std::find(reportedFull_.begin(), reportedFull_.end(), prefab) == reportedFull_.end()) {
      reportedFull_.push_back(prefab);
      LogError("content error: " + gameObject().name() + " (ObjectPool): all " +
               std::to_string(most) + " instances of '" + prefab->name() +
               "' are in use, the most the pool makes; requests get none until one comes back");
    }
    return nullptr;
  }
  GameObject& instance = MakeInstance(*prefab);
  // Gives a template listed after OnCreated its idle list; an existing list is left as it is.
  pooledObjects.try_emplace(prefab);
  instance.SetActive(true);
  return &instance;
}

GameObject* ObjectPool::GetPooledObject(const Prefab* prefab, Transform* parent) {
  GameObject* instance = GetObject(prefab);
  if (!instance) return nullptr;
  instance->transform().SetParent(parent, true);
  // Only the position is set here. The rotation stays what it was in the world before the change
  // of parent.
  instance->transform().localPosition({0, 0, 0});
  return instance;
}

GameObject* ObjectPool::GetPooledObject(const Prefab* prefab, Vec3 position, Quat rotation,
                                        Transform* parent) {
  GameObject* instance = GetObject(prefab);
  if (!instance) return nullptr;
  instance->transform().SetParent(parent, true);
  instance->transform().SetPositionAndRotation(position, rotation);
  return instance;
}

// The first listed match wins, so listed templates need distinct names for their instances to
// return to the right list.
const Prefab* ObjectPool::FindPrefabFromObject(const GameObject& instance) const {
  for (const PooledObject& entry : objectsToPool)
    if (entry.prefab && entry.prefab->name() == instance.name()) return entry.prefab;
  return nullptr;
}

void ObjectPool::ResetTransform(GameObject& instance) {
  instance.transform().SetParent(poolParent(), true);
  instance.transform().SetPositionAndRotation({0, 0, 0}, kIdentity);
}

void ObjectPool::ReturnPooledObject(GameObject& instance) {
  const Prefab* prefab = FindPrefabFromObject(instance);
  if (!prefab) {
    LogError("ObjectPool: '" + instance.name() +
             "' matches no pooled template; it was not returned");
    return;
  }
  pooledObjects[prefab].emplace_back(instance);
  instance.transform().SetParent(poolParent(), true);
  ResetTransform(instance);
  instance.SetActive(false);
}

void ObjectPool::ReturnToPool(GameObject& instance, float delay) {
  if (delay <= 0) {
    ReturnPooledObject(instance);
    return;
  }
  // A Ref rather than a pointer is captured, so an instance destroyed during the delay is skipped
  // instead of being touched.
  Ref<GameObject> target(instance);
  Routines().After(*this, delay, [this, target] {
    if (GameObject* o = target.get()) ReturnPooledObject(*o);
  });
}

// The pointer leads into pooledObjects itself: changes through it change the pool, and it must not
// be kept across OnCreated, which clears the map.
std::vector<Ref<GameObject>>* ObjectPool::GetObjectPool(const Prefab* prefab) {
  const auto it = pooledObjects.find(prefab);
  return it == pooledObjects.end() ? nullptr : &it->second;
}

}  // namespace sr
