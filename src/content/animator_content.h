// Reads an animator controller from content: parameters with defaults, clip states with their
// events, and transitions. Problems name the file and the field; a broken piece is left out and
// the rest still plays.
#pragma once

#include <memory>

#include "content/fields.h"
#include "platform/anim/animator_controller.h"

namespace sr {

// Format of the object `f`:
//   "name": text, "defaultState": state name (default: the first state),
//   "parameters": [{"name", "type": "Bool" | "Float" | "Int" | "Trigger", "default": number}],
//   "states": [{"name", "length": s, "loop": bool, "speed": x, "speedParameter": float parameter,
//               "events": [{"time": s, "operation": name, "arg": number or text}]}],
//   "transitions": [{"from": state (absent: any), "to": state, "atEnd": bool,
//                    "conditions": [{"parameter", "check": "IsTrue" | "IsFalse" | "Greater" |
//                    "Less" |
//                                    "Equals" | "NotEquals" | "Set", "threshold": number}]}]
[[nodiscard]] std::shared_ptr<const AnimatorController> ReadAnimatorController(const Fields& f);

}  // namespace sr
