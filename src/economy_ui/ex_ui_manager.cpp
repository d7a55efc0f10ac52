/*
 * Each of the four button overrides forwards straight to the UIManager base and adds nothing of
 * its own.
 */
#include "economy_ui/ex_ui_manager.h"

namespace sr {

void EX_UIManager::NextLevelButton() {
  UIManager::NextLevelButton();
}
void EX_UIManager::ReviveButton() {
  UIManager::ReviveButton();
}
void EX_UIManager::ReplayButton() {
  UIManager::ReplayButton();
}
void EX_UIManager::PlayButton() {
  UIManager::PlayButton();
}

}  // namespace sr
