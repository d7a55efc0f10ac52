// The four effect templates of the game, spawned from the pool at a position, played, and taken
// back after their lifetime.
#pragma once

#include "framework/singleton.h"

namespace sr {

class ParticleManager : public Singleton<ParticleManager> {
 public:
  const Prefab* ObstacleHitParticle = nullptr;
  const Prefab* BulletHitParticle = nullptr;
  const Prefab* FinMoneyCollectParticle = nullptr;
  const Prefab* dressParticle = nullptr;

  void InsParticle(const Prefab* effect, Vec3 position, float destroyTime);
  GameObject* InsParticleGameObject(const Prefab* effect, Vec3 position, float destroyTime);
};

}  // namespace sr
