/*
 * Gives a wall two ways to end: shots wear its health down until it breaks, or the runner meets it
 * and the run stops. Hit lowers the health through the WallHealth setter, which keeps label and
 * value together, and at zero frees the money, sinks the wall and then drops the money. Interact
 * halts the player, schedules the win and reports where the run stopped. Both endings switch the
 * wall's collider off before their animations start.
 */
#include "track/fin_wall.h"

#include <algorithm>

#include "economy_ui/ex_currency_manager.h"
#include "framework/event_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/particle_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/feedback_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/sound_service.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "track/level_end.h"

namespace sr {

namespace {

const SoundName kWallBreakSound{"wall_break"};

// The largest 32-bit int as a float rounds up to 2^31.
constexpr float kMaxHealth = 2147483648.0f;
constexpr Vec3 kMoneyHop{0, 1.5f, 0};
constexpr float kMoneyHopPower = 0.5f;
constexpr float kMoneyHopSeconds = 0.25f;
constexpr float kSinkBy = -3;
// An offset from where the wall stands, whereas kMoneyGroundY is a height to move to.
constexpr float kSinkSeconds = 0.1f;
constexpr float kMoneyGroundY = 1;
constexpr float kMoneyDropSeconds = 0.1f;
constexpr float kWinDelay = 1.5f;

void ImpactHaptic() {
  Haptics().PlayConstant(0.5f, 0.1f, 0.2f);
}

}  // namespace

void FinWall::WallHealth(float v) {
  if (Require(WallHealthText, *this, "WallHealthText"))
    WallHealthText->text = EX_CurrencyManager::MoneyToText(v);
  // Stored even when the label is missing, so the wall can still be broken.
  _wallHealth = v;
}

void FinWall::OnFirstFrame() {
  WallHealth(_wallHealth);
}

void FinWall::Hit(float damage) {
  TweenEngine& tweens = Tweens();
  if (Require(WallMoney, *this, "WallMoney")) {
    Transform& money = WallMoney->transform();
    // The last hop is landed first, so each full turn starts from a finished one and quick hits
    // leave the money facing the same way.
    tweens.FinishTweensOf(money, Callbacks::Skip);
    tweens.JumpLocalTo(money, kMoneyHop, kMoneyHopPower, 1, kMoneyHopSeconds);
    tweens.TurnBy(money, {0, 360, 0}, kMoneyHopSeconds, Axes::Local);
  }

  // The clamp makes a spent wall exactly 0, which the equality test below relies on: 5 damage on 3
  // health gives 0, not -2.
  WallHealth(std::clamp(_wallHealth - damage, 0.0f, kMaxHealth));
  Feedback().NumberPop(transform().position() + Vec3(0, 2.4f, -0.2f), -damage);
  if (_wallHealth != 0) return;
  Sounds().Play(kWallBreakSound);
  Feedback().CameraKick(0.6f);

  // Off before the sink, so the runner can pass and further shots do not meet the wall.
  if (Collider* collider = gameObject().Get<Collider>()) collider->enabled(false);
  if (WallMoney) {
    Transform& money = WallMoney->transform();
    // The hop is finished before the money is detached, and once detached it neither sinks with
    // the wall nor is switched off with it.
    tweens.FinishTweensOf(money, Callbacks::Skip);
    money.SetParent(nullptr, true);
  }
  tweens.FinishTweensOf(transform(), Callbacks::Skip);
  tweens.MoveY(transform(), kSinkBy, kSinkSeconds)
      .ByOffset()
      .WithEase(Ease::InBack)
      .OnDone([self = Ref<FinWall>(this)] {
        // Switching the wall off comes last, after the money has been sent down.
        if (!self) return;
        self->DropMoney();
        ImpactHaptic();
        self->gameObject().SetActive(false);
      });
}

void FinWall::DropMoney() {
  if (Require(WallMoney, *this, "WallMoney"))
    Tweens().MoveY(WallMoney->transform(), kMoneyGroundY, kMoneyDropSeconds);
}

void FinWall::Interact() {
  if (!EventManager::OnplayerHitFinWall.empty()) EventManager::OnplayerHitFinWall.Raise();

  // Off at once, so the same wall is not met again while the end of the run plays out.
  if (Collider* collider = gameObject().Get<Collider>()) collider->enabled(false);
  EX_GameManager* gm = EX_GameManager::Instance();
  PlayerController* player = gm && Require(gm->player, *gm, "player") ? gm->player.get() : nullptr;
  if (player) {
    // A kinematic body is no longer moved by forces or collisions, so physics cannot push the
    // runner on.
    if (Require(player->playerRb, *player, "playerRb")) player->playerRb->isKinematic = true;
    player->canShoot = false;
    if (ParticleManager* particles = ParticleManager::Instance()) {
      const Vec3 p = player->transform().position();
      particles->InsParticle(particles->ObstacleHitParticle, {p.x, 2, p.z}, 2);
    }
  }
  ImpactHaptic();
  if (EX_CameraManager* camera = EX_CameraManager::Instance()) camera->CamShake(0.3f, 0.2f, 40, 90);

  if (Require(Wall, *this, "Wall")) {
    Tweens().FinishTweensOf(*Wall, Callbacks::Skip);
    Tweens().ShakeLocalRotation(*Wall, 0.5f, 5, 40, 90, true);
  }

  // The win is scheduled even if no player was found; the reference covers a manager destroyed
  // during the wait.
  EX_TimeManager::After(kWinDelay, [manager = Ref<EX_GameManager>(gm)] {
    if (manager) manager->Win();
  });

  if (gm && player && Require(gm->levelEnd, *gm, "levelEnd"))
    gm->levelEnd->RunStoppedAt(player->transform().position().z);
}

}  // namespace sr
