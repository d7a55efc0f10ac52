// An on-screen control. A click calls, in list order, each bound operation by name on its target
// object (see operations.h): the scene wiring of the HUD's controls. Hosts click through the
// frame's input (Input::Click), which reaches the button as its operation "Click".
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"

namespace sr {

class Button : public Behaviour {
 public:
  struct Binding {
    Ref<GameObject> target;
    std::string operation;
    OpArg argument;
  };

  bool interactable = true;
  std::vector<Binding> onClick;

  void Bind(GameObject& target, std::string operation, OpArg argument = {});
  // Runs the bindings when the button is interactable, active and enabled; false otherwise. An
  // empty target or an operation no behaviour of the target lists is logged and skipped. Inside a
  // frame, where destruction and scene loads wait for its end, the button outlives its bindings.
  bool Click();

  bool CallOperation(std::string_view name, const OpArg& arg) override;

 private:
  void Press() { (void)Click(); }
  static const OperationTable<Button> kOperations;
};

}  // namespace sr
