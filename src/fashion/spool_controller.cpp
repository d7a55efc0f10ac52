/*
 * Carries a collected spool to a parking slot, and shows its damage as a number and a rope colour.
 * Collect finds the nearest belt, keeps that station's trigger line in _trigger and throws the
 * spool; when the throw lands, its callback sets _move and OnFrame starts the ride along z.
 * OnFrame also watches the line, and at the crossing sets _collected and sends the spool to the
 * first empty slot. Setting the damage is a separate path that rewrites the label and recolours
 * the rope through SetColor.
 */
#include "fashion/spool_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "framework/ex_game_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

constexpr float kPulse = 1.1f;
constexpr float kPulseSeconds = 0.1f;
constexpr float kColorSeconds = 0.2f;
constexpr float kThrowSeconds = 0.5f;
constexpr float kThrowPower = 3;
constexpr float kThrowAhead = 4;
constexpr float kConveyorHeight = 1.3f;
constexpr float kHopSeconds = 0.2f;
constexpr float kParkSeconds = 0.5f;
constexpr float kParkSettleSeconds = 0.2f;
constexpr float kParkedY = 0.5f;
constexpr Vec3 kSpin{0, 0, 360};

// Evolve level from the count of thresholds a damage reaches: one less than the count; past the
// end of the colours it drops to two below the colour count.
long long EvolveLevel(long long count, std::size_t colorCount) {
  // With 5 colours, a count of 3 gives level 2 and a count of 5 gives level 4, while a count of 6
  // is past the end and gives 3.
  if (count - 1 >= static_cast<long long>(colorCount))
    return static_cast<long long>(colorCount) - 2;
  return count == 0 ? 0 : count - 1;
}

// The nearest integer grouped by thousands when the value is whole within a relative tolerance
// of 1e-6, else fixed with one decimal. Ties go to the even neighbour, so 1000000.5 counts as the
// whole 1000000.
std::string DamageText(float value) {
  const float r = std::nearbyint(value);
  // The tolerance grows with the value: 12.5 rounds to 12, and a gap of 0.5 is far above
  // 0.0000125, so it prints with its decimal. The denormal term keeps the tolerance above zero for
  // a value of 0, which the strict comparison below needs.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(value), std::fabs(r)),
                                   8 * std::numeric_limits<float>::denorm_min());
  if (std::fabs(r - value) < tolerance) return FormatGrouped(r, 0);
  return FormatFixed(value, 1);
}

}  // namespace

void SpoolController::OnCreated() {
  if (!_damageText) _damageText = gameObject().GetInChildren<Text>(true);
}

void SpoolController::damage(float value) {
  _damage = value;
  if (Require(_damageText, *this, "_damageText")) _damageText->text = DamageText(value);
  SetColor();
}

void SpoolController::SetColor() {
  TweenEngine& tweens = Tweens();
  // Finishing the old pulse first brings the scale back to rest; a new pulse started from a
  // half-grown scale would make the spool larger each time.
  tweens.FinishTweensOf(transform());
  tweens.ScaleTo(transform(), transform().localScale() * kPulse, kPulseSeconds)
      .Repeat(2, LoopMode::Yoyo);

  const EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm) return;
  const long long level =
      EvolveLevel(gm->EvolveThresholdsReached(_damage), gm->evolveColors.size());
  // Stored before the renderer check, so the level follows the damage even when the rope is
  // missing.
  _evolveLevel = static_cast<int>(level);
  if (!Require(_ropeRenderer, *this, "_ropeRenderer")) return;
  tweens.FinishTweensOf(*_ropeRenderer);
  tweens.ColorTo(*_ropeRenderer, 0, At(gm->evolveColors, level, *gm, "evolveColors"),
                 kColorSeconds);
}

Color SpoolController::GetColor() const {
  const Renderer* renderer = _ropeRenderer.get();
  if (!renderer || renderer->materials.empty()) return {};
  return renderer->materials.front().color;
}

Transform* SpoolController::FindNearestConveyor() {
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  const Vec3 at = transform().position();
  RecycledVector<Station*> stations;
  CurrentScene().FindAll(stations);
  for (Station* station : stations) {
    Transform* conveyor = station->spoolConveyor();
    if (!conveyor) continue;
    const float d = glm::distance(at, conveyor->position());
    if (d < bestDistance) {
      bestDistance = d;
      best = conveyor;
      // Changes together with best, so after the loop the line and the returned conveyor belong to
      // the same station.
      _trigger = station->ropeAreaTrigger();
    }
  }
  return best;
}

void SpoolController::Collect() {
  const float z0 = transform().position().z;
  Transform* conveyor = FindNearestConveyor();
  if (!conveyor) return;
  const float x = conveyor->position().x;
  TweenEngine& tweens = Tweens();
  tweens.TurnBy(transform(), kSpin, kThrowSeconds, Axes::Local).WithEase(Ease::InQuad);
  const Ref<SpoolController> self(this);
  // With the belt at x 3, a spool thrown from z 10 lands at (3, 1.3, 14) after 0.5 s, the same
  // time its turn takes.
  tweens.JumpTo(transform(), {x, kConveyorHeight, z0 + kThrowAhead}, kThrowPower, 1, kThrowSeconds)
      .WithEase(Ease::InQuad)
      .OnDone([self] {
        if (!self) return;
        Transform& t = self->transform();
        Tweens().JumpTo(t, t.position(), 1, 1, kHopSeconds);
        self->_move = true;
      });
}

void SpoolController::OnFrame() {
  if (_collected) return;
  Transform& t = transform();
  if (_move) t.position(t.position() + Vec3(0, 0, _speed * GameTime().deltaTime));
  const Transform* line = _trigger.get();
  // The arrival does not wait for the ride: a spool thrown from past the line parks at once.
  if (!line || t.position().z < line->position().z) return;
  // Set before the area is looked up, so a content error is reported once and not on every later
  // frame.
  _collected = true;
  const Station* station = line->gameObject().GetInParent<Station>();
  Transform* area = station ? station->ropeArea() : nullptr;
  if (!area) {
    ReportContentError(*this, "_trigger", "the rope-area trigger has no station with a rope area");
    return;
  }
  for (Transform* slot : area->children()) {
    // A child marks a slot as taken. SetParent below takes the slot in the same step, so the next
    // spool to arrive goes to another one.
    if (slot->childCount() != 0) continue;
    t.SetParent(slot, true);
    TweenEngine& tweens = Tweens();
    tweens.TurnBy(t, kSpin, kParkSeconds, Axes::Local).WithEase(Ease::InQuad);
    const Ref<SpoolController> self(this);
    // The target is in the slot's local space: the spool comes down at y 2, then the callback
    // lowers it to 0.5, about 0.7 s after the crossing in all.
    tweens.JumpLocalTo(t, {0, 2, 0}, 2, 1, kParkSeconds).WithEase(Ease::InQuad).OnDone([self] {
      if (self) Tweens().MoveLocalY(self->transform(), kParkedY, kParkSettleSeconds);
    });
    return;
  }
}

}  // namespace sr
