/*
 * Linear, exact-match name searches over the controller's parameter and state lists; among
 * duplicate names the lowest index wins, and an empty list gives -1.
 */
#include "platform/anim/animator_controller.h"

namespace sr {

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

}  // namespace sr
