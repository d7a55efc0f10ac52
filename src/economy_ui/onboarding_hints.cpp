#include "economy_ui/onboarding_hints.h"

#include <algorithm>

#include "framework/ex_game_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/sound_service.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "track/gate_behaviour.h"
#include "track/level_end.h"

namespace sr {

namespace {

StoredKey::Made KeyOf(std::string_view kind) {
  return stored::kHintSeen.For(kind);
}

}  // namespace

std::string_view OnboardingHints::KindOf(const GameObject& element) {
  if (const GateBehaviour* gate = element.GetInChildren<GateBehaviour>()) {
    if (gate->isLockedGate) return "LockedGate";
    if (gate->isFasionGate) return "FashionGate";
    return gate->GateValue() < 0 ? "BadGate" : "StatGate";
  }
  return element.name();
}

bool OnboardingHints::Seen(std::string_view kind) {
  return stored::kHintSeen.ReadInt(0, KeyOf(kind)) == 1;
}

// The lists and the label's text get their room while the level loads, so that no frame of play
// takes memory for a hint.
void OnboardingHints::OnCreated() {
  _ahead.reserve(hints.size());
  _shown.reserve(hints.size());
  std::size_t longest = 0;
  for (const Hint& hint : hints) longest = std::max(longest, hint.text.size());
  if (label) label->text.reserve(longest);
}

void OnboardingHints::OnFirstFrame() {
  if (panel) panel->SetActive(false);
}

// The level's elements are the children of the level root, which holds the level end (registered
// in its own first-frame step).
void OnboardingHints::FindAhead() {
  _found = true;
  const EX_GameManager* game = EX_GameManager::Instance();
  const Transform* root = game && game->levelEnd ? game->levelEnd->transform().parent() : nullptr;
  if (!root) return;
  for (const Transform* child : root->children()) {
    const std::string_view kind = KindOf(child->gameObject());
    const auto hint =
        std::find_if(hints.begin(), hints.end(), [&](const Hint& h) { return h.kind == kind; });
    if (hint == hints.end()) continue;
    const bool listed =
        std::any_of(_ahead.begin(), _ahead.end(), [&](const Ahead& a) { return a.hint == &*hint; });
    if (listed || Seen(kind)) continue;
    _ahead.push_back({child->position().z, &*hint});
  }
  std::sort(_ahead.begin(), _ahead.end(), [](const Ahead& a, const Ahead& b) { return a.z < b.z; });
}

void OnboardingHints::OnFrame() {
  const EX_GameManager* game = EX_GameManager::Instance();
  const bool playing = game && game->state == EX_GameManager::STATE::Play && game->player;
  if (_shownFor >= 0) {
    _shownFor += GameTime().deltaTime;
    if (_shownFor > showSeconds || !playing) {
      _shownFor = -1;
      if (panel) panel->SetActive(false);
    }
    return;
  }
  if (!playing) return;
  if (!_found) FindAhead();
  if (_next >= _ahead.size()) return;
  const float z = game->player->transform().position().z;
  // Things already passed (a hint still up held them back) wait for the next level.
  while (_next < _ahead.size() && _ahead[_next].z < z) ++_next;
  if (_next < _ahead.size() && _ahead[_next].z - z < lookAhead) Show(*_ahead[_next++].hint);
}

void OnboardingHints::Show(const Hint& hint) {
  _shown.push_back(&hint);
  if (label) label->text = hint.text;
  if (panel) panel->SetActive(true);
  Sounds().Play(SoundEffect::Hint);
  _shownFor = 0;
}

// What was shown is kept when the level goes (the next level or the game's end): a store write is
// no work for a frame of play.
void OnboardingHints::Keep() {
  for (const Hint* hint : _shown) stored::kHintSeen.WriteInt(1, KeyOf(hint->kind));
  _shown.clear();
}

void OnboardingHints::OnDestroyed() {
  Keep();
}

void OnboardingHints::OnQuit() {
  Keep();
}

}  // namespace sr
