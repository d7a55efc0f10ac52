/*
 * Turns the animator section of the game config into an AnimatorController. The field tables first
 * read the section into plain value structs; the Add functions then copy entries into the
 * controller, checking names against what it already holds. That makes the order matter:
 * parameters come before the states whose speed names them, and states before the transitions that
 * join them. Problems are reported at the entry's place in the file, and reading goes on with the
 * next entry.
 */
#include "content/fields/animator_content.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/fields/common_ranges.h"
#include "content/fields/field_table.h"

namespace sr {

namespace {

using Controller = AnimatorController;
using Type = Controller::ParameterType;
using Check = Controller::Check;

// The type is optional so that AddParameters can tell an entry without a usable type from one that
// chose the first kind.
struct ParameterValues {
  std::string name;
  std::optional<Type> type;
  float defaultValue = 0;
};

const FieldTable<ParameterValues> kParameterFields{
    "Animator parameter",
    "A named value that transitions test and clips take their speed from.",
    {Field("name", &ParameterValues::name, "the parameter's name").Required(),
     Field("type", &ParameterValues::type,
           {{"Bool", Type::Bool},
            {"Float", Type::Float},
            {"Int", Type::Int},
            {"Trigger", Type::Trigger}},
           "its kind")
         .Required(),
     Field("default", &ParameterValues::defaultValue, {-1e6, 1e6},
           "starting value: a bool or trigger is set when it is not 0")}};

// A table used by another stands above it: objects at namespace scope in one file are initialized
// in the order of their definitions.
const FieldTable<Controller::ClipEvent> kEventFields{
    "Clip event",
    "An operation called on the animator's object when the clip passes a time.",
    {Field("time", &Controller::ClipEvent::time, kSecondsRange,
           "seconds from the clip's start, within its length"),
     Field("operation", &Controller::ClipEvent::operation, "the operation's name").Required(),
     Field("arg", &Controller::ClipEvent::arg, "the operation's argument, if it takes one")}};

// Checks what needs the whole state: event times against the clip's length. With a length of 2, a
// time of 2 passes and 2.5 is reported. A late event is still kept; an empty operation is what
// drops one.
void CheckState(const Fields& f, Controller::State& state) {
  std::vector<Controller::ClipEvent> kept;
  for (std::size_t i = 0; i < state.events.size(); ++i) {
    Controller::ClipEvent& event = state.events[i];
    if (event.time > state.length)
      f.file().Problem(
          f.Where("events") + "/" + std::to_string(i) + "/time",
          "the event lies outside the clip (0.." + std::to_string(state.length) + " s)");
    if (!event.operation.empty()) kept.push_back(std::move(event));
  }
  state.events = std::move(kept);
}

const FieldTable<Controller::State> kStateFields{
    "Animator state",
    "A clip that plays while the state is current.",
    {Field("name", &Controller::State::name, "the state's name").Required(),
     Field("length", &Controller::State::length, {0.001, 3600}, "clip seconds at speed 1"),
     Field("loop", &Controller::State::loop, "whether the clip starts over at its end"),
     Field("speed", &Controller::State::speed, {0, 1000}, "speed multiplier"),
     Field("speedParameter", &Controller::State::speedParameter,
           "a Float parameter that multiplies the speed; empty for none"),
     Field("events", &Controller::State::events, {0, 32}, kEventFields,
           "operations called as the clip plays")},
    &CheckState};

// Holds a condition as read; an unset `check` makes AddTransitions drop the whole transition.
struct ConditionValues {
  std::string parameter;
  std::optional<Check> check;
  float threshold = 0;
};

const FieldTable<ConditionValues> kConditionFields{
    "Transition condition",
    "A test of one parameter.",
    {Field("parameter", &ConditionValues::parameter, "the parameter tested").Required(),
     Field("check", &ConditionValues::check,
           {{"IsTrue", Check::IsTrue},
            {"IsFalse", Check::IsFalse},
            {"Greater", Check::Greater},
            {"Less", Check::Less},
            {"Equals", Check::Equals},
            {"NotEquals", Check::NotEquals},
            {"Set", Check::Set}},
           "the test: IsTrue and IsFalse for bools, Greater and Less for numbers, Equals and "
           "NotEquals for ints, Set for triggers (which the transition consumes)")
         .Required(),
     Field("threshold", &ConditionValues::threshold, {-1e6, 1e6}, "what numbers compare with")}};

struct TransitionValues {
  std::string from;
  std::string to;
  bool atEnd = false;
  std::vector<ConditionValues> conditions;
};

const FieldTable<TransitionValues> kTransitionFields{
    "Animator transition",
    "A move from one state to another when all its conditions hold.",
    {Field("from", &TransitionValues::from, "the state it leaves; empty: any state"),
     Field("to", &TransitionValues::to, "the state it enters").Required(),
     Field("atEnd", &TransitionValues::atEnd, "only when the clip reaches its end"),
     Field("conditions", &TransitionValues::conditions, {0, 16}, kConditionFields,
           "all must hold")}};

// The section as read, before names are checked. States are read straight into the controller's
// own type, while parameters and transitions pass through structs that can hold an unset choice.
struct AnimatorValues {
  std::string name;
  std::string defaultState;
  std::vector<ParameterValues> parameters;
  std::vector<Controller::State> states;
  std::vector<TransitionValues> transitions;
};

const FieldTable<AnimatorValues> kAnimatorFields{
    "Animator",
    "The character's animator: parameters, clip states and the transitions between them. A "
    "broken piece is left out and the rest still plays.",
    {Field("name", &AnimatorValues::name, "for content messages"),
     Field("defaultState", &AnimatorValues::defaultState,
           "the first state played; empty: the first listed"),
     Field("parameters", &AnimatorValues::parameters, {0, 64}, kParameterFields, "the parameters"),
     Field("states", &AnimatorValues::states, {1, 64}, kStateFields, "the clip states").Required(),
     Field("transitions", &AnimatorValues::transitions, {0, 256}, kTransitionFields,
           "checked in order; the first that applies wins")}};

// Builds the place of one entry's field for a message: list "states", index 2 and key "name" give
// the list's place followed by "/2/name".
std::string Entry(const Fields& f, std::string_view list, std::size_t i, std::string_view key) {
  return f.Where(list) + "/" + std::to_string(i) + "/" + std::string(key);
}

// Of two parameters with one name the first stays and the second is reported. Entries lacking a
// name or type are passed over without a further message here.
void AddParameters(const Fields& f, const AnimatorValues& v, Controller& c) {
  for (std::size_t i = 0; i < v.parameters.size(); ++i) {
    const ParameterValues& p = v.parameters[i];
    if (!p.type || p.name.empty()) continue;
    if (c.FindParameter(p.name) >= 0) {
      f.file().Problem(Entry(f, "parameters", i, "name"),
                       "the parameter \"" + p.name + "\" is listed twice");
      continue;
    }
    c.parameters.push_back({p.name, *p.type, p.defaultValue});
  }
}

// Needs the parameters in place, since a state's speed parameter is looked up in the controller. A
// wrong speed parameter is reported but the state is still added; a repeated name leaves the later
// state out.
void AddStates(const Fields& f, const AnimatorValues& v, Controller& c) {
  for (std::size_t i = 0; i < v.states.size(); ++i) {
    const Controller::State& state = v.states[i];
    if (state.name.empty()) continue;
    if (c.FindState(state.name) >= 0) {
      f.file().Problem(Entry(f, "states", i, "name"),
                       "the state \"" + state.name + "\" is listed twice");
      continue;
    }
    if (!state.speedParameter.empty()) {
      const int p = c.FindParameter(state.speedParameter);
      // The sign test must come first: a negative result means not found and cannot serve as an
      // index.
      if (p < 0 || c.parameters[static_cast<std::size_t>(p)].type != Type::Float)
        f.file().Problem(Entry(f, "states", i, "speedParameter"),
                         "\"" + state.speedParameter + "\" is not a Float parameter");
    }
    c.states.push_back(state);
  }
}

// Needs the final list of states and parameters. `ok` collects the verdict instead of leaving at
// the first fault, so one pass reports several problems of the same transition. Those kept stay in
// file order, which matters because the first that applies wins.
void AddTransitions(const Fields& f, const AnimatorValues& v, Controller& c) {
  for (std::size_t i = 0; i < v.transitions.size(); ++i) {
    const TransitionValues& t = v.transitions[i];
    bool ok = !t.to.empty();
    if (ok && c.FindState(t.to) < 0) {
      f.file().Problem(Entry(f, "transitions", i, "to"), "no state \"" + t.to + "\"");
      ok = false;
    }
    if (!t.from.empty() && c.FindState(t.from) < 0) {
      f.file().Problem(Entry(f, "transitions", i, "from"), "no state \"" + t.from + "\"");
      ok = false;
    }
    Controller::Transition transition{t.from, t.to, {}, t.atEnd};
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
      const ConditionValues& condition = t.conditions[k];
      // The whole transition goes, not just this condition: without it, the move would happen on
      // fewer tests than the file lists. Skipping ahead also avoids reading the unset choice
      // below.
      if (!condition.check) {
        ok = false;
        continue;
      }
      if (!condition.parameter.empty() && c.FindParameter(condition.parameter) < 0) {
        f.file().Problem(
            Entry(f, "transitions", i, "conditions") + "/" + std::to_string(k) + "/parameter",
            "no parameter \"" + condition.parameter + "\"");
        ok = false;
      }
      transition.conditions.push_back({condition.parameter, *condition.check, condition.threshold});
    }
    if (ok) c.transitions.push_back(std::move(transition));
  }
}

}  // namespace

// The returned controller is never null, but it may lack entries that were left out.
std::shared_ptr<const AnimatorController> ReadAnimatorController(GameConfig& config) {
  AnimatorValues v;
  config.Read(kAnimatorFields, v);
  // The same section is opened again as Fields, because the value structs do not carry the places
  // that messages need.
  const Fields f = config.Section(kAnimatorFields.name());
  auto c = std::make_shared<Controller>();
  c->name = v.name;
  c->defaultState = v.defaultState;
  AddParameters(f, v, *c);
  AddStates(f, v, *c);
  // Looked up after AddStates, so a name whose state was left out counts as missing. Clearing it
  // falls back to the first listed state, the meaning of an empty default.
  if (!c->defaultState.empty() && c->FindState(c->defaultState) < 0) {
    f.Problem("defaultState", "no state \"" + c->defaultState + "\"");
    c->defaultState.clear();
  }
  AddTransitions(f, v, *c);
  return c;
}

}  // namespace sr
