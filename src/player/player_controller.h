// The runner's root behaviour: runs the body forward, turns touch drags into sideways velocity,
// applies floor pieces, knock-back recovery and the phase creep, keeps the runner on the track and
// meets the track objects through its trigger volume.
#pragma once

#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class CharacterController;
class Rigidbody;

class PlayerController : public Behaviour {
 public:
  // The forward speed through a phase station, before floor and cheat factors.
  static constexpr float kPhaseCreepSpeed = 3;

  // Kind of floor piece under the runner; a floor piece of type t puts the runner in state t + 1.
  enum class PlatformStates : std::int32_t {
    none = 0,
    backward = 1,
    forward = 2,
    left = 3,
    right = 4
  };

  float clampValue = 0;
  bool canMove = true;
  bool canShoot = true;
  float runSpeedSideways = 0;
  float runSpeed = 0;
  bool ObstacleHit = false;
  float slowFactor = 0.7f;
  float boostFactor = 1.5f;
  float RLPlatformSpeed = 12;
  float currentPlatformFactor = 0;
  PlatformStates platformState = PlatformStates::none;
  float currentSpeedSideways = 0;
  float currentSpeed = 0;
  Vec3 delta{0, 0, 0};
  Ref<Rigidbody> playerRb;

  // Carried for the designer; nothing reads them.
  Ref<Transform> BulletSpawnPos;
  Ref<GameObject> BulletPrefab;
  bool holding = false;
  Vec3 pos1{0, 0, 0};
  Vec3 pos2{0, 0, 0};
  Vec3 deltaLerp{0, 0, 0};
  float shootTimer = 0.5f;

  // The character rig found among the children at creation (null when there is none).
  [[nodiscard]] CharacterController* characterController() const;
  [[nodiscard]] bool inPhase() const { return _phase; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnTriggerEntered(Collider& other) override;
  void OnTriggerStaying(Collider& other) override;
  void OnTriggerExited(Collider& other) override;

  // Steering from touch 0 (ignored during a phase), then MovementVelocity.
  void Movement();
  // Writes the body's velocity from the knock-back recovery or the floor piece under the runner.
  void MovementVelocity();
  // Keeps the runner's world x within [-clampValue, +clampValue].
  void ClampPos();
  // Does nothing; firing belongs to the character rig.
  void Shoot();
  void OnPlayerEnterPhase();
  void OnPlayerExitPhase();

 private:
  Ref<CharacterController> _characterController;
  bool _phase = false;
};

}  // namespace sr
