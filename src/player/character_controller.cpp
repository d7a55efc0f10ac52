/*
 * Turns game events into animation, IK and carousel state for the player, and fires from the
 * carousel's slots. Fire shoots with the slot chosen beforehand, then advances to the next one,
 * shows it on the rope panel and schedules the carousel's turn, so _spoolIndex, _spoolParent and
 * the visible rotation have to move together. An outfit change runs in steps: Evolve stores the
 * level and triggers the animation, ChangeDress applies it, and EndEvolve clears the flag. Those
 * last two and Fire can be called by name through the operation table.
 */
#include "player/character_controller.h"

#include "fashion/spool_controller.h"
#include "framework/event_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/object_pool.h"
#include "platform/anim/animator.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/services/feedback_service.h"
#include "platform/services/sound_service.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/bullet_behaviour.h"
#include "player/ik_controller.h"
#include "player/player_stat_manager.h"

namespace sr {

namespace {

constexpr float kTurnDegrees = 72;  // one fifth of a circle per shot, whatever the slot count
// Shares of 1 / BulletRate() seconds: a quarter of waiting and half of turning leave a quarter
// over before that time is up.
constexpr float kTurnDelayShare = 0.25f;
constexpr float kTurnShare = 0.5f;
constexpr float kStartSeconds = 0.2f;
constexpr float kPhaseRunSpeed = 1;
constexpr float kRunSpeed = 1.5f;
constexpr int kSkinSlot = 0;
constexpr int kShoeSlot = 5;

// Null both for a missing child and for a child without a SpoolController; callers handle the two
// alike.
SpoolController* SpoolAt(const Transform& slot, int index) {
  const Transform* child = slot.GetChild(index);
  return child ? child->gameObject().Get<SpoolController>() : nullptr;
}

}  // namespace

void CharacterController::OnCreated() {
  _ikController = gameObject().Get<IKController>();
  _animator = gameObject().Get<Animator>();
  if (IKController* ik = _ikController.get()) ik->ikActive = false;
  // The instance id keeps finishing or stopping this character's turn from touching another's.
  _rotateId = TweenId("spoolrotate" + std::to_string(instanceId()));
}

// Every Add here has its Remove in OnDisabled; a new event needs both, or a disabled character
// would still be called.
void CharacterController::OnEnabled() {
  EventManager::OnGameStart.Add<&CharacterController::OnGameStart>(this);
  EventManager::OnPlayerEnterPhase.Add<&CharacterController::OnPlayerEnterPhase>(this);
  EventManager::OnPlayerExitPhase.Add<&CharacterController::OnPlayerExitPhase>(this);
  EventManager::OnplayerHitFinWall.Add<&CharacterController::OnplayerHitFinWall>(this);
  EventManager::OnFireRateChage.Add<&CharacterController::OnFireRateChage>(this);
}

void CharacterController::OnDisabled() {
  EventManager::OnGameStart.Remove<&CharacterController::OnGameStart>(this);
  EventManager::OnPlayerEnterPhase.Remove<&CharacterController::OnPlayerEnterPhase>(this);
  EventManager::OnPlayerExitPhase.Remove<&CharacterController::OnPlayerExitPhase>(this);
  EventManager::OnplayerHitFinWall.Remove<&CharacterController::OnplayerHitFinWall>(this);
  EventManager::OnFireRateChage.Remove<&CharacterController::OnFireRateChage>(this);
}

void CharacterController::OnDestroyed() {
  // The pending turn captures this behaviour; the time manager may outlive it.
  Tweens().StopTweens(_rotateId);
}

void CharacterController::OnFirstFrame() {
  if (Require(_spools, *this, "_spools")) _spoolParent = _spools->GetChild(0);
}

void CharacterController::OnGameStart() {
  if (Require(_ropeUiCanvas, *this, "_ropeUiCanvas")) _ropeUiCanvas->SetActive(true);
  if (IKController* ik = _ikController.get()) ik->ikActive = true;
  Tweens().TurnLocalTo(transform(), {0, 0, 0}, kStartSeconds);
  Tweens().MoveLocal(transform(), {0, -1, 0}, kStartSeconds);
  if (Animator* anim = _animator.get()) {
    anim->SetBool(RUNNING, true);
    const PlayerStatManager* stats = PlayerStatManager::Instance();
    // A missing stat manager falls back to a rate of 1 here, while OnFireRateChage then leaves the
    // rate alone.
    anim->SetFloat(FIRE_RATE, stats ? stats->BulletRate() : 1);
    anim->SetBool(FIRE, true);
  }
}

// The pending turn is finished, not stopped: Fire has already moved on to the next slot, and a
// dropped turn would leave the carousel 72 degrees behind.
void CharacterController::OnPlayerEnterPhase() {
  // A turn still waiting starts now.
  Tweens().FinishTweens(_rotateId);
  if (IKController* ik = _ikController.get()) ik->ikActive = false;
  if (Animator* anim = _animator.get()) {
    anim->SetBool(FIRE, false);
    anim->SetFloat(RUN_SPEED, kPhaseRunSpeed);
  }
}

void CharacterController::OnPlayerExitPhase() {
  if (IKController* ik = _ikController.get()) ik->ikActive = true;
  if (Animator* anim = _animator.get()) {
    anim->SetBool(FIRE, true);
    anim->SetFloat(RUN_SPEED, kRunSpeed);
  }
}

void CharacterController::OnplayerHitFinWall() {
  if (IKController* ik = _ikController.get()) ik->ikActive = false;
  if (Animator* anim = _animator.get()) {
    anim->SetBool(RUNNING, false);
    anim->SetBool(FIRE, false);
  }
}

void CharacterController::OnFireRateChage() {
  const PlayerStatManager* stats = PlayerStatManager::Instance();
  if (Animator* anim = _animator.get(); anim && stats)
    anim->SetFloat(FIRE_RATE, stats->BulletRate());
}

void CharacterController::Fire() {
  Sounds().Play(SoundEffect::Shot);
  if (!Require(_spools, *this, "_spools")) return;
  Transform* slot = _spoolParent.get();
  if (!slot) {
    ReportContentError(*this, "_spools", "the carousel has no slot to fire from");
    return;
  }
  IKController* ik = _ikController.get();
  Transform* muzzle = ik ? ik->hands[0].get() : nullptr;
  ObjectPool* pool = ObjectPool::Instance();
  // Both shots of a two-spool slot leave from the same point; spools past the second never fire.
  const int shots = slot->childCount() >= 2 ? 2 : 1;
  if (shots == 2 && _twoRope) _twoRope->SetActive(true);
  // A missing muzzle, pool or shot only costs the bullet: the carousel below still moves on.
  if (!muzzle) {
    ReportContentError(*this, "_ikController", "no right-hand target (hands[0]) to fire from");
  } else if (pool) {
    const Vec3 from = muzzle->position();
    for (int i = 0; i < shots; ++i) {
      GameObject* shot = pool->GetPooledObject(_bulletPrefab, from, kIdentity, nullptr);
      BulletBehaviour* bullet = shot ? shot->Get<BulletBehaviour>() : nullptr;
      if (!bullet) {
        ReportContentError(*this, "_bulletPrefab",
                           "the shot template is not pooled, has no BulletBehaviour or no "
                           "instance left");
        break;
      }
      const SpoolController* spool = SpoolAt(*slot, i);
      if (!spool)
        ReportContentError(*this, "_spools", "a slot holds a child without a SpoolController");
      // Set on every shot, since a pooled bullet keeps the damage of its last flight; a missing
      // spool gives 0.
      bullet->damage(spool ? spool->damage() : 0);
      // Comes after damage(), which recolours with right off; this call adds the right-hand mark.
      if (i == 1) bullet->SetColor(true);
    }
  }

  // With 5 slots the index runs from 0 to 4 and then wraps to 0, just as five turns of 72 degrees
  // complete the circle.
  ++_spoolIndex;
  if (_spoolIndex >= _spools->childCount()) _spoolIndex = 0;
  _spoolParent = _spools->GetChild(_spoolIndex);
  FillRopePanel();
  TurnCarousel();
}

// Shows the slot the next shot will use, because Fire advances _spoolParent first.
void CharacterController::FillRopePanel() {
  const Transform* slot = _spoolParent.get();
  if (!slot) return;
  auto show = [&](int index, const Ref<Text>& text, const Ref<Image>& image) {
    const SpoolController* spool = SpoolAt(*slot, index);
    if (!spool) {
      ReportContentError(*this, "_spools", "a slot holds a child without a SpoolController");
      return;
    }
    if (Text* t = text.get()) t->text = FormatGeneral(spool->damage());
    if (Image* i = image.get()) i->color = spool->GetColor();
  };
  const bool two = slot->childCount() >= 2;
  if (GameObject* half = _twoRope.get()) half->SetActive(two);
  show(0, _firstRopeText, _firstRopeUi);
  if (two) show(1, _secondRopeText, _secondRopeUi);
}

void CharacterController::TurnCarousel() {
  const PlayerStatManager* stats = PlayerStatManager::Instance();
  if (!stats) return;
  // A duration in seconds, not a rate: a BulletRate() of 4 gives 0.25, so the turn starts after
  // 0.0625 and lasts 0.125.
  const float bulletRate = 1 / stats->BulletRate();
  TweenEngine& tweens = Tweens();
  // A turn still waiting starts, and any turn still running jumps to its end.
  tweens.FinishTweens(_rotateId);
  // Must follow the line above: finishing the waiting call starts its TurnBy, which this line then
  // jumps to its end. The other way round, that turn would still be running when the next one is
  // scheduled.
  tweens.FinishTweensOf(*_spools);
  EX_TimeManager::After(
      kTurnDelayShare * bulletRate,
      [this, bulletRate] {
        // Looked up again when the delay ends, as the carousel may be gone by then.
        if (Transform* carousel = _spools.get())
          Tweens().TurnBy(*carousel, {0, kTurnDegrees, 0}, kTurnShare * bulletRate, Axes::Local);
      },
      _rotateId);
}

void CharacterController::SetSpoolsDamage() {
  if (!Require(_spools, *this, "_spools")) return;
  const PlayerStatManager* stats = PlayerStatManager::Instance();
  if (!stats) return;
  const float damage = stats->RopeDamage();
  for (const Transform* slot : _spools->children()) {
    // Only the first spool of a slot takes the rope damage; a second one keeps its own.
    if (SpoolController* spool = SpoolAt(*slot, 0))
      spool->damage(damage);
    else
      ReportContentError(*this, "_spools", "a slot has no spool");
  }
}

// Returns the level really used, which ChangeDress stores. With 4 outfits a level of 6 becomes 3,
// and hair and shoes then use the same 3.
int CharacterController::ApplyLevel(int level) {
  if (!Require(_outfits, *this, "_outfits")) return level;
  Transform& outfits = *_outfits;
  if (level >= outfits.childCount()) level = outfits.childCount() - 1;
  for (Transform* child : outfits.children()) child->gameObject().SetActive(false);
  if (Require(_hairs, *this, "_hairs"))
    for (Transform* child : _hairs->children()) child->gameObject().SetActive(false);

  if (Transform* outfit = outfits.GetChild(level))
    outfit->gameObject().SetActive(true);
  else
    ReportContentError(*this, "_outfits", "no outfit for level " + std::to_string(level));
  if (Transform* hairs = _hairs.get()) {
    if (Transform* hair = hairs->GetChild(level))
      hair->gameObject().SetActive(true);
    else
      ReportContentError(*this, "_hairs", "no hair for level " + std::to_string(level));
  }

  Renderer* body = outfits.gameObject().Get<Renderer>();
  // The outfit and hair are already switched at this point; a missing renderer only skips skin and
  // shoes.
  if (!body) {
    ReportContentError(*this, "_outfits",
                       "the outfits object has no renderer for the body materials");
    return level;
  }
  auto& materials = body->materials;
  if (Material* skin = AtOrNull(materials, kSkinSlot, *this, "_outfits materials"))
    *skin = (level == 0 || level == 2) ? _transparentSkin : _normalSkin;
  if (Material* shoes = AtOrNull(materials, kShoeSlot, *this, "_outfits materials"))
    *shoes = At(_shoeMaterials, level, *this, "_shoeMaterials");
  return level;
}

// Dresses at once, with no sound or animation, and leaves _level unchanged.
void CharacterController::LoadEvolve(int level) {
  (void)ApplyLevel(level);
}

void CharacterController::Evolve(int level) {
  Sounds().Play(SoundEffect::Evolve);
  Feedback().CameraKick(0.3f);
  _evolve = true;
  // The outfit stays as it is until ChangeDress reads this level.
  _level = level;
  if (Animator* anim = _animator.get()) anim->SetTrigger(EVOLVE);
}

void CharacterController::ChangeDress() {
  // Writes the clamped level back, so a request past the last outfit does not stay in _level.
  _level = ApplyLevel(_level);
}

void CharacterController::EndEvolve() {
  _evolve = false;
}

// Callers match these names as text, so a method may be renamed freely but changing a string
// breaks the calls that use it.
const OperationTable<CharacterController> kCharacterControllerOperations{
    {"Fire", &CharacterController::Fire},
    {"ChangeDress", &CharacterController::ChangeDress},
    {"EndEvolve", &CharacterController::EndEvolve}};

bool CharacterController::CallOperation(std::string_view name, const OpArg& arg) {
  return kCharacterControllerOperations.Call(*this, name, arg);
}

}  // namespace sr
