/*
 * Runs a stand's fill cycle, with _evolving, _death and _maxed deciding what still reacts. Load
 * must come before the first Hit, because the dress index, dress count and stencil scale are set
 * there. Hits add fill at once and attached rope pieces add more in OnFrame; either can start
 * Evolve, which sets _evolving and reaches CollectDress through a tween or timer. CollectDress
 * hands over the dress and resets the fill, and its completion step clears _evolving and feeds the
 * surplus back through Hit. The delayed callbacks hold a Ref and test it, so one that outlives its
 * object does nothing.
 */
#include "fashion/dress_collectable.h"

#include <algorithm>
#include <string>

#include "economy_ui/ex_incremental_manager.h"
#include "fashion/dress_controller.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/chain_physics.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_renderer.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

// Share of the remaining gap closed per second: a 0.02 s frame moves the bar and the stencil a
// tenth of the way to their targets.
constexpr float kFollowRate = 5;
constexpr float kTopUpSeconds = 0.1f;
constexpr float kResetSeconds = 0.5f;
constexpr float kRopeInSeconds = 1;
constexpr float kRopeOutSeconds = 0.5f;
constexpr float kSinkY = -4;
constexpr float kSinkSeconds = 0.5f;
constexpr int kEvolutionLevelsPerDress = 10;

Transform* Child(Transform* parent, int index) {
  return parent ? parent->GetChild(index) : nullptr;
}

}  // namespace

void DressCollectable::OnCreated() {
  _collider = gameObject().Get<Collider>();
}

void DressCollectable::OnFirstFrame() {
  if (EX_GameManager* gm = EX_GameManager::Instance()) gm->dressCollectableList.emplace_back(this);
}

void DressCollectable::level(int value) {
  _level = value;
  const EX_GameManager* gm = EX_GameManager::Instance();
  // The level is already stored here, so one beyond the score table still counts for the cycle
  // while the label keeps its earlier text.
  if (!gm || value < 0 || value >= static_cast<int>(gm->dressFashionScores.size())) return;
  if (Require(_fashionScoreText, *this, "_fashionScoreText"))
    _fashionScoreText->text =
        "+" + FormatInt(gm->dressFashionScores[static_cast<std::size_t>(value)]);
}

void DressCollectable::Load() {
  int evolution = 0;
  if (EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance())
    if (const auto* inc = upgrades->FindIncremental(ids::kEvolution)) evolution = inc->level;
  // Integer division drops the remainder: Evolution level 27 starts at dress level 2. Without an
  // upgrade manager or an Evolution entry the start is level 0.
  level(evolution / kEvolutionLevelsPerDress);
  _startLevel = _level;
  _maxFillAmount = At(_dressFillAmounts, _level, *this, "_dressFillAmounts");
  _dressChildCount = _dresses ? _dresses->childCount() : 0;
  Require(_dresses, *this, "_dresses");
  if (Require(_fillbar, *this, "_fillbar")) _fillbar->fillAmount(0);
  if (Require(_stencil, *this, "_stencil"))
    _stencilStartYPos = _stencil->transform().localPosition().y;
  // Height lost per unit of fill. With a start of 1.5, an end of -0.5 and 10 fill needed this is
  // 0.2, so 5 fill lowers the stencil by 1. The needed fill must not be zero.
  _stencilDecreaseTreshold = (_stencilStartYPos - _stencilMaxYPos) / _maxFillAmount;
  _distance = _stencilStartYPos - _stencilMaxYPos;
}

void DressCollectable::SetColor(float damage) {
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm) return;
  long long count = gm->EvolveThresholdsReached(damage);
  const auto colors = static_cast<long long>(gm->evolveColors.size());
  if (count - 1 >= colors) count = colors - 2;
  // Reaching three thresholds picks entry 2 when the table has one; reaching none shares entry 0
  // with reaching one.
  _color = At(gm->evolveColors, count >= 1 ? count - 1 : 0, *gm, "evolveColors");
}

void DressCollectable::Hit(float damage) {
  if (_evolving || _maxed) return;
  // Has to precede ActivateRope below, which tints the new piece with _color.
  SetColor(damage);
  _fillAmount += damage;
  if (!_firstHit) {
    _firstHit = true;
    if (Require(_stencil, *this, "_stencil")) _stencil->SetActive(true);
    if (Transform* dress = Child(_dresses.get(), _startLevel)) dress->gameObject().SetActive(true);
  }
  // Tests the raw total instead of the eased bar, so a strong hit evolves at once. The hit still
  // adds its rope piece afterwards.
  if (_fillAmount / _maxFillAmount >= 1) Evolve();
  _particleActive = true;
  _particleDestroyTimer = 0;
  ActivateRope();
}

void DressCollectable::OnFrame() {
  if (_evolving || _death) return;
  const float dt = GameTime().deltaTime;
  // Three attached pieces at the default 0.5 add 1.5 fill per second.
  _fillAmount += _ropeIncreaseTreshold * static_cast<float>(_ropeCount) * dt;
  // The clamp keeps a long frame from overshooting: from 0.2 s upward the bar and stencil land
  // exactly on their targets.
  const float follow = Clamp01(kFollowRate * dt);
  Image* bar = _fillbar.get();
  if (bar) {
    const float f = bar->fillAmount();
    bar->fillAmount(f + (_fillAmount / _maxFillAmount - f) * follow);
  }
  if (GameObject* stencil = _stencil.get()) {
    Transform& t = stencil->transform();
    const Vec3 from = t.localPosition();
    const Vec3 to{from.x, _stencilStartYPos - _fillAmount * _stencilDecreaseTreshold, from.z};
    t.localPosition(from + (to - from) * follow);
  }
  // Fill from rope pieces evolves the stand only when the eased bar gets there. The bar lags
  // behind the total, so the total may already be past the maximum; Evolve carries that excess
  // over.
  if (bar && bar->fillAmount() >= 1) Evolve();
  DeactivateRope();
}

void DressCollectable::ActivateRope() {
  // _ropeCount is both the number of attached pieces and the index of the next free one, so pieces
  // attach in child order and wear off in reverse.
  if (!Require(_particles, *this, "_particles") || _ropeCount >= _particles->childCount()) return;
  Transform* piece = _particles->GetChild(_ropeCount);
  Transform* rope = piece->GetChild(0);
  if (!rope) {
    ReportContentError(*this, "_particles", "a rope piece has no rope (child 0)");
    return;
  }
  TweenEngine& tweens = Tweens();
  // Ends a wear-off still shrinking this rope before the parts are switched on below; left
  // running, it would pull against the growth and its completion would hide the piece again.
  tweens.FinishTweensOf(*rope);
  if (Transform* tinted = rope->GetChild(0))
    if (auto* renderer = tinted->gameObject().Get<Renderer>()) renderer->material().color = _color;
  if (auto* chain = rope->gameObject().Get<ChainPhysics>()) chain->enabled(true);
  if (auto* skinned = piece->gameObject().GetInChildren<SkinnedRenderer>(true))
    skinned->enabled(true);
  if (Transform* companion = piece->GetChild(1)) companion->gameObject().SetActive(true);
  tweens.ScaleTo(*rope, 1, kRopeInSeconds);
  ++_ropeCount;
}

void DressCollectable::Detach(Transform& piece) {
  Transform* rope = piece.GetChild(0);
  if (!rope) return;
  if (auto* chain = rope->gameObject().Get<ChainPhysics>()) chain->enabled(false);
  TweenEngine& tweens = Tweens();
  tweens.FinishTweensOf(*rope);
  const Ref<GameObject> pieceObject(&piece.gameObject());
  // The renderer and companion stay on until the rope has shrunk, so the piece doesn't vanish in
  // one frame.
  tweens.ScaleTo(*rope, 0, kRopeOutSeconds).OnDone([pieceObject] {
    if (!pieceObject) return;
    if (auto* skinned = pieceObject->GetInChildren<SkinnedRenderer>(true)) skinned->enabled(false);
    if (Transform* companion = pieceObject->transform().GetChild(1))
      companion->gameObject().SetActive(false);
  });
}

void DressCollectable::DeactivateRope() {
  if (!_particleActive) return;
  _particleDestroyTimer += GameTime().deltaTime;
  // With the default 2 s and three pieces, pieces drop 2, 4 and 6 s after the last hit, and the
  // period ending at 8 s clears _particleActive. Time spent evolving doesn't count, as OnFrame
  // returns early then.
  if (_particleDestroyTimer < _particleDestroyTimeTreshold) return;
  _particleDestroyTimer = 0;
  if (_ropeCount <= 0) {
    _particleActive = false;
    return;
  }
  if (Transform* piece = Child(_particles.get(), _ropeCount - 1)) Detach(*piece);
  --_ropeCount;
}

void DressCollectable::DeactivateAllRope() {
  // Covers all children, not just the first _ropeCount, since a piece already taken off the count
  // may still be shrinking.
  if (_particles)
    for (Transform* piece : _particles->children()) Detach(*piece);
  _ropeCount = 0;
  _particleActive = false;
  _particleDestroyTimer = 0;
}

void DressCollectable::Evolve() {
  _evolving = true;
  // Taken now because CollectDress zeroes _fillAmount: 11.5 fill against a maximum of 10 carries
  // 1.5 into the next level.
  const float carry = _fillAmount - _maxFillAmount;
  Image* bar = _fillbar.get();
  // A bar at 0.95 needs 0.05 s; anything below 0.9, or no bar at all, takes the full 0.1 s.
  const float t = std::min(1 - (bar ? bar->fillAmount() : 0.0f), kTopUpSeconds);
  TweenEngine& tweens = Tweens();
  if (GameObject* stencil = _stencil.get())
    tweens.MoveLocalY(stencil->transform(), _stencilMaxYPos, t);
  const Ref<DressCollectable> self(this);
  auto collect = [self, carry] {
    if (self) self->CollectDress(carry);
  };
  if (bar)
    tweens.FillTo(*bar, 1, t).OnDone(collect);
  else
    EX_TimeManager::After(t, collect);
}

void DressCollectable::CollectDress(float carry) {
  if (Transform* dress = Child(_dresses.get(), _startLevel)) {
    if (auto* controller = dress->gameObject().Get<DressController>())
      controller->Collect(_level);
    else
      ReportContentError(*this, "_dresses", "a dress has no DressController");
  }
  // Raised after Collect, so the dress is given the level it was filled at.
  level(_level + 1);

  // The count dates from Load and isn't lowered as dresses go. With 5 children and a start at
  // level 1, levels 1 to 4 are collected and level 5 ends the stand.
  if (_level >= _dressChildCount) {
    // The last dress is gone: the stand sinks and takes no more hits; _evolving stays set.
    Interact();
    DeactivateAllRope();
    _maxed = true;
    return;
  }
  _fillAmount = 0;
  TweenEngine& tweens = Tweens();
  if (Image* bar = _fillbar.get()) tweens.FillTo(*bar, 0, kResetSeconds);
  _maxFillAmount = At(_dressFillAmounts, _level, *this, "_dressFillAmounts");
  // Uses the distance saved by Load, because the stencil is now at its lowered height. If the need
  // doubles from 10 to 20, each unit of fill moves it half as far.
  _stencilDecreaseTreshold = _distance / _maxFillAmount;
  const Ref<DressCollectable> self(this);
  auto resume = [self, carry] {
    if (!self) return;
    // Must be cleared before Hit, which otherwise returns at once and loses the surplus. A surplus
    // that fills the next level too starts another Evolve from there.
    self->_evolving = false;
    // The surplus of the collected level goes to the next one, with its own rope piece.
    self->Hit(carry);
    // Hit shows a dress on the first hit only, so later ones are shown here. _startLevel never
    // moves while _level rises, which relies on a collected dress leaving _dresses so that the
    // next one takes its index.
    if (self->_level < self->_dressChildCount)
      if (Transform* next = Child(self->_dresses.get(), self->_startLevel))
        next->gameObject().SetActive(true);
  };
  if (GameObject* stencil = _stencil.get())
    tweens.MoveLocalY(stencil->transform(), _stencilStartYPos, kResetSeconds).OnDone(resume);
  else
    EX_TimeManager::After(kResetSeconds, resume);
}

void DressCollectable::Interact() {
  // Stops OnFrame, and with it the rope fill and the wear-off timer. CollectDress also comes
  // through here after the last dress, so this can run without any contact.
  _death = true;
  if (Collider* collider = _collider.get()) collider->enabled(false);
  if (GameObject* stencil = _stencil.get()) stencil->SetActive(false);
  if (Image* bar = _fillbar.get())
    if (Transform* holder = bar->transform().parent()) holder->gameObject().SetActive(false);
  Tweens().MoveY(transform(), kSinkY, kSinkSeconds);
  DeactivateAllRope();
}

}  // namespace sr
