/*
 * Runs a door on the bonus road that opens for a runner with enough fashion and otherwise ends the
 * run as a win. LevelEnd sets the requirement through fashionLevel while it builds the road, and
 * the player's level is read afresh at each check. On a touch, Interact either sinks the door or
 * calls StopRun, which freezes the runner, schedules Win and passes the stopping point to
 * LevelEnd.
 */
#include "track/level_end_fashion_door_controller.h"

#include "fashion/fashion_bar_controller.h"
#include "framework/event_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/particle_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/services/haptics_service.h"
#include "platform/services/sound_service.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "track/level_end.h"

namespace sr {

namespace {

const SoundName kDoorOpenSound{"door"};

constexpr float kSinkToY = -5;
constexpr float kSinkSeconds = 0.5f;
// Leaves time for the high-score flag, which appears after 0.1 s and rises for 0.35 s.
constexpr float kWinDelay = 1.5f;

}  // namespace

void LevelEndFashionDoorController::OnCreated() {
  _collider = gameObject().Get<Collider>();
  // The spare copies LevelEnd makes while loading sit under an inactive holder, where this hook
  // does not run, so they never enter the list.
  if (EX_GameManager* gm = EX_GameManager::Instance())
    gm->levelEndfashionDoorList.emplace_back(this);
}

void LevelEndFashionDoorController::fashionLevel(int index) {
  const EX_GameManager* gm = EX_GameManager::Instance();
  // The argument is an index into the manager's score list, not the score itself. Without a
  // manager the requirement is 0.
  _fashionLevel = gm ? At(gm->levelEndFashionScores, index, *this, "levelEndFashionScores") : 0;
  if (Require(_fashionLevelText, *this, "_fashionLevelText"))
    _fashionLevelText->text = FormatInt(_fashionLevel);
}

int LevelEndFashionDoorController::PlayerFashionLevel() const {
  const EX_GameManager* gm = EX_GameManager::Instance();
  // A missing manager or bar counts as level 0, which keeps shut any door that asks for more than
  // that.
  if (!gm || !Require(gm->fashionBarController, *this, "fashionBarController")) return 0;
  return gm->fashionBarController->fashionLevel();
}

// Meeting the requirement exactly is enough: at 30, a level of 30 passes and 29 does not. Interact
// opens the door by the same test.
bool LevelEndFashionDoorController::isHitable() const {
  return PlayerFashionLevel() >= _fashionLevel;
}

void LevelEndFashionDoorController::SetLevelEndMaterial() {
  // The level is read only at this moment, so the colours need another call after it changes.
  const bool open = PlayerFashionLevel() >= _fashionLevel;
  if (Require(_backgroundColor, *this, "_backgroundColor"))
    _backgroundColor->color = At(_colors, open ? 0 : 1, *this, "_colors");
  if (!Require(_fashionBar, *this, "_fashionBar")) return;
  for (Transform* piece : _fashionBar->children())
    if (Renderer* renderer = piece->gameObject().Get<Renderer>())
      renderer->material().color = open ? kOpenBar : kLockedBar;
}

void LevelEndFashionDoorController::Interact() {
  // Switched off first, whether the door opens or not, so that one touch is not handled twice.
  if (Require(_collider, *this, "_collider")) _collider->enabled(false);
  if (PlayerFashionLevel() >= _fashionLevel) {
    Sounds().Play(kDoorOpenSound);
    Tweens().MoveY(transform(), kSinkToY, kSinkSeconds);
    return;
  }
  StopRun();
}

void LevelEndFashionDoorController::StopRun() {
  if (!EventManager::OnplayerHitFinWall.empty()) EventManager::OnplayerHitFinWall.Raise();

  EX_GameManager* gm = EX_GameManager::Instance();
  PlayerController* player = gm && Require(gm->player, *gm, "player") ? gm->player.get() : nullptr;
  if (player) {
    if (Require(player->playerRb, *player, "playerRb")) player->playerRb->isKinematic = true;
    player->canShoot = false;
    if (ParticleManager* particles = ParticleManager::Instance()) {
      const Vec3 p = player->transform().position();
      particles->InsParticle(particles->ObstacleHitParticle, {p.x, 2, p.z}, 2);
    }
  }
  Haptics().PlayConstant(0.5f, 0.1f, 0.2f);
  if (EX_CameraManager* camera = EX_CameraManager::Instance()) camera->CamShake(0.3f, 0.2f, 40, 90);

  // Completes a tween still running on the door, so the shake starts from a settled pose.
  Tweens().FinishTweensOf(transform());
  Tweens().ShakeLocalRotation(transform(), 0.5f, 5, 40, 90, true);

  // A shut door ends the bonus road, not the level, hence Win and not Lose.
  EX_TimeManager::After(kWinDelay, [manager = Ref<EX_GameManager>(gm)] {
    if (manager) manager->Win();
  });

  if (gm && player && Require(gm->levelEnd, *gm, "levelEnd"))
    gm->levelEnd->RunStoppedAt(player->transform().position().z);
}

}  // namespace sr
