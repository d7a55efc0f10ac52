// The game's HUD manager: the HUD base closed over itself, reached as EX_UIManager::Instance() by
// the game manager, the cheat panel and the HUD's buttons.
#pragma once

#include "economy_ui/ui_manager.h"

namespace sr {

class EX_UIManager : public UIManager<EX_UIManager> {
 public:
  void NextLevelButton() override;
  void ReviveButton() override;
  void ReplayButton() override;
  void PlayButton() override;
};

extern template class UIManager<EX_UIManager>;

}  // namespace sr
