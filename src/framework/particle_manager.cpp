/*
 * Takes an effect from the pool, places it unrotated at the scene root, plays it and schedules its
 * return, so callers only borrow the pointer.
 */
#include "framework/particle_manager.h"

#include "framework/object_pool.h"
#include "platform/render/particle_effect.h"

namespace sr {

void ParticleManager::InsParticle(const Prefab* effect, Vec3 position, float destroyTime) {
  (void)InsParticleGameObject(effect, position, destroyTime);
}

GameObject* ParticleManager::InsParticleGameObject(const Prefab* effect, Vec3 position,
                                                   float destroyTime) {
  ObjectPool* pool = ObjectPool::Instance();
  if (!pool) return nullptr;
  GameObject* instance = pool->GetPooledObject(effect, position, kIdentity, nullptr);
  if (!instance) return nullptr;
  if (auto* particles = instance->GetInChildren<ParticleEffect>()) particles->Play();
  // With a destroyTime of 0 or less it is back in the pool before the caller receives it.
  pool->ReturnToPool(*instance, destroyTime);
  return instance;
}

}  // namespace sr
