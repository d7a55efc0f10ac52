// The moments that close a run, as the player sees and hears them: the bump into the wall or end
// that stops a won run (a jolt, a thud, the view swinging round) and the loss (a hard jolt, a red
// flash, a line saying what stopped the character, the same swing). Reads the game state and the
// event hub; asks the host's feedback and sound services; changes nothing of the game.
#pragma once

#include "framework/ex_game_manager.h"
#include "platform/core/behaviour.h"

namespace sr {

class RunMoments : public Behaviour {
 public:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

  // The run stopped against a wall or at the end of the road.
  void OnplayerHitFinWall();
  // The run was lost: once, on the frame the state becomes Lose.
  void LossMoment();

 private:
  EX_GameManager::STATE _seen = EX_GameManager::STATE::Pause;
};

}  // namespace sr
