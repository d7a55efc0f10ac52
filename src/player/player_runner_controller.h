// A self-contained steering behaviour the main game does not use: a horizontal drag turns the
// character about the vertical axis and it walks along its facing, within a half width in x.
// Reads the game state; drives the physics body and the "Running" bool of its own object.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/physics/rigidbody.h"

namespace sr {

class PlayerRunnerController : public Behaviour {
 public:
  // When not dragging, ease the heading back to straight ahead (5 % of the way per frame).
  bool autoCentering = false;
  // After the first press, walk on along the heading even when not dragging.
  bool keepWalking = false;
  float sensitivity = 0;  // turning gain
  float speed = 0;        // units per second
  float rotateClamp = 0;  // largest heading either side of 0, degrees
  float xPosClamp = 0;    // world x stays within [-xPosClamp, +xPosClamp]
  bool holding = false;   // a drag is in progress
  Vec3 pos1{0, 0, 0};     // previous normalised pointer position (z 0)
  Vec3 pos2{0, 0, 0};     // current normalised pointer position (z 0)
  Ref<Rigidbody> rb;      // fetched before the first frame from this object
  Ref<Animator> anim;     // fetched before the first frame from this object
  bool initWalk = false;  // set by the first press

  void OnFirstFrame() override;
  // Only while the game is in Play: nothing at all happens otherwise, not even the width clamp.
  void OnFrame() override;

 private:
  void SetRunning(bool on);
  void SetVelocity(Vec3 v);
};

}  // namespace sr
