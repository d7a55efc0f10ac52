// Fills the HUD's level progress bar every frame of the run with how far the runner has come
// from its start toward the level's finish (the object tagged "Finish"), through
// UIManager::UpdateProgressBar.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class ProgressTracker : public Behaviour {
 public:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool _found = false;
  float _startZ = 0;
  float _finishZ = 0;
};

}  // namespace sr
