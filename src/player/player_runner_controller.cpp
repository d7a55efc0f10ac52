/*
 * Turns a horizontal pointer drag into a heading and sends the body along the resulting facing.
 * Within a frame the order is press, drag or idle, width clamp, release: the press seeds pos1
 * before the drag reads it, and the release stops the body after the last move.
 */
#include "player/player_runner_controller.h"

#include <algorithm>
#include <cmath>

#include "framework/ex_game_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"

namespace sr {

namespace {

constexpr float kTurnScale = -1000;
constexpr float kCenteringShare = 0.05f;

// Signed shortest turn from `from` to `to`, in (-180, 180].
float DeltaAngle(float from, float to) {
  // fmod leaves d within (-360, 360), so one correction is enough: from 350 to 0 gives -350, then
  // 10.
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

Vec3 PointerPosition() {
  const Vec2 p = GameManagerHelpers::GetMousePosition();
  return {p.x, p.y, 0};
}

}  // namespace

void PlayerRunnerController::OnFirstFrame() {
  rb = gameObject().Get<Rigidbody>();
  anim = gameObject().Get<Animator>();
}

void PlayerRunnerController::OnFrame() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (!game || game->state != EX_GameManager::STATE::Play) return;
  const Input& input = CurrentInput();
  const float dt = GameTime().deltaTime;

  if (input.pointerPressed()) {
    pos1 = PointerPosition();
    initWalk = true;
    SetRunning(true);
    holding = true;
  }

  Transform& t = transform();
  // holding requires a press seen during Play, so a pointer already down before that does not
  // steer from a stale pos1.
  if (input.pointerHeld() && holding) {
    pos2 = PointerPosition();
    const float change = pos1.x - pos2.x;
    pos1 = pos2;
    const Vec3 euler = t.eulerAngles();
    // Dragging right makes change negative, and the negative scale turns it into a growing yaw:
    // -0.01 * sensitivity 1 * 0.02 s * -1000 = 0.2 degrees.
    const float heading = GameManagerHelpers::ClampAngle(
        euler.y + change * sensitivity * dt * kTurnScale, -rotateClamp, rotateClamp);
    t.eulerAngles({euler.x, heading, euler.z});
    SetVelocity(t.forward() * speed);
  } else {
    if (autoCentering) {
      const Vec3 euler = t.eulerAngles();
      t.eulerAngles({euler.x, euler.y + kCenteringShare * DeltaAngle(euler.y, 0), euler.z});
    }
    if (keepWalking && initWalk) SetVelocity(t.forward() * speed);
  }

  Vec3 p = t.position();
  // fabs keeps the bounds in order for a negative xPosClamp; std::clamp requires low <= high.
  const float clamped = std::clamp(p.x, -std::fabs(xPosClamp), std::fabs(xPosClamp));
  if (clamped != p.x) {
    p.x = clamped;
    t.position(p);
  }

  if (input.pointerReleased()) {
    holding = false;
    if (!keepWalking) {
      SetVelocity({0, 0, 0});
      SetRunning(false);
    }
  }
}

void PlayerRunnerController::SetRunning(bool on) {
  if (Require(anim, *this, "anim")) anim->SetBool("Running", on);
}

void PlayerRunnerController::SetVelocity(Vec3 v) {
  if (Require(rb, *this, "rb")) rb->velocity = v;
}

}  // namespace sr
