/*
 * Steers the runner by writing its rigidbody's velocity while the game is in Play, then limits its
 * x after the frame. Touch drag is kept in delta, which MovementVelocity blends into the sideways
 * velocity, while the floor state, the knock-back flag and the phase speed decide how fast it goes
 * forward. The trigger callbacks feed that same state from floor pieces and also handle the
 * finish, the end wall and loose money. OnFirstFrame must come before any movement, since it
 * fetches the body and sets the starting speeds.
 */
#include "player/player_controller.h"

#include <cstdint>

#include "economy_ui/cheat_manager.h"
#include "economy_ui/ex_currency_manager.h"
#include "fashion/fashion_bar_controller.h"
#include "framework/event_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/i_interactable.h"
#include "framework/particle_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/feedback_service.h"
#include "platform/services/sound_service.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/tween_engine.h"
#include "player/character_controller.h"
#include "track/level_end.h"
#include "track/money_pickup.h"
#include "track/platforms.h"

namespace sr {

namespace {

constexpr float kSteerResponse = 14;   // per second: share of the sideways gap closed
constexpr float kRecoverResponse = 5;  // per second: share of the knock-back gap closed

// 2 while the cheat panel's speed mode is on.
float CheatSpeedFactor() {
  const CheatManager* cheats = CheatManager::Instance();
  return cheats && cheats->speedMode ? 2 : 1;
}

// Relies on both enums keeping the same order after none: floor type 0 gives backward and type 3
// gives right. Reordering either one breaks the comparison in OnTriggerStaying.
PlayerController::PlatformStates StateOf(Platforms::PlatformTypes type) {
  return static_cast<PlayerController::PlatformStates>(static_cast<std::int32_t>(type) + 1);
}

}  // namespace

CharacterController* PlayerController::characterController() const {
  return _characterController.get();
}

void PlayerController::OnCreated() {
  _characterController = gameObject().GetInChildren<CharacterController>();
  // The track sleeps and wakes around the runner.
  gameObject().scene().sleepIndex().Follow(&transform());
}

void PlayerController::OnEnabled() {
  // Paired with the removals in OnDisabled, so a disabled runner hears no phase events and _phase
  // keeps its last value.
  EventManager::OnPlayerEnterPhase.Add<&PlayerController::OnPlayerEnterPhase>(this);
  EventManager::OnPlayerExitPhase.Add<&PlayerController::OnPlayerExitPhase>(this);
}

void PlayerController::OnDisabled() {
  EventManager::OnPlayerEnterPhase.Remove<&PlayerController::OnPlayerEnterPhase>(this);
  EventManager::OnPlayerExitPhase.Remove<&PlayerController::OnPlayerExitPhase>(this);
}

void PlayerController::OnFirstFrame() {
  playerRb = gameObject().Get<Rigidbody>();
  currentSpeedSideways = runSpeedSideways;
  currentSpeed = runSpeed;
}

void PlayerController::OnFrame() {
  const EX_GameManager* game = EX_GameManager::Instance();
  // Outside Play, or with canMove off, this leaves the body's velocity as it is rather than
  // stopping it.
  if (game && game->state == EX_GameManager::STATE::Play && canMove) Movement();
  // Debug toggle for desktop keyboards in dev mode (the host keeps it from players); phones have no
  // keys.
  if (CurrentInput().KeyPressed(Key::S) && Require(playerRb, *this, "playerRb"))
    playerRb->isKinematic = !playerRb->isKinematic;
}

void PlayerController::OnAfterFrame() {
  ClampPos();
}

void PlayerController::Movement() {
  // In a phase delta is not refreshed, so it keeps the zero set on entry, and MovementVelocity
  // still runs to hold the creep speed.
  if (!_phase) {
    const Input& input = CurrentInput();
    if (input.touchCount() > 0) {
      const Vec2 drag = input.touches[0].deltaPosition;
      delta = {drag.x * currentSpeedSideways, drag.y * currentSpeedSideways, 0};
    } else {
      delta = {0, 0, 0};
      // Letting go ends sideways motion at once: x is zeroed before MovementVelocity reads the
      // velocity back, so on a side-pushing floor it reaches only the share k of the drift.
      if (Require(playerRb, *this, "playerRb"))
        playerRb->velocity = {0, playerRb->velocity.y, currentSpeed};
    }
  }
  MovementVelocity();
}

void PlayerController::MovementVelocity() {
  if (!Require(playerRb, *this, "playerRb")) return;
  const float dt = GameTime().deltaTime;
  // At 60 frames per second this is 14 / 60, about 0.23 of the gap per frame. The clamp stops a
  // frame longer than 1/14 s from overshooting the target.
  const float k = Clamp01(kSteerResponse * dt);
  const float c = CheatSpeedFactor();
  const Vec3 v = playerRb->velocity;

  // Recovery replaces the floor effects until it ends. With runSpeed 10, currentSpeed -5 and a
  // 0.02 s frame, the speed rises by 15 * 0.1 to -3.5. Easing alone would only creep toward 10, so
  // above 9 it snaps there and clears the flag.
  if (ObstacleHit) {
    currentSpeed += (runSpeed - currentSpeed) * Clamp01(kRecoverResponse * dt);
    if (currentSpeed > 0.9f * runSpeed) {
      currentSpeed = runSpeed;
      ObstacleHit = false;
    }
    playerRb->velocity = {v.x + (delta.x - v.x) * k, v.y, currentSpeed * c};
    return;
  }

  float forward = 1;
  float drift = 0;
  switch (platformState) {
    case PlatformStates::none:
      break;
    case PlatformStates::backward:
      // Dividing makes a stronger piece slow the runner more: 0.7 / 2 gives 0.35 of the speed,
      // where a boost of the same factor gives 1.5 * 2 = 3. The factor must not be zero in this
      // state.
      forward = slowFactor / currentPlatformFactor;
      break;
    case PlatformStates::forward:
      forward = boostFactor * currentPlatformFactor;
      break;
    case PlatformStates::left:
      drift = -RLPlatformSpeed * currentPlatformFactor;
      break;
    case PlatformStates::right:
      drift = RLPlatformSpeed * currentPlatformFactor;
      break;
  }
  // The drag was already scaled by the steering gain in Movement; it is scaled once more here.
  const float target = drift + delta.x * currentSpeedSideways;
  playerRb->velocity = {v.x + (target - v.x) * k, v.y, c * forward * currentSpeed * c};
}

void PlayerController::ClampPos() {
  // The body lives on this object, so its transform is this one.
  Transform& t = transform();
  const Vec3 p = t.position();
  const float x = p.x < -clampValue ? -clampValue : (p.x > clampValue ? clampValue : p.x);
  // Written only when x is out of range, so inside the track the body moves undisturbed. With
  // clampValue 4, an x of 4.3 becomes 4; a clampValue of 0 pins the runner to the centre.
  if (x != p.x) t.position({x, p.y, p.z});
}

void PlayerController::Shoot() {}

void PlayerController::OnPlayerEnterPhase() {
  // Cleared because Movement stops updating it during a phase; a leftover drag would keep steering
  // the runner.
  delta = {0, 0, 0};
  if (Require(playerRb, *this, "playerRb"))
    playerRb->velocity = {0, 0, currentSpeed * CheatSpeedFactor()};
  // Set after the velocity write above, which therefore still uses the earlier speed; the creep
  // takes hold at the next MovementVelocity.
  currentSpeed = kPhaseCreepSpeed;
  Tweens().MoveX(transform(), 0, 0.5f);
  _phase = true;
}

void PlayerController::OnPlayerExitPhase() {
  _phase = false;
  currentSpeed = runSpeed;
}

void PlayerController::OnTriggerEntered(Collider& other) {
  GameObject& object = other.gameObject();
  // Runs before the tag checks, so an object that is both interactable and tagged gets both
  // treatments, in that order.
  if (auto* interactable = object.Get<IInteractable>()) interactable->Interact();

  if (object.CompareTag("Finish")) {
    if (EX_GameManager* game = EX_GameManager::Instance();
        game && Require(game->fashionBarController, *game, "fashionBarController"))
      game->fashionBarController->gameObject().SetActive(false);
    if (EX_CameraManager* camera = EX_CameraManager::Instance())
      camera->ChangeCamState(EX_CameraManager::CameraState::Finish, 0.35f);
  }

  if (object.CompareTag("End")) {
    if (!EventManager::OnplayerHitFinWall.empty()) EventManager::OnplayerHitFinWall.Raise();
    EX_GameManager* game = EX_GameManager::Instance();
    if (game && Require(game->player, *game, "player")) {
      // A level without a level-end road measures from the origin.
      const float levelEndZ = game->levelEnd ? game->levelEnd->transform().position().z : 0;
      // Positive once the runner is past the level end: player z 130 with the end at 100 scores
      // 30. Only a distance above the stored one is written.
      const float distance = game->player->transform().position().z - levelEndZ;
      if (stored::kHighScoreZ.ReadFloat(0) < distance) stored::kHighScoreZ.WriteFloat(distance);
    }
    // With its collider off, the same wall cannot trigger again and count a second end.
    other.enabled(false);
    if (Require(playerRb, *this, "playerRb")) playerRb->isKinematic = true;
    // Wraps as the 32-bit counter does.
    const int ends = stored::kEndCounter.ReadInt(1);
    // Added as unsigned because signed overflow is undefined in C++: 2147483647 becomes
    // -2147483648.
    stored::kEndCounter.WriteInt(static_cast<int>(static_cast<std::uint32_t>(ends) + 1u));
    // The lambda holds a Ref and tests it when the delay is over, so Win is skipped if the manager
    // is gone by then.
    EX_TimeManager::After(1, [manager = Ref<EX_GameManager>(game)] {
      if (manager) manager->Win();
    });
  }

  // Money still attached to a parent is passed over; only a loose piece pays here.
  if (object.CompareTag("FinMoney") && !object.transform().parent()) {
    other.enabled(false);
    // A pick-up without a worth of its own pays the standard 25.
    const MoneyPickup* pickup = object.Get<MoneyPickup>();
    const float worth = pickup ? pickup->worth : MoneyPickup::kDefaultWorth;
    if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance())
      currency->InGameMoney += worth;
    Sounds().Play(SoundEffect::Coin);
    Feedback().NumberPop(object.transform().position(), worth);
    if (ParticleManager* particles = ParticleManager::Instance()) {
      const Vec3 p = object.transform().position();
      particles->InsParticle(particles->FinMoneyCollectParticle, {p.x, 0.75f, p.z + 1}, 2);
    }
    object.SetActive(false);
  }
}

void PlayerController::OnTriggerStaying(Collider& other) {
  GameObject& object = other.gameObject();
  if (!object.CompareTag("Platform")) return;
  Platforms* piece = object.Get<Platforms>();
  if (!piece) {
    ReportContentError(*this, "Platform",
                       "an object tagged \"Platform\" has no Platforms behaviour");
    return;
  }
  // Compares kinds, not pieces: a neighbouring piece of the kind already in effect is not asked to
  // act again.
  if (StateOf(piece->PlatformType) != platformState) piece->PlayerInteract(*this);
}

void PlayerController::OnTriggerExited(Collider& other) {
  if (!other.gameObject().CompareTag("Platform")) return;
  // The neutral value, as the factor is used both to multiply and to divide. If the runner still
  // touches another piece, its next staying call finds the state none and applies that piece
  // again.
  currentPlatformFactor = 1;
  platformState = PlatformStates::none;
}

}  // namespace sr
