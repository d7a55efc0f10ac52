/*
 * Each inverse-kinematics pass writes the look-at and limb goals from the target transforms while
 * ikActive is set, and otherwise sets their weights to zero. The animator is looked up once, at
 * the first frame, and a pass without one does nothing.
 */
#include "player/ik_controller.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace sr {

namespace {
void Pin(Animator& animator, IKGoal goal, const Ref<Transform>& target, float weight) {
  // Returning here writes nothing at all, so the goal's weights are not set to zero either.
  if (!target) return;
  animator.SetIKPositionWeight(goal, weight);
  animator.SetIKRotationWeight(goal, weight);
  animator.SetIKPosition(goal, target->position());
  animator.SetIKRotation(goal, target->rotation());
}

void Release(Animator& animator, IKGoal goal) {
  animator.SetIKPositionWeight(goal, 0);
  animator.SetIKRotationWeight(goal, 0);
}
}  // namespace

void IKController::OnFirstFrame() {
  animator = gameObject().Get<Animator>();
}

void IKController::OnIKPass(int /*layer*/) {
  Animator* a = animator.get();
  if (!a) return;
  if (ikActive) {
    if (lookObj) {
      a->SetLookAtWeight(1);
      a->SetLookAtPosition(lookObj->position());
    }
    Pin(*a, IKGoal::RightHand, hands[0], weight);
    Pin(*a, IKGoal::LeftHand, hands[1], weight);
    Pin(*a, IKGoal::RightFoot, feets[0], weight);
    Pin(*a, IKGoal::LeftFoot, feets[1], weight);
  } else {
    Release(*a, IKGoal::RightHand);
    Release(*a, IKGoal::LeftHand);
    Release(*a, IKGoal::LeftFoot);
    Release(*a, IKGoal::RightFoot);
    a->SetLookAtWeight(0);
  }
}

}  // namespace sr
