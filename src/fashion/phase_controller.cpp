/*
 * Moves parked spools from a station's rope area onto the character and pays the station's result
 * into the fashion bar. The transfer is a loop built from tween callbacks: PhaseTriggered starts
 * one pass, each landing calls it again, and a pass that finds no spool or no slot to serve
 * schedules the exit event. Placeholders come first, one per pass; only when none is left are
 * single slots doubled, several at once. Parent links are the only record of progress, so a spool
 * is moved to its new parent before its jump starts.
 */
#include "fashion/phase_controller.h"

#include "fashion/fashion_bar_controller.h"
#include "fashion/progress_door_controller.h"
#include "framework/event_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/services/feedback_service.h"
#include "platform/services/sound_service.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"

namespace sr {

namespace {

const SoundName kSpoolSound{"spool"};
const SoundName kDoorOpenSound{"door"};

constexpr float kExitDelay = 0.5f;
constexpr float kJumpSeconds = 0.5f;
constexpr float kJumpPower = 3;
constexpr Vec3 kSpin{0, 0, 360};
constexpr float kPulse = 1.1f;
constexpr float kPulseSeconds = 0.1f;
// A second spool sits a little behind the slot's first.
constexpr Vec3 kSecondSpoolAt{0, 0, 0.25f};
constexpr float kDoorSunkY = -4.5f;
constexpr float kDoorSinkSeconds = 0.1f;

void ExitPhase() {
  // Raised only when someone has subscribed.
  if (!EventManager::OnPlayerExitPhase.empty()) EventManager::OnPlayerExitPhase.Raise();
}

void ExitPhaseLater() {
  EX_TimeManager::After(kExitDelay, &ExitPhase);
}

// The character's slots: the children of the rig's spool holder.
Transform* CharacterSlots() {
  EX_GameManager* game = EX_GameManager::Instance();
  if (!game || !Require(game->player, *game, "player")) return nullptr;
  CharacterController* character = game->player->characterController();
  if (!character || !character->spools()) {
    ReportContentError(*game->player, "characterController", "the runner has no spool holder");
    return nullptr;
  }
  return character->spools();
}

// The only spool of the first rope-area slot that holds exactly one, or null.
Transform* FirstParkedSpool(Transform* area) {
  if (!area) return nullptr;
  // A slot with no child or with several is passed over, so the search relies on parked spools
  // sitting one to a slot.
  for (Transform* slot : area->children())
    if (slot->childCount() == 1) return slot->children().front();
  return nullptr;
}

// Moves a parked spool under `parent`, keeping its world pose; any parking tween still running
// is stopped so it cannot pull against the jump.
void Adopt(Transform& spool, Transform& parent) {
  Tweens().StopTweensOf(spool);
  spool.SetParent(&parent, true);
}

}  // namespace

void PhaseController::OnCreated() {
  _progressDoorController = gameObject().GetInChildren<ProgressDoorController>(true);
}

void PhaseController::OnFirstFrame() {
  fashionLevel(_fashionLevel);
}

void PhaseController::OnFrame() {
  // Scaled by frame time, so at the default speed the texture offset falls by 1.5 per second at
  // any frame rate.
  const float scroll = _conveyorSpeed * GameTime().deltaTime;
  for (Renderer* belt : {_spoolConveyorRenderer.get(), _fashionConveyorRenderer.get()}) {
    if (!belt) continue;
    Material& m = belt->material();
    m.mainTextureOffset.y -= scroll;
  }
}

void PhaseController::fashionLevel(int value) {
  _fashionLevel = value;
  if (Require(_fashoinLevelText, *this, "_fashoinLevelText"))
    _fashoinLevelText->text = FormatInt(value);
}

Transform* PhaseController::spoolConveyor() const {
  return _spoolConveyorRenderer ? &_spoolConveyorRenderer->transform() : nullptr;
}

Transform* PhaseController::dressConveyor() const {
  return _fashionConveyorRenderer ? &_fashionConveyorRenderer->transform() : nullptr;
}

void PhaseController::PhaseTriggered() {
  Transform* slots = CharacterSlots();
  // Without slots nothing can move, but the exit is still scheduled so that the phase ends.
  if (!slots) {
    ExitPhaseLater();
    return;
  }
  for (Transform* slot : slots->children()) {
    if (slot->childCount() == 0) continue;
    SpoolController* first = slot->children().front()->gameObject().Get<SpoolController>();
    // Only the slot's first child is checked. Returning after one placeholder keeps the fills in
    // sequence, since the landing starts the next pass.
    if (first && first->isClone) {
      FillPlaceholder(*first);
      return;
    }
  }
  DoubleSingleSlots(*slots);
}

void PhaseController::FillPlaceholder(SpoolController& placeholder) {
  Transform* incoming = FirstParkedSpool(_ropeArea.get());
  if (!incoming) {
    ExitPhaseLater();
    return;
  }
  Transform& target = placeholder.transform();
  // Reparenting empties the rope-area slot at once, so later searches skip this spool, and it
  // makes local zero in the jump below the placeholder's own position.
  Adopt(*incoming, target);
  TweenEngine& tweens = Tweens();
  tweens.ScaleTo(*incoming, 1, kJumpSeconds);
  tweens.TurnBy(*incoming, kSpin, kJumpSeconds, Axes::Local).WithEase(Ease::InQuad);
  const Ref<PhaseController> self(this);
  // The placeholder and the spool may be destroyed during the half-second jump, so the callback
  // tests each one separately.
  const Ref<SpoolController> into(&placeholder);
  const Ref<Transform> spool(incoming);
  tweens.JumpLocalTo(*incoming, {0, 0, 0}, kJumpPower, 1, kJumpSeconds).OnDone([self, into, spool] {
    Sounds().Play(kSpoolSound);
    if (into) {
      // Two yoyo legs of 0.1 s: up to 1.1, then back.
      Tweens().ScaleTo(into->transform(), kPulse, kPulseSeconds).Repeat(2, LoopMode::Yoyo);
      const SpoolController* from = spool ? spool->gameObject().Get<SpoolController>() : nullptr;
      if (from)
        into->damage(from->damage());
      else
        ReportContentError(*into, "isClone",
                           "the spool that filled this placeholder has no SpoolController");
      // Cleared even if no damage could be read; otherwise the next pass would pick the same
      // placeholder again.
      into->isClone = false;
    }
    // The placeholder has become the real spool by taking over the damage, so the one that jumped
    // in is no longer needed.
    if (spool) Destroy(spool->gameObject());
    if (self) self->PhaseTriggered();
  });
}

void PhaseController::DoubleSingleSlots(Transform& slots) {
  bool anySingle = false;
  TweenEngine& tweens = Tweens();
  const Ref<PhaseController> self(this);
  for (Transform* slot : slots.children()) {
    // Leaves out empty slots and those that already hold two spools.
    if (slot->childCount() != 1) continue;
    anySingle = true;
    Transform* incoming = FirstParkedSpool(_ropeArea.get());
    if (!incoming) {
      ExitPhaseLater();
      continue;
    }
    // The slot counts two children from here on, before the spool lands, so a pass started by
    // another landing doesn't give it a third.
    Adopt(*incoming, *slot);
    tweens.ScaleTo(*incoming, 1, kJumpSeconds);
    // Each spool that jumps starts its own pass on landing: three single slots with three parked
    // spools give three jumps together and three later passes.
    tweens.JumpLocalTo(*incoming, kSecondSpoolAt, kJumpPower, 1, kJumpSeconds).OnDone([self] {
      if (self) self->PhaseTriggered();
    });
  }
  // Every slot is empty or already doubled, so no landing will follow to continue the loop.
  if (!anySingle) ExitPhaseLater();
}

void PhaseController::Interact() {
  if (!Require(_progressDoorController, *this, "_progressDoorController")) return;
  Sounds().Play(kDoorOpenSound);
  Feedback().CameraKick(0.3f);
  const Ref<PhaseController> self(this);
  Tweens()
      .MoveLocalY(_progressDoorController->transform(), kDoorSunkY, kDoorSinkSeconds)
      .OnDone([self] {
        // Score and level are read once the door is down, not at the touch, so points added during
        // the 0.1 s sink are included.
        if (!self || !self->_progressDoorController) return;
        EX_GameManager* game = EX_GameManager::Instance();
        if (!game || !Require(game->fashionBarController, *game, "fashionBarController")) return;
        game->fashionBarController->IncreaseFashionScore(
            self->_progressDoorController->fashionScore(), self->_fashionLevel);
      });
}

}  // namespace sr
