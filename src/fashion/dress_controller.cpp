/*
 * Carries a collected dress from its stand to the progress door. Collect finds the target and
 * starts the throw, the landing callback sets _move, OnFrame then pushes the dress along z until
 * it passes _trigger, and ReachDoor pays the points and destroys it. _trigger is set as a side
 * effect of FindNearestConveyor, so that search has to run before the ride can end.
 */
#include "fashion/dress_controller.h"

#include <limits>
#include <vector>

#include "fashion/phase_controller.h"
#include "fashion/progress_door_controller.h"
#include "framework/particle_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_engine.h"

namespace sr {

namespace {

constexpr float kThrowSeconds = 0.5f;
constexpr float kThrowHeight = 1.3f;
constexpr float kThrowAhead = 4;
constexpr float kThrowPower = 4;
constexpr float kLandPower = 1;
constexpr float kLandSeconds = 0.2f;
constexpr float kDoorPower = 2;
constexpr float kDoorSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kParticleSeconds = 2;

}  // namespace

Transform* DressController::FindNearestConveyor() {
  std::vector<PhaseController*> stations;
  CurrentScene().FindAll(stations);
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  const Vec3 here = transform().position();
  for (PhaseController* station : stations) {
    Transform* conveyor = station->dressConveyor();
    // dressConveyor is null exactly when this renderer is missing, so the check also guards the
    // dereference below.
    if (!Require(station->_fashionConveyorRenderer, *station, "_fashionConveyorRenderer")) continue;
    const float distance = glm::length(conveyor->position() - here);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = conveyor;
      // Kept in step with best, so the ride ends at the same station whose conveyor was chosen.
      _trigger = station->_trigger;
    }
  }
  return best;
}

void DressController::Collect(int level) {
  _level = level;
  Transform& self = transform();
  const float z0 = self.position().z;
  Transform* conveyor = FindNearestConveyor();
  // A stand needs a station ahead of it; without one the dress lands straight ahead.
  if (!conveyor) ReportContentError(*this, "_trigger", "no phase station in the scene to ride to");
  const float x = conveyor ? conveyor->position().x : self.position().x;
  // Leaves the stand with its world pose kept, so the stand's later sinking doesn't drag the dress
  // along.
  self.SetParent(nullptr, true);

  TweenEngine& tweens = Tweens();
  tweens.TurnBy(self, {0, 0, 360}, kThrowSeconds, Axes::Local).WithEase(Ease::InQuad);
  const Ref<DressController> me(this);
  // Lands on the conveyor's x, 4 units past the starting z: from z 30 it comes down at z 34.
  tweens.JumpTo(self, {x, kThrowHeight, z0 + kThrowAhead}, kThrowPower, 1, kThrowSeconds)
      .WithEase(Ease::InQuad)
      .OnDone([me] {
        if (!me) return;
        Transform& t = me->transform();
        Tweens().JumpTo(t, t.position(), kLandPower, 1, kLandSeconds);
        me->_move = true;
      });
}

void DressController::OnFrame() {
  if (_collected) return;
  Transform& self = transform();
  if (_move) self.position(self.position() + Vec3(0, 0, _speed * GameTime().deltaTime));
  // _collected makes this happen once. Under the trigger, local zero is the trigger's own
  // position, so the jump ends there from whatever offset the dress has.
  if (_trigger && self.position().z >= _trigger->position().z) {
    _collected = true;
    self.SetParent(_trigger.get(), true);
    const Ref<DressController> me(this);
    Tweens().JumpLocalTo(self, {0, 0, 0}, kDoorPower, 1, kDoorSeconds).OnDone([me] {
      if (me) me->ReachDoor();
    });
  }
}

void DressController::ReachDoor() {
  if (ParticleManager* particles = ParticleManager::Instance()) {
    const Vec3 at = transform().position() - Vec3(0, 0, 1);
    if (GameObject* burst =
            particles->InsParticleGameObject(particles->dressParticle, at, kParticleSeconds))
      if (auto* renderer = burst->GetInChildren<Renderer>(true))
        renderer->material().color = _color;
  }
  // The points go in before the shrink starts, and a missing particle manager costs only the
  // burst.
  PhaseController* station =
      _trigger ? _trigger->gameObject().GetInParent<PhaseController>() : nullptr;
  ProgressDoorController* door = station ? station->progressDoorController() : nullptr;
  if (door)
    door->IncreaseFashionScore(_level);
  else
    ReportContentError(*this, "_trigger", "the trigger's station has no progress door");

  const Ref<GameObject> object(&gameObject());
  Tweens().ScaleTo(transform(), 0, kShrinkSeconds).OnDone([object] {
    if (object) Destroy(*object);
  });
}

}  // namespace sr
