/*
 * Feeds the HUD's progress bar with the distance run along z. The first frame measures the
 * runner's start and the finish once; later frames of play pass on the distance from that start
 * and the full length. If no finish lies ahead of the start, _found stays false and the bar is
 * left alone.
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
  // The first active collider tagged "Finish", in scene order, found without listing the rest.
  const Collider* finish = nullptr;
  auto visit = [&finish](auto&& self, const GameObject& o) -> void {
    // An inactive object ends its branch, and a finish already found ends the rest of the walk.
    if (finish || !o.activeInHierarchy()) return;
    if (o.CompareTag("Finish"))
      if (const Collider* c = o.Get<Collider>()) {
        finish = c;
        return;
      }
    for (const Transform* child : o.transform().children()) self(self, child->gameObject());
  };
  for (const Transform* root : gameObject().scene().roots()) visit(visit, root->gameObject());
  if (finish) {
    _finishZ = finish->transform().position().z;
    // Strictly ahead, because the length becomes the divisor in UpdateProgressBar.
    _found = _finishZ > _startZ;
  }
}

void ProgressTracker::OnFrame() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (!_found || !game || !game->player || game->state != EX_GameManager::STATE::Play) return;
  EX_UIManager* hud = EX_UIManager::Instance();
  if (!hud) return;
  const float run = game->player->transform().position().z - _startZ;
  hud->UpdateProgressBar(std::max(run, 0.0f), _finishZ - _startZ);
}

}  // namespace sr
