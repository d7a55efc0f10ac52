/*
 * Turns one JSON object into an animator controller in a single pass: parameters, then states,
 * then transitions. The order matters, because a state's speed parameter and a transition's ends
 * and conditions are looked up by name among the pieces already kept. Problems are recorded on the
 * Fields node they concern and reading goes on, so one pass can report several mistakes, and the
 * caller gets a controller even when there are some.
 */
#include "content/animator_content.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace sr {

namespace {

using Type = AnimatorController::ParameterType;
using Check = AnimatorController::Check;

constexpr std::array<std::pair<std::string_view, Type>, 4> kTypes{
    {{"Bool", Type::Bool}, {"Float", Type::Float}, {"Int", Type::Int}, {"Trigger", Type::Trigger}}};
constexpr std::array<std::pair<std::string_view, Check>, 7> kChecks{
    {{"IsTrue", Check::IsTrue},
     {"IsFalse", Check::IsFalse},
     {"Greater", Check::Greater},
     {"Less", Check::Less},
     {"Equals", Check::Equals},
     {"NotEquals", Check::NotEquals},
     {"Set", Check::Set}}};

// Linear search by exact, case-sensitive name: "Bool" is found, "bool" is not. The empty result
// lets the caller word the problem.
template <class T, std::size_t N>
std::optional<T> Lookup(const std::array<std::pair<std::string_view, T>, N>& names,
                        std::string_view name) {
  for (const auto& [n, value] : names)
    if (n == name) return value;
  return std::nullopt;
}

// An event's argument: a whole number reads as an int, another number as a float, text as text.
OpArg ReadArg(const Fields& f) {
  // Goes to the raw JSON because the value's own type decides the result. An absent "arg" is no
  // problem and gives a default OpArg.
  const nlohmann::json& root = f.file().root();
  const nlohmann::json::json_pointer at(f.pointer() + "/arg");
  if (!root.contains(at)) return {};
  const nlohmann::json& v = root.at(at);
  // The range is tested as 64-bit before narrowing: 3 becomes an int, while 3000000000 doesn't fit
  // and falls through to the float case, as 2.5 does.
  if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
    return v.get<int>();
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  f.Problem("arg", "expected a number or a text");
  return {};
}

void ReadParameters(const Fields& f, AnimatorController& c) {
  for (const Fields& p : f.Array("parameters")) {
    p.RejectUnknown({"name", "type", "default"});
    AnimatorController::Parameter parameter;
    parameter.name = p.RequiredString("name");
    const std::string type = p.RequiredString("type");
    p.Read("default", parameter.defaultValue);
    if (const auto t = Lookup(kTypes, type)) {
      parameter.type = *t;
    } else {
      // An empty type adds no message here, but the parameter is dropped all the same.
      if (!type.empty())
        p.Problem("type", "unknown parameter type \"" + type + "\" (Bool, Float, Int or Trigger)");
      continue;
    }
    if (parameter.name.empty()) continue;
    // The first of two equal names wins. Only kept parameters count, so one dropped for its type
    // doesn't block a later one of the same name.
    if (c.FindParameter(parameter.name) >= 0) {
      p.Problem("name", "the parameter \"" + parameter.name + "\" is listed twice");
      continue;
    }
    c.parameters.push_back(std::move(parameter));
  }
}

void ReadStates(const Fields& f, AnimatorController& c) {
  for (const Fields& s : f.Array("states")) {
    s.RejectUnknown({"name", "length", "loop", "speed", "speedParameter", "events"});
    AnimatorController::State state;
    state.name = s.RequiredString("name");
    s.Read("length", state.length);
    s.Read("loop", state.loop);
    s.Read("speed", state.speed);
    s.Read("speedParameter", state.speedParameter);
    if (!(state.length > 0)) s.Problem("length", "a clip must last longer than 0 s");
    for (const Fields& e : s.Array("events")) {
      e.RejectUnknown({"time", "operation", "arg"});
      AnimatorController::ClipEvent event;
      e.Read("time", event.time);
      event.operation = e.RequiredString("operation");
      event.arg = ReadArg(e);
      // Both ends are allowed: in a clip of 1 s, events at 0 and 1 pass and one at 1.2 is
      // reported. The length must therefore be read before the events.
      if (event.time < 0 || event.time > state.length)
        e.Problem("time",
                  "the event lies outside the clip (0.." + std::to_string(state.length) + " s)");
      if (!event.operation.empty()) state.events.push_back(std::move(event));
    }
    // Tested only after the events are read, so that problems inside a nameless state are reported
    // too.
    if (state.name.empty()) continue;
    if (c.FindState(state.name) >= 0) {
      s.Problem("name", "the state \"" + state.name + "\" is listed twice");
      continue;
    }
    if (!state.speedParameter.empty()) {
      const int p = c.FindParameter(state.speedParameter);
      // The test for -1 must come first, since the cast would turn it into a huge index.
      if (p < 0 || c.parameters[static_cast<std::size_t>(p)].type != Type::Float)
        s.Problem("speedParameter", "\"" + state.speedParameter + "\" is not a Float parameter");
    }
    c.states.push_back(std::move(state));
  }
}

void ReadTransitions(const Fields& f, AnimatorController& c) {
  for (const Fields& t : f.Array("transitions")) {
    t.RejectUnknown({"from", "to", "atEnd", "conditions"});
    AnimatorController::Transition transition;
    t.Read("from", transition.from);
    transition.to = t.RequiredString("to");
    t.Read("atEnd", transition.atEnd);
    // Gathers the verdict instead of leaving early, so every bad name in the transition is
    // reported before it is dropped.
    bool ok = !transition.to.empty();
    if (ok && c.FindState(transition.to) < 0) {
      t.Problem("to", "no state \"" + transition.to + "\"");
      ok = false;
    }
    // An empty "from" stands for any state and needs no lookup.
    if (!transition.from.empty() && c.FindState(transition.from) < 0) {
      t.Problem("from", "no state \"" + transition.from + "\"");
      ok = false;
    }
    for (const Fields& k : t.Array("conditions")) {
      k.RejectUnknown({"parameter", "check", "threshold"});
      AnimatorController::Condition condition;
      condition.parameter = k.RequiredString("parameter");
      const std::string check = k.RequiredString("check");
      k.Read("threshold", condition.threshold);
      const auto found = Lookup(kChecks, check);
      if (!found) {
        if (!check.empty()) k.Problem("check", "unknown check \"" + check + "\"");
        // One unreadable condition drops the whole transition; skipping just the condition would
        // leave it with fewer tests than were written.
        ok = false;
        continue;
      }
      condition.check = *found;
      if (!condition.parameter.empty() && c.FindParameter(condition.parameter) < 0) {
        k.Problem("parameter", "no parameter \"" + condition.parameter + "\"");
        ok = false;
      }
      transition.conditions.push_back(std::move(condition));
    }
    if (ok) c.transitions.push_back(std::move(transition));
  }
}

}  // namespace

std::shared_ptr<const AnimatorController> ReadAnimatorController(const Fields& f) {
  f.RejectUnknown({"name", "defaultState", "parameters", "states", "transitions"});
  auto c = std::make_shared<AnimatorController>();
  f.Read("name", c->name);
  f.Read("defaultState", c->defaultState);
  ReadParameters(f, *c);
  ReadStates(f, *c);
  if (c->states.empty()) f.Problem("states", "no states; nothing plays");
  if (!c->defaultState.empty() && c->FindState(c->defaultState) < 0) {
    f.Problem("defaultState", "no state \"" + c->defaultState + "\"");
    // Cleared so that no unknown name stays in the controller; an empty one means the first state.
    // Without any states, a named default is reported as well as the empty list.
    c->defaultState.clear();
  }
  ReadTransitions(f, *c);
  return c;
}

}  // namespace sr
