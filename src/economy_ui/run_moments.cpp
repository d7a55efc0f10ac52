/*
 * Asks the feedback and sound services for the effects that close a run. The bump arrives through
 * the event hub while this behaviour is enabled; the loss is noticed by comparing the game state
 * with the one seen a frame earlier.
 */
#include "economy_ui/run_moments.h"

#include "framework/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/services/feedback_service.h"
#include "platform/services/sound_service.h"
#include "platform/ui/icons.h"
#include "player/player_controller.h"

namespace sr {

namespace {

const SoundName kBumpSound{"bump"};

const Transform* Runner() {
  const EX_GameManager* game = EX_GameManager::Instance();
  return game && game->player ? &game->player->transform() : nullptr;
}

}  // namespace

void RunMoments::OnEnabled() {
  EventManager::OnplayerHitFinWall.Add<&RunMoments::OnplayerHitFinWall>(this);
}

void RunMoments::OnDisabled() {
  EventManager::OnplayerHitFinWall.Remove<&RunMoments::OnplayerHitFinWall>(this);
}

void RunMoments::OnFrame() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (!game) return;
  // _seen is updated after this test, so staying in Lose does not repeat the moment. Its starting
  // value is Pause, so a state that is Lose on the first frame counts too.
  if (game->state == EX_GameManager::STATE::Lose && _seen != EX_GameManager::STATE::Lose)
    LossMoment();
  _seen = game->state;
}

void RunMoments::OnplayerHitFinWall() {
  Sounds().Play(kBumpSound);
  Feedback().CameraKick(0.7f);
  if (const Transform* runner = Runner()) Feedback().EndMove(*runner);
}

// The crash itself sounds where the hazard ends the run.
void RunMoments::LossMoment() {
  // The kick needs no runner; the effects after the null check are placed on one.
  Feedback().CameraKick(1);
  const Transform* runner = Runner();
  if (!runner) return;
  Feedback().Flash(*runner, 1);
  Feedback().Callout(*runner, icons::kWarning, "OUCH!", false);
  Feedback().EndMove(*runner);
}

}  // namespace sr
