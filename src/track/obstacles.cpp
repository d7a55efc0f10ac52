/*
 * Plays out one touch from start to finish: knock-back and particles for the runner, then haptics
 * and camera shake, then the touch count. The haptics and shake don't depend on a player being
 * found. With DestroyOnHit the collider goes off at each touch, and a timer brings it back unless
 * that touch sinks the block.
 */
#include "track/obstacles.h"

#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/particle_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/services/haptics_service.h"
#include "platform/tween/tween_engine.h"
#include "player/player_controller.h"
#include "track/timer_tween.h"

namespace sr {

namespace {

constexpr float kKnockBackSpeed = -35;
constexpr float kParticleY = 1;
constexpr float kParticleSeconds = 2;
constexpr float kHapticAmplitude = 0.5f;
constexpr float kHapticFrequency = 0.1f;
constexpr float kHapticSeconds = 0.2f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeStrength = 0.2f;
constexpr int kShakeVibrato = 40;
constexpr int kShakeRandomness = 90;
constexpr float kSinkY = -5;
constexpr float kSinkSeconds = 0.2f;
constexpr float kRestSeconds = 0.1f;

}  // namespace

void Obstacles::Interact() {
  EX_GameManager* game = EX_GameManager::Instance();
  PlayerController* player = game ? game->player.get() : nullptr;
  if (player) {
    player->ObstacleHit = true;
    player->currentSpeed = kKnockBackSpeed;
    const Vec3 at = player->transform().position();
    // The effect appears halfway in z between runner and obstacle: at 10 and 12 it spawns at 11.
    if (ParticleManager* particles = ParticleManager::Instance())
      particles->InsParticle(particles->ObstacleHitParticle,
                             {at.x, kParticleY, (at.z + transform().position().z) * 0.5f},
                             kParticleSeconds);
  } else if (game) {
    Require(game->player, *game, "player");
  }

  Haptics().PlayConstant(kHapticAmplitude, kHapticFrequency, kHapticSeconds);
  if (EX_CameraManager* camera = EX_CameraManager::Instance())
    camera->CamShake(kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness);

  if (!DestroyOnHit) return;
  Collider* collider = gameObject().Get<Collider>();
  if (collider)
    collider->enabled(false);
  else
    ReportContentError(*this, "Collider", "an obstacle has no collider to rest");
  ++hitCounter;
  // With a health of 3, touches 1 and 2 go on to the timer; touch 3 returns before it, so the
  // collider stays off.
  if (hitCounter == ObstacleHealth) {
    Tweens().MoveY(transform(), kSinkY, kSinkSeconds);
    return;
  }
  // The timer belongs to this obstacle, which is why the step can hold a plain `this`.
  TimerTween(*this, kRestSeconds, [this] {
    if (Collider* c = gameObject().Get<Collider>()) c->enabled(true);
  });
}

}  // namespace sr
