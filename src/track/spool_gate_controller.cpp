/*
 * Turns shots into levels on a stamina bar and hands the gate's spools to the character. Hit takes
 * the bar's fill as the stored stamina, adds the damage, and either animates the bar and sets a
 * drain timer or gives the excess to EvolveRopeAnimation, which calls Hit again on the next level.
 * Meanwhile _evolve shuts out other shots. Interact is called again by each landing spool, so its
 * steps must bear repeating.
 */
#include "track/spool_gate_controller.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/services/feedback_service.h"
#include "platform/services/sound_service.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "track/timer_tween.h"

namespace sr {

namespace {

const SoundName kSpoolSound{"spool"};

constexpr float kFillSeconds = 0.3f;
constexpr float kDrainWait = 0.3f;
constexpr float kLongestEvolveStep = 0.1f;
constexpr float kDrainSecondsPerStamina = 2;
constexpr float kLongestDrain = 20;
constexpr float kFlySeconds = 0.5f;
constexpr float kFlyPower = 3;
constexpr float kNextFlyDelay = 0.1f;
constexpr Vec3 kSecondSpoolAt{0, 0, 0.25f};
constexpr float kSinkY = -5;
constexpr float kSinkSeconds = 0.5f;

// The character's spool places: the children of the rig's spool holder.
Transform* CharacterPlaces(const Behaviour& owner) {
  // A missing link yields null, and Interact then moves no spool but still sinks the gate.
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm || !Require(gm->player, *gm, "player")) return nullptr;
  const CharacterController* rig = gm->player->characterController();
  if (!rig) {
    ReportContentError(owner, "player", "the player has no CharacterController");
    return nullptr;
  }
  Transform* places = rig->spools();
  if (!places) ReportContentError(*rig, "_spools", "_spools is not set");
  return places;
}

SpoolController* PlaceSpool(const Transform& place) {
  const Transform* first = place.GetChild(0);
  return first ? first->gameObject().Get<SpoolController>() : nullptr;
}

}  // namespace

void SpoolGateController::OnCreated() {
  // The instance id keeps one gate's FinishTweens and StopTweens from reaching another gate's bar.
  const std::string id = std::to_string(instanceId());
  _fillId = TweenId("increase" + id);
  _drainId = TweenId("staminaDecrease" + id);
  _collider = gameObject().Get<Collider>();
}

void SpoolGateController::OnFirstFrame() {
  if (Require(_spools, *this, "_spools")) {
    _currentSpools = _spools->GetChild(static_cast<int>(_spoolCount));
    if (_currentSpools)
      _currentSpools->gameObject().SetActive(true);
    else
      ReportContentError(*this, "_spools",
                         "_spools has no child " + std::to_string(static_cast<int>(_spoolCount)) +
                             " for _spoolCount");
  }
  // Comes after _currentSpools is chosen, because SetSpoolText writes the damage to those spools;
  // level 0 leaves a positive authored level as it is.
  SetSpoolText(0);
}

void SpoolGateController::SetSpoolText(float level) {
  Random& random = Rng();
  // Only a higher level changes the gate: at level 2, a call with 5 gives 5 or 6, while 0 keeps 2
  // and merely draws new stamina, here between 6 and 10.
  if (_spoolLevel < level) _spoolLevel = random.Range(0, 100) <= 49 ? level : level + 1;
  _maxStamina = random.Range(3 * _spoolLevel, 5 * _spoolLevel);
  if (Require(_fillBar, *this, "_fillBar")) _fillBar->fillAmount(0);
  if (Require(_currentText, *this, "_currentText")) _currentText->text = FormatGeneral(_spoolLevel);
  if (Require(_nextText, *this, "_nextText")) _nextText->text = FormatGeneral(_spoolLevel + 1);
  if (_currentSpools) {
    RecycledVector<SpoolController*> spools;
    _currentSpools->gameObject().GetAllInChildren(spools);
    for (SpoolController* spool : spools) spool->damage(_spoolLevel);
  }
  // After the spools, so their own damage labels show the gate's level text too.
  if (_spools) {
    RecycledVector<Text*> labels;
    _spools->gameObject().GetAllInChildren(labels);
    for (Text* label : labels) label->text = FormatGeneral(_spoolLevel);
  }
}

void SpoolGateController::Hit(float damage) {
  if (_evolve) return;
  if (!Require(_fillBar, *this, "_fillBar")) return;
  TweenEngine& tweens = Tweens();
  // The last fill is finished, not stopped, so the fill read below includes the whole previous
  // hit; the drain is stopped where it stands.
  tweens.FinishTweens(_fillId, Callbacks::Skip);
  tweens.StopTweens(_drainId);

  Image& bar = *_fillBar;
  const float f = bar.fillAmount();
  const float s = _maxStamina * f + damage;
  _currentStamina = s;
  // With _maxStamina 8 and a half-full bar, 2 damage gives 6 / 8 = 0.75, while 6 damage gives 10 /
  // 8 = 1.25 and evolves in 0.1 s with 2 left over. Exactly 1 only fills the bar.
  const float target = s / _maxStamina;
  if (target > 1) {
    EvolveRopeAnimation(std::min(1 - f, kLongestEvolveStep), s - _maxStamina);
    return;
  }
  const Ref<Image> barRef(bar);
  tweens.FillTo(bar, target, kFillSeconds).WithId(_fillId).OnDone([barRef, target] {
    if (barRef) barRef->fillAmount(target);
  });
  const Ref<SpoolGateController> self(this);
  // The wait and the drain it starts share _drainId, so the next hit cancels whichever is running.
  TimerTween(*this, kDrainWait, [self] {
    if (self) self->StartDrain();
  }).WithId(_drainId);
}

void SpoolGateController::StartDrain() {
  if (!_fillBar) return;
  const float f = _fillBar->fillAmount();
  // Time scales with the fill: at _maxStamina 8 a full bar takes 16 s and a half one 8 s; from 10
  // upwards a full bar takes 20 s.
  const float d = f * std::min(kDrainSecondsPerStamina * _maxStamina, kLongestDrain);
  const TweenId drain = _drainId;
  Tweens().FillTo(*_fillBar, 0, d).WithId(_drainId).OnDone([drain] { Tweens().StopTweens(drain); });
}

void SpoolGateController::EvolveRopeAnimation(float increaseTime, float newStamina) {
  if (!Require(_fillBar, *this, "_fillBar")) return;
  const float t = increaseTime;
  _evolve = true;
  TweenEngine& tweens = Tweens();
  tweens.FinishTweensOf(*_fillBar, Callbacks::Skip);
  const Ref<SpoolGateController> self(this);
  tweens.FillTo(*_fillBar, 1, t).WithId(_fillId).OnDone([self, t, newStamina] {
    if (!self || !self->_fillBar) return;
    Tweens().FillTo(*self->_fillBar, 0, t).OnDone([self, newStamina] {
      if (!self) return;
      // Must be cleared before Hit, which would otherwise return at once and lose the excess. An
      // excess above the new _maxStamina levels the gate up again.
      self->_evolve = false;
      self->Hit(newStamina);
    });
    const EX_GameManager* gm = EX_GameManager::Instance();
    if (gm) {
      // Levels stop at the last index of evolveColors: with 6 colours, level 5 stays 5.
      const float top = static_cast<float>(gm->evolveColors.size()) - 1;
      self->_spoolLevel = std::min(self->_spoolLevel + 1, top);
    } else {
      self->_spoolLevel += 1;
    }
    self->SetSpoolText(0);
  });
}

void SpoolGateController::Interact() {
  // An enabled collider marks the first pass, so the calls made by landing spools repeat neither
  // sound nor camera kick.
  if (_collider && _collider->enabled()) {
    Sounds().Play(kSpoolSound);
    Feedback().CameraKick(0.35f);
  }
  if (_collider) _collider->enabled(false);
  Transform* places = CharacterPlaces(*this);
  if (_currentSpools && places) {
    RecycledVector<SpoolController*> gateSpools;
    _currentSpools->gameObject().GetAllInChildren(gateSpools);
    RecycledVector<Ref<SpoolController>> handed(gateSpools.begin(), gateSpools.end());
    TweenEngine& tweens = Tweens();
    const Ref<SpoolGateController> self(this);
    float d = 0;
    for (const Ref<SpoolController>& gRef : handed) {
      if (!gRef) continue;
      SpoolController& g = *gRef;
      SpoolController* placeholder = nullptr;
      for (Transform* place : places->children()) {
        SpoolController* spool = PlaceSpool(*place);
        if (spool && spool->isClone) {
          placeholder = spool;
          break;
        }
      }
      if (placeholder) {
        Transform& gt = g.transform();
        // Reparenting takes the spool out of _currentSpools, so a later pass sees only those still
        // on the gate.
        gt.SetParent(&placeholder->transform(), true);
        // Claims the place at once, so the next spool in this loop picks another one.
        placeholder->isClone = false;
        tweens.ScaleTo(gt, 1, kFlySeconds).WithDelay(d);
        tweens.TurnBy(gt, {0, 0, 360}, kFlySeconds, Axes::Local)
            .WithEase(Ease::InQuad)
            .WithDelay(d);
        const Ref<SpoolController> p(placeholder);
        tweens.JumpLocalTo(gt, {0, 0, 0}, kFlyPower, 1, kFlySeconds)
            .WithDelay(d)
            .OnDone([self, gRef, p] {
              if (!gRef) return;
              Tweens().ScaleTo(gRef->transform(), 1.1f, 0.1f).Repeat(2, LoopMode::Yoyo);
              if (p) {
                // The placeholder stays and takes over the damage, which must be read before the
                // landed spool is destroyed.
                p->damage(gRef->damage());
                p->isClone = false;
              }
              Destroy(gRef->gameObject());
              if (self) self->Interact();
            });
        d = kNextFlyDelay;
        continue;
      }
      // No placeholder left: the first place holding a single spool takes every spool left.
      for (Transform* place : places->children()) {
        if (place->childCount() != 1) continue;
        RecycledVector<SpoolController*> left;
        _currentSpools->gameObject().GetAllInChildren(left);
        for (SpoolController* spool : left) {
          Transform& st = spool->transform();
          st.SetParent(place, true);
          tweens.ScaleTo(st, 1, kFlySeconds).WithDelay(d);
          tweens.JumpLocalTo(st, kSecondSpoolAt, kFlyPower, 1, kFlySeconds).WithDelay(d);
          d += kNextFlyDelay;
        }
      }
    }
  }
  Tweens().MoveY(transform(), kSinkY, kSinkSeconds);
}

}  // namespace sr
