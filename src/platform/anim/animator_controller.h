// What an Animator plays, as plain content data: parameters with their defaults, clip states with
// their events, and the transitions between states. Built by content loaders; shared, read-only,
// by every Animator that plays it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/operations.h"

namespace sr {

struct AnimatorController {
  enum class ParameterType : std::int32_t { Bool, Float, Int, Trigger };

  struct Parameter {
    std::string name{};
    ParameterType type = ParameterType::Bool;
    // Starting value: a bool or trigger is set when non-zero; an int takes the value truncated.
    float defaultValue = 0;
  };

  // Calls `operation` with `arg` on the behaviours of the animator's object when the clip passes
  // `time` (seconds from the clip's start, 0..length).
  struct ClipEvent {
    float time = 0;
    std::string operation{};
    OpArg arg{};
  };

  struct State {
    std::string name{};
    float length = 1;  // clip seconds at speed 1
    bool loop = true;
    float speed = 1;
    // A float parameter that multiplies `speed`; empty for none.
    std::string speedParameter{};
    std::vector<ClipEvent> events{};
  };

  enum class Check : std::int32_t {
    IsTrue,     // bool
    IsFalse,    // bool
    Greater,    // float or int, strictly above threshold
    Less,       // float or int, strictly below threshold
    Equals,     // int
    NotEquals,  // int
    Set,        // trigger; the transition consumes it
  };

  struct Condition {
    std::string parameter{};
    Check check = Check::IsTrue;
    float threshold = 0;
  };

  struct Transition {
    std::string from{};  // empty: from any state (never into the state already playing)
    std::string to{};
    std::vector<Condition> conditions{};  // all must hold
    bool atEnd = false;                   // only when the clip reaches its end (each loop's end)
  };

  std::string name{};  // for content messages
  std::vector<Parameter> parameters{};
  std::vector<State> states{};
  std::string defaultState{};  // empty: the first state
  // Checked in list order; the first that applies wins.
  std::vector<Transition> transitions{};

  // Index of the parameter or state with this name, or -1.
  [[nodiscard]] int FindParameter(std::string_view parameterName) const;
  [[nodiscard]] int FindState(std::string_view stateName) const;
};

}  // namespace sr
