// Moves a track object (an obstacle or a gate): an idle ping-pong towards `target` on the shared
// game clock, and once hit a run along its own forward axis and a sideways ping-pong of its own.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace sr {

// What a designer sets on an ObstacleMovement: a level element's "movement" object reads into it.
struct ObstacleMovementValues {
  bool hasIdleMovement = false;
  // Far end of the idle ping-pong, relative to the start position.
  Vec3 target{0, 0, 0};
  // Seconds for one way of the idle ping-pong.
  float targetTime = 0;
  bool hasHitMovement = false;
  // Seconds for one way of the sideways hit ping-pong.
  float movementTimeX = 0;
  // Units per second of the forward or backward hit run.
  float movementSpeedZ = 0;
  // z: signed length of the hit run along the object's forward axis; x: far end of the sideways
  // hit ping-pong, relative to the start position.
  Vec3 movementDir{0, 0, 0};
  bool stopAllMovementOnDistanceComplete = false;
  // An authored switch that turns the behaviour off.
  bool isTaked = false;
};

class ObstacleMovement : public Behaviour, public ObstacleMovementValues {
 public:
  explicit ObstacleMovement(const ObstacleMovementValues& values = {})
      : ObstacleMovementValues(values) {}

  bool isHit = false;

  Vec3 startPosition{0, 0, 0};
  Vec3 startTarget{0, 0, 0};
  Vec3 hitTarget{0, 0, 0};
  bool isDistanceComplete = false;
  // Seconds of sideways hit movement so far.
  float timer = 0;

  // Starts the hit movement (once).
  void Hit();

  // The fraction 0..1 of a ping-pong of one-way length `length` (> 0) at time `t`.
  [[nodiscard]] static float PingPongFraction(double t, float length);

  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  void IdleStep();
  void HitStep();
};

}  // namespace sr
