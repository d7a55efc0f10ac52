/*
 * A click walks the bindings by index and dispatches each by name; one that cannot run is logged
 * with its index and the rest still run. The operation table leads back to Click through Press,
 * which drops the result.
 */
#include "platform/ui/button.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace sr {

namespace {
std::string Where(const Button& button, std::size_t index) {
  return "Button '" + button.gameObject().name() + "' onClick[" + std::to_string(index) + "]";
}
}  // namespace

void Button::Bind(GameObject& target, std::string operation, OpArg argument) {
  onClick.push_back({Ref<GameObject>(target), std::move(operation), std::move(argument)});
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The size is read again on each pass, so a binding appended by an operation runs in this same
  // click.
  for (std::size_t i = 0; i < onClick.size(); ++i) {
    // A copy: the operation may edit the list.
    const Binding binding = onClick[i];
    if (!binding.target) {
      LogError(Where(*this, i) + ": target is empty");
      continue;
    }
    // Qualified: the member Behaviour::CallOperation would hide the free function.
    if (!sr::CallOperation(*binding.target, binding.operation, binding.argument))
      LogError(Where(*this, i) + ": no behaviour on '" + binding.target->name() +
               "' has the operation '" + binding.operation + "'");
  }
  // True even when bindings were skipped: the click itself was accepted.
  return true;
}

const OperationTable<Button> Button::kOperations{{"Click", &Button::Press}};

bool Button::CallOperation(std::string_view name, const OpArg& arg) {
  return kOperations.Call(*this, name, arg);
}

}  // namespace sr
