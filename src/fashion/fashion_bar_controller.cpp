/*
 * Keeps the fashion level and the score toward the next one, and animates the row of lights.
 * LoadFashionScore sets both outright; IncreaseFashionScore adds to them and either updates the
 * display directly or, on a full row, hands over to a timed chain of AfterFill, DarkenAll and
 * LightLeftover. The numbers change at once and the chain lets the text, doors, gates and
 * character catch up, so its steps read whatever the fields hold by then.
 */
#include "fashion/fashion_bar_controller.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "track/gate_behaviour.h"
#include "track/level_end_fashion_door_controller.h"

namespace sr {

namespace {

constexpr float kColorSeconds = 0.2f;
constexpr float kStagger = 0.05f;
constexpr float kDarkenAfter = 0.2f;
constexpr float kPulse = 1.1f;
constexpr float kPulseSeconds = 0.1f;
constexpr int kLevelsPerOutfit = 5;

// Adds as unsigned because signed overflow is undefined in C++; 2147483647 plus 1 wraps to
// -2147483648.
int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

CharacterController* Rig() {
  EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm || !Require(gm->player, *gm, "player")) return nullptr;
  return gm->player->characterController();
}

}  // namespace

int FashionBarController::BarCount() const {
  return _fashionBar ? _fashionBar->childCount() : 0;
}

Image* FashionBarController::Light(int i) const {
  Transform* bar = _fashionBar ? _fashionBar->GetChild(i) : nullptr;
  Transform* light = bar ? bar->GetChild(1) : nullptr;
  Image* image = light ? light->gameObject().Get<Image>() : nullptr;
  if (!image)
    ReportContentError(*this, "_fashionBar",
                       "bar " + std::to_string(i) + " has no image on its second child");
  return image;
}

void FashionBarController::TintLight(int i, Color color, float delay, bool delayed) {
  Image* image = Light(i);
  if (!image) return;
  Tweens().FinishTweensOf(*image);
  if (!delayed) {
    Tweens().ColorTo(*image, color, kColorSeconds);
    return;
  }
  // Held by Ref, since the image may be destroyed during the delay.
  const Ref<Image> target(image);
  EX_TimeManager::After(delay, [target, color] {
    if (target) Tweens().ColorTo(*target, color, kColorSeconds);
  });
}

void FashionBarController::ShowLevel() {
  if (Require(_fashionLevelText, *this, "_fashionLevelText"))
    _fashionLevelText->text = FormatInt(_fashionLevel);
}

void FashionBarController::RefreshDependants() {
  EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm) return;
  for (const Ref<LevelEndFashionDoorController>& door : gm->levelEndfashionDoorList)
    if (door) door->SetLevelEndMaterial();
  for (const Ref<GateBehaviour>& gate : gm->fashionGateList)
    if (gate) gate->SetFashionGate();
}

void FashionBarController::LoadEvolve(int level) {
  if (CharacterController* rig = Rig()) rig->LoadEvolve(level);
}

void FashionBarController::Evolve(int level) {
  if (CharacterController* rig = Rig()) rig->Evolve(level);
}

void FashionBarController::LoadFashionScore(int level, int score) {
  _fashionLevel = level;
  _fashionScore = static_cast<float>(score);
  ShowLevel();
  Require(_fashionBar, *this, "_fashionBar");
  // A fraction lights its bar too: scores 2.5 and 3 both light bars 0 to 2.
  for (int i = 0; static_cast<float>(i) < _fashionScore && i < BarCount(); ++i)
    TintLight(i, kLit, 0, false);
  RefreshDependants();
  // Integer division: levels 10 to 14 load outfit 2.
  LoadEvolve(_fashionLevel / kLevelsPerOutfit);
}

void FashionBarController::IncreaseFashionScore(int fashionScore, int fashionlevel) {
  TweenEngine& tweens = Tweens();
  // Finishing a running pulse first lets the new one start from the resting scale.
  tweens.FinishTweensOf(transform());
  tweens.ScaleTo(transform(), kPulse, kPulseSeconds).Repeat(2, LoopMode::Yoyo);

  Require(_fashionBar, *this, "_fashionBar");
  const float old = _fashionScore;
  // Number of bars already lit, and so the index of the first dark one.
  const float s = std::ceil(old);
  _fashionLevel = WrappingAdd(_fashionLevel, fashionlevel);
  _fashionScore = old + static_cast<float>(fashionScore);

  const int n = BarCount();
  // With 10 bars, 8 plus 5 gives 13: 3 stay as score, the level rises by one, bars 8 and 9 light
  // at 0 and 0.05 s, and AfterFill follows at 0.1 s.
  if (_fashionScore >= static_cast<float>(n)) {
    // One level per call, whatever the sum; the rest counts toward the next row.
    _fashionScore -= static_cast<float>(n);
    _fashionLevel = WrappingAdd(_fashionLevel, 1);
    float d = 0;
    for (int i = static_cast<int>(s); i < BarCount(); ++i) {
      TintLight(i, kLit, d);
      d += kStagger;
    }
    const Ref<FashionBarController> self(this);
    EX_TimeManager::After(d, [self] {
      if (self) self->AfterFill();
    });
    return;
  }

  if (fashionlevel >= 1) {
    ShowLevel();
    RefreshDependants();
    // Here the rig gets the level itself, not its outfit index as after a full row.
    Evolve(_fashionLevel);
  }
  // Skipped when no further bar is reached. The loop needs no bar limit, as a score of n or more
  // has returned above.
  if (_fashionScore > s && _fashionScore > 0)
    for (int i = 0; static_cast<float>(i) < _fashionScore; ++i) TintLight(i, kLit, 0);
}

void FashionBarController::AfterFill() {
  ShowLevel();
  RefreshDependants();
  // Only multiples of five change the outfit here: level 10 gives 2, level 11 leaves it.
  if (_fashionLevel % kLevelsPerOutfit == 0) Evolve(_fashionLevel / kLevelsPerOutfit);
  const Ref<FashionBarController> self(this);
  EX_TimeManager::After(kDarkenAfter, [self] {
    if (self) self->DarkenAll();
  });
}

void FashionBarController::DarkenAll() {
  float d = 0;
  for (int i = 0; i < BarCount(); ++i) {
    TintLight(i, kDark, d);
    d += kStagger;
  }
  const Ref<FashionBarController> self(this);
  EX_TimeManager::After(d, [self] {
    if (self) self->LightLeftover();
  });
}

void FashionBarController::LightLeftover() {
  float d = 0;
  // Uses the score at this moment, so points added during the animation are shown as well.
  for (int i = 0; static_cast<float>(i) < _fashionScore && i < BarCount(); ++i) {
    TintLight(i, kLit, d);
    d += kStagger;
  }
}

}  // namespace sr
