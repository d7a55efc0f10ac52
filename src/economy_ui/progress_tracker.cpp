/*
 * Measures start and finish once along z, then gives the HUD the distance run and the total on
 * each frame of play. OnFrame does nothing unless OnFirstFrame found a finish ahead of the start.
 */
#include "economy_ui/progress_tracker.h"

#include <algorithm>
#include <vector>

#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"

namespace sr {

void ProgressTracker::OnFirstFrame() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (!game || !game->player) return;
  _startZ = game->player->transform().position().z;
  for (const Collider* c : gameObject().scene().FindAll<Collider>())
    if (c->gameObject().CompareTag("Finish")) {
      _finishZ = c->transform().position().z;
      // Requiring a finish beyond the start keeps the bar's divisor above zero.
      _found = _finishZ > _startZ;
      break;
    }
}

void ProgressTracker::OnFrame() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (!_found || !game || !game->player || game->state != EX_GameManager::STATE::Play) return;
  EX_UIManager* hud = EX_UIManager::Instance();
  if (!hud) return;
  const float run = game->player->transform().position().z - _startZ;
  // With start 5, finish 105 and the runner at 30, the bar gets 25 of 100.
  hud->UpdateProgressBar(std::max(run, 0.0f), _finishZ - _startZ);
}

}  // namespace sr
