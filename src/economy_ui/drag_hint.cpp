/*
 * Shows a steering hint during play on level number 0 and sways its hand until the first sideways
 * touch movement, which is remembered in _dragged for the life of this object.
 */
#include "economy_ui/drag_hint.h"

#include <cmath>

#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"

namespace sr {

void DragHint::OnFirstFrame() {
  if (hint) hint->SetActive(false);
}

void DragHint::OnFrame() {
  const EX_GameManager* game = EX_GameManager::Instance();
  const EX_LevelManager* levels = EX_LevelManager::Instance();
  const bool playing = game && game->state == EX_GameManager::STATE::Play;
  if (playing) {
    const Input& input = CurrentInput();
    if (input.touchCount() > 0 && input.touches[0].deltaPosition.x != 0) _dragged = true;
  }
  const bool show = playing && !_dragged && levels && levels->currentLevelNumber == 0;
  // The active state is compared first so that SetActive runs only on a change, not on each frame.
  if (hint && hint->activeSelf() != show) hint->SetActive(show);
  if (!show || !hand) return;
  _time += GameTime().deltaTime;
  Vec3 p = hand->localPosition();
  // One full sway takes 2π / 3.5, about 1.8 seconds of game time.
  p.x = sway * std::sin(_time * 3.5f);
  hand->localPosition(p);
}

}  // namespace sr
