/*
 * Activation gives a pooled shot its speed and lifetime, and the shooter sets its damage, which
 * also picks its colour. From there either the frame countdown reaches zero or a trigger contact
 * finds a damageable target, and both ends switch the collider off and hand the object back to the
 * pool. isHit separates the two ends: a hit sets it so the countdown stops, and the next
 * activation clears it.
 */
#include "player/bullet_behaviour.h"

#include "fashion/dress_collectable.h"
#include "fashion/dress_collectable_trigger.h"
#include "framework/ex_game_manager.h"
#include "framework/i_damageable.h"
#include "framework/object_pool.h"
#include "framework/particle_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/services/feedback_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/sound_service.h"
#include "player/player_stat_manager.h"
#include "player/rope_bullet.h"
#include "track/collectable_spool_trigger.h"
#include "track/collectible_spools.h"
#include "track/fin_wall.h"
#include "track/gate_behaviour.h"
#include "track/level_end_fashion_door_controller.h"
#include "track/spool_gate_controller.h"

namespace sr {

namespace {

const SoundName kGateHitSound{"gate_hit"};
const SoundName kStackHitSound{"stack_hit"};
const SoundName kStandHitSound{"stand_hit"};
const SoundName kDoorHitSound{"door_hit"};
const SoundName kWallHitSound{"wall_hit"};
const SoundName kHitSound{"hit"};

constexpr float kHitParticleSeconds = 2;

// Colour index from the count of thresholds a damage reaches: one less than the count. Past the
// end of the colours the count drops to two below the colour count, so the index lands three
// below it.
long long ColorIndex(long long count, std::size_t colorCount) {
  // With 5 colours, a count of 5 gives index 4, while a count of 6 drops to 3 and gives index 2.
  if (count - 1 >= static_cast<long long>(colorCount))
    count = static_cast<long long>(colorCount) - 2;
  // A count of 0 shares index 0 with a count of 1, so a shot below every threshold still gets the
  // first colour.
  return count == 0 ? 0 : count - 1;
}

// Each kind of target answers a hit with its own sound.
const SoundName& HitSoundOf(const GameObject& target) {
  // The first match wins, so the order decides for an object that carries several of these.
  if (target.Get<GateBehaviour>()) return kGateHitSound;
  if (target.Get<CollectibleSpools>() || target.Get<CollectableSpoolTrigger>() ||
      target.Get<SpoolGateController>())
    return kStackHitSound;
  if (target.Get<DressCollectable>() || target.Get<DressCollectableTrigger>())
    return kStandHitSound;
  if (target.Get<LevelEndFashionDoorController>()) return kDoorHitSound;
  if (target.Get<FinWall>()) return kWallHitSound;
  return kHitSound;
}

void ReturnToPool(GameObject& shot) {
  if (ObjectPool* pool = ObjectPool::Instance()) pool->ReturnPooledObject(shot);
}

}  // namespace

void BulletBehaviour::OnCreated() {
  _ropeBullet = gameObject().GetInChildren<RopeBullet>(true);
}

void BulletBehaviour::OnEnabled() {
  if (RopeBullet* rope = _ropeBullet.get()) rope->IncreaseScale();
  bulletRb = gameObject().Get<Rigidbody>();
  if (Rigidbody* body = bulletRb.get())
    body->velocity = transform().forward() * bulletSpeed;
  else
    ReportContentError(*this, "bulletRb", "the shot has no Rigidbody on its object");
  const PlayerStatManager* stats = PlayerStatManager::Instance();
  // Without stats the lifetime is 0, and the first frame update ends the flight.
  destroyTimer = stats ? stats->BulletRange() : 0;
  // A pooled shot may come back with the state of its last hit; left set, isHit would keep OnFrame
  // from counting down.
  isHit = false;
  if (Require(bulletCollider, *this, "bulletCollider")) bulletCollider->enabled(true);
}

void BulletBehaviour::damage(float value) {
  _damage = value;
  SetColor(false);
}

void BulletBehaviour::SetColor(bool right) {
  if (const EX_GameManager* gm = EX_GameManager::Instance();
      gm && Require(_ropeRenderer, *this, "_ropeRenderer")) {
    // Reads the stored damage, so the damage must be set before the colour.
    const long long index =
        ColorIndex(gm->EvolveThresholdsReached(_damage), gm->evolveColors.size());
    _ropeRenderer->material().color = At(gm->evolveColors, index, *gm, "evolveColors");
  }
  if (right) {
    if (RopeBullet* rope = _ropeBullet.get()) rope->right(true);
  }
}

Color BulletBehaviour::GetColor() const {
  const Renderer* renderer = _ropeRenderer.get();
  // A default colour stands in when the rope or its material is missing.
  if (!renderer || renderer->materials.empty()) return {};
  return renderer->materials.front().color;
}

void BulletBehaviour::DestroyBullet() {
  if (RopeBullet* rope = _ropeBullet.get()) rope->DecreaseScale();
  if (BoxCollider* collider = bulletCollider.get()) collider->enabled(false);
  ReturnToPool(gameObject());
}

void BulletBehaviour::OnFrame() {
  if (isHit) return;
  destroyTimer -= GameTime().deltaTime;
  if (destroyTimer <= 0) DestroyBullet();
}

void BulletBehaviour::OnTriggerEntered(Collider& other) {
  GameObject& target = other.gameObject();
  IDamageable* damageable = target.Get<IDamageable>();
  // Obstacles and objects that take no damage leave the shot flying, with its countdown still
  // running.
  if (!damageable || target.CompareTag("Obstacle")) return;
  // A door the player may pass lets the shot through.
  if (const auto* door = target.Get<LevelEndFashionDoorController>(); door && door->isHitable())
    return;

  // The flight ends before the target reacts, so the countdown can no longer return this shot and
  // its collider is already off while Hit runs.
  isHit = true;
  if (BoxCollider* collider = bulletCollider.get()) collider->enabled(false);
  damageable->Hit(_damage);
  Sounds().Play(HitSoundOf(target));
  Feedback().Flash(target.transform(), 0.45f);
  if (ParticleManager* particles = ParticleManager::Instance()) {
    const Vec3 p = transform().position();
    particles->InsParticle(particles->BulletHitParticle, {p.x, p.y, p.z - 1}, kHitParticleSeconds);
  }
  Haptics().Play(HapticPreset::Selection);
  // Last, since the particle position above is read from this shot.
  ReturnToPool(gameObject());
}

}  // namespace sr
