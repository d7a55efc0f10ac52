/*
 * Moves a hazard with endless tweens, ends the run when the runner touches it and lets shots wear
 * a barrier down. OnCreated records the rest position that both Reach and the tweens started in
 * OnFirstFrame measure from, so it has to run before either. Interact and Hit are the two inputs:
 * the first claims the loss by writing the label into the game manager's lostTo, the second lowers
 * the health and calls Break at zero. Once Break has set broken_, both return at once.
 */
#include "track/hazard.h"

#include <algorithm>
#include <cmath>

#include "economy_ui/ex_currency_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/particle_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/feedback_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/sound_service.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/ik_controller.h"
#include "player/player_controller.h"

namespace sr {

namespace {

const SoundName kCrashSound{"crash"};
const SoundName kWallBreakSound{"wall_break"};

// The largest 32-bit int as a float rounds up to 2^31.
constexpr float kMaxHealth = 2147483648.0f;
// The game-over panel opens this long after the touch, once the fall has been seen.
constexpr float kLoseDelay = 1;
// The character falls on its back; into a pit the whole runner drops out of sight.
constexpr Vec3 kFallenDegrees{-80, 0, 0};
constexpr float kFallSeconds = 0.35f;
// A world height to end at, whereas kBreakSinkBy is an offset from where the barrier stands.
constexpr float kPitDropY = -4;
constexpr float kPitDropSeconds = 0.6f;
constexpr float kKnockedBack = 1.2f;
constexpr float kParticleSeconds = 2;
constexpr float kBreakSinkBy = -3.5f;
constexpr float kBreakSinkSeconds = 0.25f;
constexpr float kPunch = 0.06f;
constexpr float kPunchSeconds = 0.06f;

}  // namespace

const char* HazardTypeName(Hazard::HazardTypes type) {
  switch (type) {
    case Hazard::HazardTypes::Saw:
      return "Saw";
    case Hazard::HazardTypes::Crusher:
      return "Crusher";
    case Hazard::HazardTypes::Pit:
      return "Pit";
    case Hazard::HazardTypes::Barrier:
      return "Barrier";
  }
  return "Hazard";
}

// HealthText is optional: without it the value is stored and nothing is shown.
void Hazard::health(float v) {
  _health = v;
  if (Text* text = HealthText.get()) text->text = EX_CurrencyManager::MoneyToText(v);
}

Aabb Hazard::Reach() const {
  const auto* box = gameObject().Get<BoxCollider>();
  // Without a box collider the reach shrinks to the single point where the hazard is now, with no
  // sweep or stroke added.
  if (!box) return {transform().position(), transform().position()};
  Aabb reach = box->bounds();
  // Back to where it stands at rest, then over the whole sweep and stroke.
  const Vec3 moved = transform().localPosition() - restLocal_;
  // With rest x 1, sweepX 2 and the hazard now at x 3, moved.x is 2: the box goes back to 1 and is
  // then widened to cover -1 to 3 plus its own half width. The shift is a local offset applied to
  // world bounds, so it relies on a parent without rotation or scale.
  reach.min -= moved;
  reach.max -= moved;
  reach.min.x -= sweepX;
  reach.max.x += sweepX;
  reach.max.y += slamHeight;
  return reach;
}

void Hazard::OnCreated() {
  // Taken before the first frame, which shifts the hazard to one end of its movement.
  restLocal_ = transform().localPosition();
}

void Hazard::OnFirstFrame() {
  if (breakable()) health(_health);
  // A label set beforehand is kept. It must not stay empty, because Interact uses a filled lostTo
  // as its mark that the run is already lost.
  if (label.empty())
    label = std::string(HazardTypeName(HazardType)) + "@z" +
            std::to_string(SaturatingToInt(std::round(transform().position().z)));
  TweenEngine& tweens = Tweens();
  if (sweepX > 0 && sweepSeconds > 0) {
    Transform& self = transform();
    // Starts at the left end so that each yoyo pass covers the full width: with rest x 0 and
    // sweepX 2 it runs from -2 to 2 in sweepSeconds and takes as long back.
    self.localPosition(restLocal_ - Vec3(sweepX, 0, 0));
    tweens.MoveLocalX(self, restLocal_.x + sweepX, sweepSeconds)
        .Repeat(-1, LoopMode::Yoyo)
        .WithEase(Ease::InOutSine);
  }
  if (slamHeight > 0 && slamSeconds > 0) {
    // Up slowly, down hard: the head starts raised and strikes at the end of each stroke.
    Transform& self = transform();
    self.localPosition(restLocal_ + Vec3(0, slamHeight, 0));
    // Half the time goes down and half goes up, so slamSeconds 2 means one second for each and a
    // strike every two seconds.
    tweens.MoveLocalY(self, restLocal_.y, slamSeconds / 2)
        .Repeat(-1, LoopMode::Yoyo)
        .WithEase(Ease::InQuad)
        .WithDelay(slamDelay);
  }
}

void Hazard::Interact() {
  EX_GameManager* game = EX_GameManager::Instance();
  // Only a run in play is lost, and only once: the first hazard touched names the loss.
  if (broken_ || !game || game->state != EX_GameManager::STATE::Play || !game->lostTo.empty())
    return;
  // Nothing here changes the game state until Lose runs a second later, so this write is what
  // makes the test above turn away the next touch.
  game->lostTo = label;

  PlayerController* player = Require(game->player, *game, "player") ? game->player.get() : nullptr;
  if (player) {
    if (Require(player->playerRb, *player, "playerRb")) {
      // Physics must let go of the runner first, or it would work against the tweens that move it
      // below.
      player->playerRb->isKinematic = true;
      player->playerRb->velocity = {0, 0, 0};
    }
    player->canShoot = false;
    Transform& runner = player->transform();
    TweenEngine& tweens = Tweens();
    if (HazardType == HazardTypes::Pit) {
      tweens.MoveY(runner, kPitDropY, kPitDropSeconds).WithEase(Ease::InQuad);
    } else {
      // Relative to the runner: touched at z 50, it ends at 48.8.
      tweens.MoveZ(runner, runner.position().z - kKnockedBack, kFallSeconds);
    }
    if (CharacterController* rig = player->characterController()) {
      if (Animator* anim = rig->animator()) {
        anim->SetBool(CharacterController::RUNNING, false);
        anim->SetBool(CharacterController::FIRE, false);
      }
      if (IKController* ik = rig->ikController()) ik->ikActive = false;
      tweens.TurnLocalTo(rig->transform(), kFallenDegrees, kFallSeconds).WithEase(Ease::OutBack);
    }
    if (ParticleManager* particles = ParticleManager::Instance()) {
      const Vec3 at = runner.position();
      particles->InsParticle(particles->ObstacleHitParticle, {at.x, 1, at.z + 0.5f},
                             kParticleSeconds);
    }
  }

  Sounds().Play(kCrashSound);
  Haptics().Play(HapticPreset::MediumImpact);
  Feedback().CameraKick(1);
  if (EX_CameraManager* camera = EX_CameraManager::Instance()) camera->CamShake(0.4f, 0.3f, 40, 90);

  // The manager may be gone when the timer fires, so the callback holds a Ref and tests it then.
  // This also runs when no player was found.
  EX_TimeManager::After(kLoseDelay, [manager = Ref<EX_GameManager>(game)] {
    if (manager) manager->Lose();
  });
}

void Hazard::Hit(float damage) {
  if (!breakable() || broken_) return;
  // The clamp makes the test for exactly zero below reliable: health 30 hit for 50 gives 0, not
  // -20.
  health(std::clamp(_health - damage, 0.0f, kMaxHealth));
  Feedback().NumberPop(transform().position() + Vec3(0, 2.6f, -0.3f), -damage);
  TweenEngine& tweens = Tweens();
  // The punch adds to the scale it finds, so an unfinished one is completed first; otherwise quick
  // shots would leave the barrier larger than it was.
  tweens.FinishTweensOf(transform(), Callbacks::Skip);
  tweens.ScaleTo(transform(), Vec3(kPunch), kPunchSeconds)
      .ByOffset()
      .Repeat(2, LoopMode::Yoyo);
  if (_health == 0) Break();
}

void Hazard::Break() {
  // Set before the sink starts: a later Hit would otherwise finish that tween with its callback
  // skipped, and the object would stay active.
  broken_ = true;
  if (auto* box = gameObject().Get<BoxCollider>()) box->enabled(false);
  Sounds().Play(kWallBreakSound);
  Feedback().CameraKick(0.5f);
  Haptics().PlayConstant(0.5f, 0.1f, 0.2f);
  Tweens()
      .MoveY(transform(), kBreakSinkBy, kBreakSinkSeconds)
      .ByOffset()
      .WithEase(Ease::InBack)
      .OnDone([self = Ref<Hazard>(this)] {
        if (self) self->gameObject().SetActive(false);
      });
}

}  // namespace sr
