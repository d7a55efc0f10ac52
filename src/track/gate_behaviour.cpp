/*
 * Runs a stat gate that shots change and the runner takes. SetGate shows it as locked, as a
 * fashion gate or as open, and UnlockGate turns either closed kind into an open one. The GateValue
 * and LockedGateValue setters store a number and refresh its display, and a lock set to 0 opens
 * the gate by itself. Interact hands an open gate's value to PlayerStatManager, then closes this
 * gate and its neighbours.
 */
#include "track/gate_behaviour.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "fashion/fashion_bar_controller.h"
#include "framework/dp_manager.h"
#include "framework/event_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/services/feedback_service.h"
#include "platform/services/sound_service.h"
#include "platform/storage/settings_store.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "player/player_stat_manager.h"
#include "track/obstacle_movement.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

constexpr float kLimitedValueFontSize = 0.75f;
constexpr float kPunchScale = 0.075f;
constexpr float kPunchSeconds = 0.075f;
constexpr float kSinkY = -5;
constexpr float kSinkSeconds = 0.35f;
// The largest 32-bit int as a float rounds up to 2^31.
constexpr float kMaxLock = 2147483648.0f;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

// Zero counts with the positives.
long long SignIndex(float v) {
  return v < 0 ? 0 : 1;
}

void Switch(const Ref<GameObject>& object, bool on, const Behaviour& owner, const char* field) {
  if (Require(object, owner, field)) object->SetActive(on);
}

}  // namespace

void GateBehaviour::OnFirstFrame() {
  SetGate();
}

// A unit brings a plus sign with it: 10 with "%" reads "+10%", while 0 reads "0%" and a value
// without a unit gets no plus. The value has to be stored before SetGateMaterial, which picks the
// look from its sign.
void GateBehaviour::GateValue(float v) {
  if (Require(GateValueText, *this, "GateValueText")) {
    std::string text = isLimitedGate ? FormatGeneral(v) : FormatInt(SaturatingToInt(v));
    if (!GateValueUnit.empty()) text = (v > 0 ? "+" : "") + text + GateValueUnit;
    GateValueText->text = std::move(text);
  }
  _gateValue = v;
  SetGateMaterial();
}

// The bar is redrawn before the zero test, so it already reads empty when the gate opens. Hit
// clamps the lock, so a lock that is shot through arrives here as exactly 0.
void GateBehaviour::LockedGateValue(float v) {
  _lockedGateValue = v;
  SetLockedSlider();
  if (v == 0) UnlockGate();
}

// The lock is tested first, so a gate that is both locked and a fashion gate is set up as locked
// and does not join fashionGateList. Meant to run once, because the multiplier is applied to the
// stored lock itself.
void GateBehaviour::SetGate() {
  Switch(GateHolder, false, *this, "GateHolder");
  Switch(Gate, true, *this, "Gate");

  if (isLockedGate) {
    const DPManager* dp = DPManager::Instance();
    const float m = stored::kLockedGateMultiplier.ReadFloat(dp ? dp->LockedGateMultiplier : 1);
    // The maximum is still 0 here, so the bar reads full.
    LockedGateValue(_lockedGateValue * m);
    // Taken after scaling, so the bar measures against the scaled lock: 20 with a multiplier of
    // 1.5 gives 30, and 15 damage then leaves the bar at 0.5.
    _lockedGateMaxValue = _lockedGateValue;
    SetGateMaterial();
    Switch(LockedGateCanvas, true, *this, "LockedGateCanvas");
    return;
  }

  if (isFasionGate) {
    if (EX_GameManager* gm = EX_GameManager::Instance()) gm->fashionGateList.emplace_back(this);
    Switch(fashionGateCanvas, true, *this, "fashionGateCanvas");
    SetGateMaterial();
    if (Require(fashionGateText, *this, "fashionGateText"))
      fashionGateText->text = FormatGeneral(_fashionGateValue);
    return;
  }

  GateValue(_gateValue);
  Switch(GateCanvas, true, *this, "GateCanvas");
  if (isLimitedGate) {
    ShowLimit();
    if (LimitText) LimitText->color = kWhite;
  }
  SetGateCanvas();
}

// Used by SetGate for gates that start open and by UnlockGate for those opened later.
void GateBehaviour::ShowLimit() {
  Switch(LimitHolder, true, *this, "LimitHolder");
  if (Require(LimitText, *this, "LimitText")) {
    LimitText->gameObject().SetActive(true);
    LimitText->text = (LimitValue > 0 ? "+" : "") + FormatGeneral(LimitValue);
  }
  if (Require(GateValueText, *this, "GateValueText"))
    GateValueText->maxFontSize = kLimitedValueFontSize;
}

void GateBehaviour::SetGateCanvas() {
  if (Require(GateTitleText, *this, "GateTitleText"))
    GateTitleText->text = ids::GateKindOf(_gateType).title;
}

Renderer* GateBehaviour::RendererOf(const Ref<GameObject>& object, const char* field) const {
  if (!Require(object, *this, field)) return nullptr;
  Renderer* renderer = object->Get<Renderer>();
  if (!renderer) ReportContentError(*this, field, std::string(field) + " has no Renderer");
  return renderer;
}

// While either closed flag is set the locked materials win and the background keeps its colour.
// Once open, gate and limit each go by their own sign: a value of -5 with a limit of 1 takes gate
// material 0 and limit material 1.
void GateBehaviour::SetGateMaterial() {
  const bool closed = isLockedGate || isFasionGate;
  if (Renderer* gate = RendererOf(GateObject, "GateObject"))
    gate->material() = closed ? LockedGateMaterial
                              : At(GateMaterials, SignIndex(_gateValue), *this, "GateMaterials");
  if (isLimitedGate) {
    if (Renderer* limit = RendererOf(LimitedObject, "LimitedObject"))
      limit->material() =
          closed ? LockedLimitedGateMaterial
                 : At(LimitedMaterials, SignIndex(LimitValue), *this, "LimitedMaterials");
    if (Require(LimitText, *this, "LimitText")) LimitText->color = kWhite;
  }
  if (!closed && Require(GateBG, *this, "GateBG"))
    GateBG->color = At(GateColors, SignIndex(_gateValue), *this, "GateColors");
}

void GateBehaviour::SetLockedSlider() {
  if (!Require(LockedGateSlider, *this, "LockedGateSlider")) return;
  // Before set-up the maximum is 0: a positive lock then reads as a full bar (the fill clamps),
  // without dividing by zero.
  const float fill = _lockedGateMaxValue != 0 ? _lockedGateValue / _lockedGateMaxValue
                                              : (_lockedGateValue > 0 ? 1.0f : 0.0f);
  LockedGateSlider->fillAmount(fill);
}

// Both flags must be cleared before GateValue runs, because it ends in SetGateMaterial, which
// would otherwise still choose the locked look.
void GateBehaviour::UnlockGate() {
  if (isFasionGate) {
    Switch(fashionGateCanvas, false, *this, "fashionGateCanvas");
    isFasionGate = false;
  }
  isLockedGate = false;
  GateValue(_gateValue);
  // A fashion gate carries no lock display.
  if (LockedGateCanvas) LockedGateCanvas->SetActive(false);
  Switch(GateCanvas, true, *this, "GateCanvas");
  SetGateMaterial();
  SetGateCanvas();
  if (isLimitedGate) ShowLimit();
}

int GateBehaviour::FashionLevel() const {
  // Without a fashion bar the player has no fashion level yet.
  const EX_GameManager* gm = EX_GameManager::Instance();
  return gm && gm->fashionBarController ? gm->fashionBarController->fashionLevel() : 0;
}

void GateBehaviour::SetFashionGate() {
  if (!isFasionGate || !Require(fashionScores, *this, "fashionScores")) return;
  // The same test as in Hit, so green marks a gate that the next shot opens: a requirement of 3 is
  // green at fashion level 3 and red at 2.
  const Color color = _fashionGateValue <= static_cast<float>(FashionLevel()) ? kGreen : kRed;
  for (Transform* marker : fashionScores->children()) {
    // The coloured image sits on the second child; a marker without one is reported and the rest
    // are still coloured.
    Transform* part = marker->GetChild(1);
    Image* image = part ? part->gameObject().Get<Image>() : nullptr;
    if (!image) {
      ReportContentError(*this, "fashionScores",
                         "a marker under fashionScores has no image on its second child");
      continue;
    }
    image->color = color;
  }
}

void GateBehaviour::Hit(float damage) {
  if (ObstacleMovement* movement = gameObject().Get<ObstacleMovement>();
      movement && movement->hasHitMovement && !movement->isHit)
    movement->isHit = true;
  // Comes before the value is changed, so the shot that opens a fashion gate also counts toward
  // its value.
  if (isFasionGate && _fashionGateValue <= static_cast<float>(FashionLevel())) UnlockGate();

  // Damage beyond the lock is lost: 5 on a lock of 3 opens the gate and leaves the value as it
  // was. On an open limited gate a shot adds LimitValue, however large the damage.
  if (isLockedGate)
    LockedGateValue(std::clamp(_lockedGateValue - damage, 0.0f, kMaxLock));
  else
    GateValue(_gateValue + (isLimitedGate ? LimitValue : damage));
  Feedback().NumberPop(transform().position() + Vec3(0, 2.6f, -0.4f), isLockedGate    ? -damage
                                                                      : isLimitedGate ? LimitValue
                                                                                      : damage);

  // Each punch first lands the last one, so rapid hits never let the scale drift.
  TweenEngine& tweens = Tweens();
  tweens.FinishTweensOf(transform(), Callbacks::Skip);
  // Two yoyo loops grow the scale by 0.075 and bring it back, 0.15 s in all.
  tweens.ScaleTo(transform(), Vec3(kPunchScale), kPunchSeconds)
      .ByOffset()
      .Repeat(2, LoopMode::Yoyo);
}

// What the runner sees and hears on taking the gate: its stat and value rise over the character,
// which flashes, with a sound for the stat, or a low one for a loss or nothing gained.
void GateBehaviour::AnnouncePass() const {
  const EX_GameManager* gm = EX_GameManager::Instance();
  const Transform* runner = gm && gm->player ? &gm->player->transform() : nullptr;
  const bool locked = isLockedGate;
  // A value of exactly 0 counts as a loss here, although SignIndex gives it the positive look.
  const bool good = !locked && _gateValue > 0;
  const ids::GateKind& kind = ids::GateKindOf(_gateType);
  // Played before the runner check, so the sound is heard even when there is no one to show the
  // callout over.
  Sounds().Play(good ? kind.sound : SoundEffect::GateBad);
  if (!runner) return;
  const char* icon = kind.icon;
  std::string line;
  if (locked) {
    icon = icons::kLock;
    line = "NO BONUS";
  } else {
    const std::string shown = GateValueText ? GateValueText->text : FormatGeneral(_gateValue);
    // The gate's own text, signed once: "+10% FIRE RATE", "-5 RANGE".
    const bool signedText = !shown.empty() && (shown[0] == '+' || shown[0] == '-');
    line = (_gateValue > 0 && !signedText ? "+" : "") + shown + " " + kind.title;
  }
  Feedback().Callout(*runner, icon, line, good);
  Feedback().Flash(*runner, good ? 0.8f : 0.5f);
}

// A locked gate gives nothing but still closes, and so do its neighbours.
void GateBehaviour::Interact() {
  AnnouncePass();
  if (!isLockedGate) {
    if (PlayerStatManager* stats = PlayerStatManager::Instance())
      stats->SetGateValue(ids::GateKindOf(_gateType).stat, _gateValue);
    // The character's firing follows the new rate from its next shot on.
    if (ids::GateKindOf(_gateType).stat == std::string_view(ids::kFireRate) &&
        !EventManager::OnFireRateChage.empty())
      EventManager::OnFireRateChage.Raise();
  }
  CloseGate();
  // Neighbours are closed directly and not through Interact, so their values are not handed out.
  for (const Ref<GateBehaviour>& neighbour : NeighbourGates)
    if (Require(neighbour, *this, "NeighbourGates")) neighbour->CloseGate();
}

// The sink takes 0.35 s, but the collider goes off at once, so a gate on its way down can no
// longer be taken.
void GateBehaviour::CloseGate() {
  Tweens().MoveY(transform(), kSinkY, kSinkSeconds);
  if (Collider* collider = gameObject().Get<Collider>()) collider->enabled(false);
}

}  // namespace sr
