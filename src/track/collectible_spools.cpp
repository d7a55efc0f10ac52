/*
 * Runs a spool stack from its ring set-up to the moment the runner takes a spool. SetLevel picks
 * the level, derives the stamina and the rope's travel from it, and the two colour methods show
 * it. An accepted hit works out the new fill from the bar itself, then either winds rope on and
 * arms a delayed drain or hands over to the level-up animation. Fill and drain tweens carry
 * separate ids, which lets a new hit land the first kind and halt the second. While _evolve is set
 * hits are dropped, and the end of the level-up clears it.
 */
#include "track/collectible_spools.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/services/feedback_service.h"
#include "platform/services/sound_service.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/collectable_spool_trigger.h"
#include "track/timer_tween.h"

namespace sr {

namespace {

const SoundName kStackBreakSound{"stack_break"};

constexpr float kFillSeconds = 0.2f;
constexpr float kDrainWait = 0.2f;
// Degrees the ring turns per full bar.
constexpr float kTurnPerBar = 1080;
constexpr float kLongestEvolveStep = 0.2f;
constexpr float kDrainSecondsPerStamina = 1.5f;
constexpr float kLongestDrain = 10;
constexpr float kDebugHit = 5;
constexpr float kGivenSpoolScale = 7;
constexpr float kSinkWait = 0.2f;
constexpr float kSinkY = -1;
constexpr float kSinkSeconds = 0.5f;
constexpr Vec3 kSqueezed{0.7f, 1, 0.7f};

void Switch(const Ref<GameObject>& object, bool on, const Behaviour& owner, const char* field) {
  if (Require(object, owner, field)) object->SetActive(on);
}

}  // namespace

void CollectibleSpools::OnCreated() {
  // The instance id makes both tween ids unique to this stack, so finishing or stopping by id
  // leaves other stacks' tweens alone.
  const std::string id = std::to_string(instanceId());
  _fillId = TweenId("increase" + id);
  _drainId = TweenId("staminaDecrease" + id);

  if (_placeHolder) Destroy(*_placeHolder);
  _interactCollider = gameObject().Get<Collider>();
  if (auto* trigger = gameObject().GetInChildren<CollectableSpoolTrigger>(true))
    _damageCollider = trigger->gameObject().Get<Collider>();
  // Registration comes before the early return below, so a stack without a ring holder or ring
  // prefab is still listed.
  if (EX_GameManager* gm = EX_GameManager::Instance()) gm->collectibleSpoolsList.emplace_back(this);

  // Recorded here as well, so a SetLevel that comes before this stack's first frame already
  // measures the rope from where it starts.
  if (_collectableSpoolOuterRope) _startYpos = _collectableSpoolOuterRope->localPosition().y;

  if (!Require(_spoolParent, *this, "_spoolParent") ||
      !Require(_spoolPrefab, *this, "_spoolPrefab"))
    return;
  std::vector<Renderer*> found;
  for (int i = 0; i < _spoolCount; ++i) {
    GameObject& ring = Instantiate(*_spoolPrefab, _spoolParent.get());
    found.clear();
    ring.GetAllInChildren(found, true);
    // The ring spool's own renderer is left out, so the level colours go only to the other
    // renderers found with it.
    const Renderer* own = ring.Get<Renderer>();
    for (Renderer* r : found)
      if (r != own) _ropeRenderers.emplace_back(r);
    // Spreads the ring evenly: 4 spools stand at 0, 90, 180 and 270 degrees. The index relies on
    // the ring spools being the holder's first children.
    if (Transform* child = _spoolParent->GetChild(i))
      child->localEulerAngles(
          {0, 360.0f / static_cast<float>(_spoolCount) * static_cast<float>(i), 0});
  }
}

// This height is the upper end of _ropeDistance() and also where the drain and the level-up bring
// the rope back to.
void CollectibleSpools::OnFirstFrame() {
  if (Require(_collectableSpoolOuterRope, *this, "_collectableSpoolOuterRope"))
    _startYpos = _collectableSpoolOuterRope->localPosition().y;
}

// A debugging aid: the desktop host passes Space on only in dev mode (a player's Space starts).
void CollectibleSpools::OnFrame() {
  if (CurrentInput().KeyPressed(Key::Space)) Hit(kDebugHit);
}

// The first draw picks the direction and the second how far: 80 and over goes up, under 40 goes
// down. With myLevel 5, a = 85 and c = 80 give 7, while a = 10 and c = 60 give 3. The downward
// results stop at 1, so at myLevel 2 both of them are 1.
void CollectibleSpools::SetLevel(int myLevel) {
  Random& random = Rng();
  const int a = random.Range(0, 100);
  if (_manuelLevel) {
    if (_level < myLevel) _level = a < 50 ? myLevel : myLevel + 1;
  } else if (a >= 40 && a <= 79) {
    _level = myLevel;
  } else {
    const int c = random.Range(0, 100);
    if (a >= 80)
      _level = c < 75 ? myLevel + 1 : myLevel + 2;
    else if (c < 50)
      _level = myLevel <= 1 ? 1 : myLevel - 1;
    else
      _level = myLevel < 3 ? 1 : myLevel - 2;
  }
  CalculateRopeDistance();
  SetColorRope();
}

// With the default hardness 2 and exponent 1.5, level 3 needs 6 ^ 1.5, about 14.7 stamina.
// Dividing the rope's travel by that makes a full bar match the whole way down to _ropeMaxY. Needs
// a level of at least 1, as level 0 leaves a stamina of 0 to divide by.
void CollectibleSpools::CalculateRopeDistance() {
  _maxStamina =
      std::pow(_staminaHardness * static_cast<float>(_level), _maxStaminaIncreaseTreshold);
  _ropeDistanceIncreaseTreshold = _ropeDistance() / _maxStamina;
}

// A missing rope and a rope without a Renderer both give null, and the callers then skip that
// colour.
Renderer* CollectibleSpools::RopeRenderer(const Ref<Transform>& rope, const char* field) const {
  if (!Require(rope, *this, field)) return nullptr;
  Renderer* renderer = rope->gameObject().Get<Renderer>();
  if (!renderer) ReportContentError(*this, field, std::string(field) + " has no Renderer");
  return renderer;
}

void CollectibleSpools::SetColorRope() {
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm) return;
  const auto& colors = gm->evolveColors;
  // The outer rope uses _level itself as its index, so the highest level is one less than the
  // number of colours: 10 colours cap it at 9.
  if (_level >= static_cast<int>(colors.size())) _level = static_cast<int>(colors.size()) - 1;
  if (Require(_ropeLevelText, *this, "_ropeLevelText")) _ropeLevelText->text = FormatInt(_level);
  if (Renderer* inner = RopeRenderer(_collectableSpoolInnerRope, "_collectableSpoolInnerRope"))
    inner->material().color = At(colors, _level - 1, *gm, "evolveColors");
  const Color next = At(colors, _level, *gm, "evolveColors");
  if (Renderer* outer = RopeRenderer(_collectableSpoolOuterRope, "_collectableSpoolOuterRope"))
    outer->material().color = next;
  for (const Ref<Renderer>& r : _ropeRenderers)
    if (r) r->material().color = next;
}

// Leaves the outer rope out: during a level-up it is still down, and EvolveRopeAnimation recolours
// it once it is back at the top.
void CollectibleSpools::SetColorAnimate(float duration) {
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm) return;
  if (Require(_ropeLevelText, *this, "_ropeLevelText")) _ropeLevelText->text = FormatInt(_level);
  TweenEngine& tweens = Tweens();
  if (Renderer* inner = RopeRenderer(_collectableSpoolInnerRope, "_collectableSpoolInnerRope"))
    tweens.ColorTo(*inner, At(gm->evolveColors, _level - 1, *gm, "evolveColors"), duration);
  const Color next = At(gm->evolveColors, _level, *gm, "evolveColors");
  for (const Ref<Renderer>& r : _ropeRenderers)
    if (r) tweens.ColorTo(*r, next, duration);
}

void CollectibleSpools::Hit(float damage) {
  if (_evolve) return;
  Feedback().NumberPop(transform().position() + Vec3(0, 3, -0.6f), damage);
  if (!Require(_staminaFillBar, *this, "_staminaFillBar") ||
      !Require(_spoolParent, *this, "_spoolParent") ||
      !Require(_collectableSpoolOuterRope, *this, "_collectableSpoolOuterRope"))
    return;
  Transform& outer = *_collectableSpoolOuterRope;
  if (!_firstHit) {
    _firstHit = true;
    Switch(_stencil, true, *this, "_stencil");
    outer.gameObject().SetActive(true);
  }

  TweenEngine& tweens = Tweens();
  // Finishing the fill puts bar, ring and rope exactly where the last hit aimed, while stopping
  // the drain leaves them where they are now. Both must come before fillAmount is read, as that is
  // where this hit starts from.
  tweens.FinishTweens(_fillId, Callbacks::Skip);
  tweens.StopTweens(_drainId);

  Image& bar = *_staminaFillBar;
  const float f = bar.fillAmount();
  // Stamina is rebuilt from the bar, so whatever has drained is already taken off: a maximum of
  // 10, a fill of 0.5 and 2 damage give 7, a target of 0.7.
  const float s = _maxStamina * f + damage;
  _currentStamina = s;
  const float target = s / _maxStamina;
  // An exactly full bar does not level up, only one pushed past full. The time unit is the missing
  // share, at most 0.2 s: 0.1 s from a fill of 0.9, 0.2 s from 0.5.
  if (target > 1) {
    EvolveRopeAnimation(std::min(1 - f, kLongestEvolveStep), 0.2f);
    return;
  }

  // Negative while the fill grows: going from 0.5 to 0.7 turns ring and rope by -216 degrees.
  // StartDrain turns them back at the same degrees per bar.
  const Vec3 turn{0, (f - target) * kTurnPerBar, 0};
  tweens.TurnBy(*_spoolParent, turn, kFillSeconds, Axes::Local).WithId(_fillId);
  tweens.TurnBy(outer, turn, kFillSeconds, Axes::Local).WithId(_fillId);
  tweens
      .MoveLocalY(outer, outer.localPosition().y - _ropeDistanceIncreaseTreshold * damage,
                  kFillSeconds)
      .WithEase(Ease::InOutSine)
      .WithId(_fillId);
  const Ref<Image> barRef(bar);
  tweens.FillTo(bar, target, kFillSeconds).WithId(_fillId).OnDone([barRef, target] {
    if (barRef) barRef->fillAmount(target);
  });
  const Ref<CollectibleSpools> self(this);
  // The wait carries the drain id, so the next hit cancels it just as it cancels a drain already
  // running.
  TimerTween(*this, kDrainWait, [self] {
    if (self) self->StartDrain();
  }).WithId(_drainId);
}

// Unwinds at a steady rate: a full bar takes 1.5 s per unit of maximum stamina, at most 10 s, and
// a partial bar its share. A maximum of 10 and a fill of 0.5 give 5 s and 540 degrees. Hit checked
// these three parts before arming the wait, so one missing here has gone since and the drain is
// simply dropped.
void CollectibleSpools::StartDrain() {
  if (!_staminaFillBar || !_spoolParent || !_collectableSpoolOuterRope) return;
  Image& bar = *_staminaFillBar;
  Transform& outer = *_collectableSpoolOuterRope;
  const float f = bar.fillAmount();
  const float d = f * std::min(kDrainSecondsPerStamina * _maxStamina, kLongestDrain);
  TweenEngine& tweens = Tweens();
  const Vec3 turn{0, f * kTurnPerBar, 0};
  tweens.TurnBy(*_spoolParent, turn, d, Axes::Local).WithId(_drainId);
  tweens.TurnBy(outer, turn, d, Axes::Local).WithId(_drainId);
  tweens.MoveLocalY(outer, _startYpos, d).WithId(_drainId);
  const TweenId drain = _drainId;
  tweens.FillTo(bar, 0, d).WithId(_drainId).OnDone([drain] { Tweens().StopTweens(drain); });
}

void CollectibleSpools::EvolveRopeAnimation(float increaseTime, float /*newStamina*/) {
  if (!Require(_staminaFillBar, *this, "_staminaFillBar") ||
      !Require(_spoolParent, *this, "_spoolParent") ||
      !Require(_collectableSpoolOuterRope, *this, "_collectableSpoolOuterRope"))
    return;
  const float t = increaseTime;
  _evolve = true;
  Image& bar = *_staminaFillBar;
  Transform& ring = *_spoolParent;
  Transform& outer = *_collectableSpoolOuterRope;
  const float f = bar.fillAmount();
  TweenEngine& tweens = Tweens();
  // Lands whatever still moves these three, so that older tweens do not compete with the new ones
  // for the same properties.
  tweens.FinishTweensOf(ring, Callbacks::Skip);
  tweens.FinishTweensOf(outer, Callbacks::Skip);
  tweens.FinishTweensOf(bar, Callbacks::Skip);

  // Only the rest of the bar's turn is left to make: from a fill of 0.9 that is -108 degrees.
  const Vec3 turn{0, (1 - f) * -kTurnPerBar, 0};
  tweens.TurnBy(ring, turn, t, Axes::Local).WithId(_fillId);
  tweens.TurnBy(outer, turn, t, Axes::Local).WithId(_fillId);
  tweens.MoveLocalY(outer, _ropeMaxY, t).WithEase(Ease::InOutSine).WithId(_fillId);

  const Ref<CollectibleSpools> self(this);
  tweens.ScaleTo(outer, kSqueezed, 2 * t).OnDone([self, t] {
    if (!self) return;
    TimerTween(*self, t, [self, t] {
      if (!self || !self->_collectableSpoolOuterRope) return;
      Transform& rope = *self->_collectableSpoolOuterRope;
      const Ref<Transform> ropeRef(&rope);
      TweenEngine& later = Tweens();
      later.TurnLocalTo(rope, {0, 0, 0}, t).OnDone([ropeRef] {
        if (ropeRef) ropeRef->localScale({1, 1, 1});
      });
      later.MoveLocalY(rope, self->_startYpos, t).OnDone([self, t] {
        if (!self) return;
        const EX_GameManager* gm = EX_GameManager::Instance();
        Renderer* renderer =
            self->RopeRenderer(self->_collectableSpoolOuterRope, "_collectableSpoolOuterRope");
        if (gm && renderer)
          Tweens().ColorTo(*renderer, At(gm->evolveColors, self->_level, *gm, "evolveColors"), t);
        // Outside the colour check, so hits are taken again even when there is no manager or
        // renderer to recolour with.
        self->_evolve = false;
      });
    });
  });

  tweens.FillTo(bar, 1, t).WithId(_fillId).OnDone([self, t] {
    if (!self || !self->_staminaFillBar || !self->_spoolParent) return;
    TweenEngine& later = Tweens();
    later.FillTo(*self->_staminaFillBar, 0, t);
    later.TurnLocalTo(*self->_spoolParent, {0, 0, 0}, t);
    const EX_GameManager* gm = EX_GameManager::Instance();
    // The last colour's index caps the level; without a manager the level stays as it is. The
    // level must change before the two calls that follow it, since both read it.
    const int top = gm ? static_cast<int>(gm->evolveColors.size()) - 1 : self->_level;
    self->_level = std::min(self->_level + 1, top);
    self->CalculateRopeDistance();
    self->SetColorAnimate(t);
  });
}

void CollectibleSpools::Interact() {
  Sounds().Play(kStackBreakSound);
  Feedback().CameraKick(0.45f);
  // Both go off at once, so the stack no longer meets the runner or shots while it waits and
  // sinks.
  if (_interactCollider) _interactCollider->enabled(false);
  if (_damageCollider) _damageCollider->enabled(false);
  Switch(_canvas, false, *this, "_canvas");

  if (Require(_spool, *this, "_spool") &&
      Require(_spoolControllerPrefab, *this, "_spoolControllerPrefab")) {
    const Vec3 at = _spool->transform().position();
    GameObject& given = Instantiate(*_spoolControllerPrefab, at, kIdentity);
    given.transform().position(at);
    given.transform().localScale(Vec3(kGivenSpoolScale));
    if (auto* spool = given.Get<SpoolController>()) {
      // The clone flag and the damage, which equals the stack's level, are set before Collect so
      // that it runs with them in place.
      spool->isClone = false;
      spool->damage(static_cast<float>(_level));
      spool->Collect();
    } else {
      ReportContentError(*this, "_spoolControllerPrefab",
                         "_spoolControllerPrefab makes no SpoolController");
    }
    // Hidden only after its position was read, as the new spool appears in its place.
    _spool->SetActive(false);
  }

  const Ref<CollectibleSpools> self(this);
  // The stack starts sinking 0.2 s after the touch and is down 0.5 s later.
  TimerTween(*this, kSinkWait, [self] {
    if (self) Tweens().MoveY(self->transform(), kSinkY, kSinkSeconds);
  });
}

}  // namespace sr
