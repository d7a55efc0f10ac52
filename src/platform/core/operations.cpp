/*
 * Delivers a named operation to an object's behaviours, either to each one that lists it or to the
 * first.
 */
#include "platform/core/operations.h"

#include "platform/core/game_object.h"

namespace sr {

int SendOperation(GameObject& target, std::string_view name, const OpArg& arg) {
  int called = 0;
  // An operation may destroy the target; the weak handle then reads null and ends the loop before
  // the target is touched again.
  Ref<GameObject> guard(target);
  for (std::size_t i = 0; guard && i < target.behaviours().size(); ++i)
    called += target.behaviours()[i]->CallOperation(name, arg) ? 1 : 0;
  return called;
}

bool CallOperation(GameObject& target, std::string_view name, const OpArg& arg) {
  for (std::size_t i = 0; i < target.behaviours().size(); ++i)
    if (target.behaviours()[i]->CallOperation(name, arg)) return true;
  // Content wires controls to show or hide objects directly ("SetActive" with 0 or 1).
  if (name == "SetActive") {
    // A float 0.5 truncates to 0 and hides the object, as does a missing or string argument.
    target.SetActive(OperationTable<Behaviour>::AsInt(arg) != 0);
    return true;
  }
  return false;
}

}  // namespace sr
