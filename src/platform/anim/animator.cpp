/*
 * Plays an AnimatorController as a state machine. Compile turns its names into indexes and reports
 * its broken parts; Advance then moves the clip time, fires events and takes transitions, which
 * test the parameter values written by the setters. Events call operations on the game object and
 * may disable this animator or swap its controller in mid-advance, so FireEvents compares a
 * generation counter after each call. IK goals are only stored and read back here. While enabled,
 * the animator is registered with the Animators system and with Drawables.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/anim/animators.h"
#include "platform/core/content_checks.h"
#include "platform/core/drawables.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sr {

namespace {

// Shorter clips would make one frame cross thousands of loops.
constexpr float kMinClipLength = 0.001f;
// Transitions one animator may take in one advance before content is judged to loop forever.
constexpr int kMaxHops = 8;
// Clip ends one advance may cross; beyond this the rest of the frame's time is dropped, which
// bounds the work of a huge speed or time step.
constexpr int kMaxPieces = 1024;

// stateName returns a reference, so its empty answer must outlive the call.
const std::string kNoState;

// NaN is handled first because std::clamp would hand it back unchanged.
float Weight(float w) {
  return std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 1.0f);
}

// Casting a float outside the int range is undefined, so such values stop at the nearest limit and
// NaN becomes 0.
int SaturatingInt(float v) {
  if (std::isnan(v)) return 0;
  // As a float this constant rounds up to 2147483648, so every float that reaches it is too large
  // for an int.
  if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

const char* TypeName(AnimatorController::ParameterType type) {
  switch (type) {
    case AnimatorController::ParameterType::Bool:
      return "bool";
    case AnimatorController::ParameterType::Float:
      return "float";
    case AnimatorController::ParameterType::Int:
      return "int";
    case AnimatorController::ParameterType::Trigger:
      return "trigger";
  }
  return "unknown";
}

// Floats take only ordered checks, ints take equality as well, and Set belongs to triggers.
// Compile drops a transition that fails this, so Holds reads the field that matches the
// parameter's type.
bool CheckFits(AnimatorController::Check check, AnimatorController::ParameterType type) {
  using C = AnimatorController::Check;
  using T = AnimatorController::ParameterType;
  switch (check) {
    case C::IsTrue:
    case C::IsFalse:
      return type == T::Bool;
    case C::Greater:
    case C::Less:
      return type == T::Float || type == T::Int;
    case C::Equals:
    case C::NotEquals:
      return type == T::Int;
    case C::Set:
      return type == T::Trigger;
  }
  return false;
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Tells a FireEvents call further up the stack that its marks are gone. Setting the same
  // controller again also recompiles: parameters return to their defaults and play restarts.
  ++generation_;
  Compile();
}

// Resolves names to indexes once, so a frame compares no strings.
void Animator::Compile() {
  values_.clear();
  clips_.clear();
  routes_.clear();
  warned_.clear();
  // No state plays. With a null controller, or one without states, this stays -1, which Advance
  // and the state queries check before they index clips_.
  state_ = -1;
  if (!controller_) return;
  const AnimatorController& c = *controller_;
  // "content error: Body (Animator): controller "Hero": transitions[2].to: ..."
  auto report = [&](const std::string& field, const std::string& problem) {
    ReportContentError(*this, field, "controller \"" + c.name + "\": " + field + ": " + problem);
  };

  values_.resize(c.parameters.size());
  for (std::size_t i = 0; i < c.parameters.size(); ++i) {
    const AnimatorController::Parameter& p = c.parameters[i];
    Value& v = values_[i];
    // All three forms of the default are filled in, though only the one for the parameter's type
    // is used: 2.7 gives true, 2 and 2.7.
    v.b = p.defaultValue != 0;
    v.i = SaturatingInt(p.defaultValue);
    v.f = p.defaultValue;
  }

  clips_.reserve(c.states.size());
  for (std::size_t s = 0; s < c.states.size(); ++s) {
    const AnimatorController::State& st = c.states[s];
    const std::string field = "states[" + std::to_string(s) + "]";
    // A speed parameter of -1 means the clip runs at its own speed alone.
    Clip clip{st.length, st.speed, -1, st.loop, {}};
    // Written as a negation so that a NaN length is caught too. normalizedTime and Advance rely on
    // a positive length.
    if (!(st.length >= kMinClipLength)) {
      report(field + ".length", "state \"" + st.name + "\" lasts " + std::to_string(st.length) +
                                    " s; playing it as " + std::to_string(kMinClipLength) + " s");
      clip.length = kMinClipLength;
    }
    if (!st.speedParameter.empty()) {
      const int p = c.FindParameter(st.speedParameter);
      // Advance reads the float field for the rate, so a parameter of another type is refused.
      if (p >= 0 && c.parameters[p].type == Type::Float)
        clip.speedParameter = p;
      else
        report(field + ".speedParameter",
               "\"" + st.speedParameter + "\" is not a float parameter; ignored");
    }
    for (std::size_t e = 0; e < st.events.size(); ++e) {
      const AnimatorController::ClipEvent& ev = st.events[e];
      float t = ev.time;
      // Compares with the corrected clip length, and catches NaN as well. In a clip of 1 s, an
      // event at 1.2 moves to 1.0 and one at NaN moves to 0.
      if (!(t >= 0 && t <= clip.length)) {
        t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, clip.length);
        report(field + ".events[" + std::to_string(e) + "].time",
               "event \"" + ev.operation + "\" lies outside the clip; moved to " +
                   std::to_string(t) + " s");
      }
      // The mark points into the controller's own event, so it must not outlive the controller;
      // Advance holds a reference for that reason.
      clip.marks.push_back(Mark{t, &ev, false});
    }
    // FireEvents stops at the first mark beyond its range, so marks must be in time order. The
    // stable sort keeps events at equal times in their given order.
    std::stable_sort(clip.marks.begin(), clip.marks.end(),
                     [](const Mark& a, const Mark& b) { return a.time < b.time; });
    clips_.push_back(std::move(clip));
  }

  // A broken transition is left out whole; the rest of the controller still plays.
  for (std::size_t r = 0; r < c.transitions.size(); ++r) {
    const AnimatorController::Transition& t = c.transitions[r];
    const std::string field = "transitions[" + std::to_string(r) + "]";
    // A from of -1 stands for any state; it stays so when the transition names none.
    Route route{-1, c.FindState(t.to), t.atEnd, {}};
    bool ok = true;
    if (route.to < 0) {
      report(field + ".to", "no state \"" + t.to + "\"");
      ok = false;
    }
    if (!t.from.empty()) {
      route.from = c.FindState(t.from);
      if (route.from < 0) {
        report(field + ".from", "no state \"" + t.from + "\"");
        ok = false;
      }
    }
    // Conditions are looked at only once the state names resolve, and the first bad one ends the
    // check.
    for (std::size_t k = 0; k < t.conditions.size() && ok; ++k) {
      const AnimatorController::Condition& cond = t.conditions[k];
      const int p = c.FindParameter(cond.parameter);
      if (p < 0 || !CheckFits(cond.check, c.parameters[p].type)) {
        report(field + ".conditions[" + std::to_string(k) + "]",
               p < 0 ? "no parameter \"" + cond.parameter + "\""
                     : "\"" + cond.parameter + "\" is a " + TypeName(c.parameters[p].type) +
                           " parameter, which this check cannot test");
        ok = false;
        break;
      }
      route.tests.push_back(Test{p, c.parameters[p].type, cond.check, cond.threshold});
    }
    // Routes keep the controller's order, which is their priority in TakeTransition.
    if (ok) routes_.push_back(std::move(route));
  }

  if (clips_.empty()) {
    report("states", "no states; nothing plays");
    return;
  }
  // Without a usable default state, play starts in the first one.
  int start = 0;
  if (!c.defaultState.empty()) {
    start = c.FindState(c.defaultState);
    if (start < 0) {
      report("defaultState", "no state \"" + c.defaultState + "\"; starting in the first");
      start = 0;
    }
  }
  Enter(start);
}

// Rewinds to the start of a state's clip. Setting fresh_ lets events at exactly time 0 fire, and
// clearing ended_ lets Advance move time again after a finished clip. No event fires here; that is
// left to the caller.
void Animator::Enter(int state) {
  state_ = state;
  clipTime_ = 0;
  loops_ = 0;
  fresh_ = true;
  ended_ = false;
}

// Triggers share the bool field, so Set and IsTrue read the same thing.
bool Animator::Holds(const Test& test) const {
  using C = AnimatorController::Check;
  const Value& v = values_[static_cast<std::size_t>(test.parameter)];
  // Ints compare in double, where every int and float is exact.
  const double number =
      test.type == Type::Int ? static_cast<double>(v.i) : static_cast<double>(v.f);
  // In float, the int 16777217 would round to 16777216 and equal that threshold; in double the two
  // differ.
  const double threshold = test.threshold;
  switch (test.check) {
    case C::IsTrue:
      return v.b;
    case C::IsFalse:
      return !v.b;
    case C::Greater:
      return number > threshold;
    case C::Less:
      return number < threshold;
    case C::Equals:
      return number == threshold;
    case C::NotEquals:
      return number != threshold;
    case C::Set:
      return v.b;
  }
  return false;
}

// Takes the first route that fits, in the controller's order, and enters its target state; later
// routes are not looked at.
bool Animator::TakeTransition(bool atEnd) {
  for (const Route& route : routes_) {
    // A route for any state is skipped when it leads to the current one, or it would restart that
    // state for as long as its conditions held. A route that names its from state may lead back to
    // itself.
    if (route.from >= 0 ? route.from != state_ : route.to == state_) continue;
    if (route.atEnd && !atEnd) continue;
    bool holds = true;
    for (const Test& test : route.tests)
      if (!Holds(test)) {
        holds = false;
        break;
      }
    if (!holds) continue;
    // Triggers are used up only after every condition holds, so a route that fails leaves them set
    // for another route or a later frame.
    for (const Test& test : route.tests)
      if (test.check == AnimatorController::Check::Set)
        values_[static_cast<std::size_t>(test.parameter)].b = false;
    Enter(route.to);
    return true;
  }
  return false;
}

// Called after the transition is taken: the ninth in one advance is reported and ends the advance,
// but the state it entered stays.
bool Animator::CountHop(int& hops) {
  if (++hops <= kMaxHops) return true;
  ReportContentError(*this, "transitions",
                     "controller \"" + controller_->name + "\": more than " +
                         std::to_string(kMaxHops) +
                         " transitions in one frame; the transitions loop");
  return false;
}

// Plays the clip from `from` to `to`, firing the events in (from, to], or in [from, to] right
// after the clip (re)started. False when an event disabled this animator or replaced its
// controller: the advance must stop, and the clip stays at that event.
bool Animator::FireEvents(float from, float to, std::uint32_t generation) {
  // Read and cleared before any event runs, so the events at a clip's start fire only in the first
  // stretch after it (re)starts.
  const bool fresh = fresh_;
  fresh_ = false;
  const int state = state_;
  // The mark is looked up afresh each round, and the generation is compared before it is touched
  // again, because an event may have rebuilt clips_.
  for (std::size_t i = 0; i < clips_[static_cast<std::size_t>(state)].marks.size(); ++i) {
    Mark& mark = clips_[static_cast<std::size_t>(state)].marks[i];
    if (mark.time > to) break;
    // Stretches share their end points: playing 0.2 to 0.5 and then 0.5 to 0.9 fires an event at
    // 0.5 only in the first.
    if (mark.time < from || (mark.time == from && !fresh)) continue;
    const AnimatorController::ClipEvent& ev = *mark.event;
    clipTime_ = mark.time;  // where the clip stands if this event stops the advance
    const int called = SendOperation(gameObject(), ev.operation, ev.arg);
    if (generation_ != generation) return false;  // `mark` belonged to the replaced controller
    // An event that reaches nobody is logged once per mark, not on every loop of the clip.
    if (called == 0 && !mark.reported) {
      mark.reported = true;
      LogError("content error: " + OwnerLabel(*this) + ": event \"" + ev.operation +
               "\" of state \"" + controller_->states[static_cast<std::size_t>(state)].name +
               "\" reaches no behaviour with that operation");
    }
    // The clip time already stands at this event and fresh_ is false, so the event does not fire
    // again when the animator resumes.
    if (!isActiveAndEnabled()) return false;
  }
  clipTime_ = to;
  return true;
}

void Animator::Advance(float dt) {
  if (state_ < 0) return;
  // Keeps the event data alive while events run, even if one of them swaps the controller.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  // FireEvents compares this with the current generation to notice a controller swapped by an
  // event.
  const std::uint32_t generation = generation_;
  int hops = 0;
  // Transitions come before time moves, so parameters set since the last advance act at once.
  // Passing ended_ lets a clip that finished in an earlier advance still leave by a route that
  // waits for the end.
  while (TakeTransition(ended_))
    if (!CountHop(hops)) return;

  // With a zero, negative or NaN result the loop below is skipped, but the transitions above have
  // been taken.
  float remaining = dt * speed;
  for (int piece = 0; remaining > 0 && piece < kMaxPieces && !ended_; ++piece) {
    const Clip& clip = clips_[static_cast<std::size_t>(state_)];
    // Worked out for each piece, because the state or the speed parameter may have changed in the
    // piece before.
    const float rate = clip.speed * (clip.speedParameter >= 0
                                         ? values_[static_cast<std::size_t>(clip.speedParameter)].f
                                         : 1.0f);
    if (!(rate > 0)) return;  // paused by a zero, negative or NaN speed
    // Converts the time left into clip time. With a 1 s clip at 0.8 and rate 2, 0.5 s left covers
    // 1.0 but only 0.2 remains: the clip plays out, uses 0.1 s and leaves 0.4 s for the next
    // piece.
    const float distance = remaining * rate;
    const float toEnd = clip.length - clipTime_;
    if (distance < toEnd) {
      // The result does not matter here, since the advance is over either way.
      FireEvents(clipTime_, clipTime_ + distance, generation);
      return;
    }
    const bool loop = clip.loop;
    if (!FireEvents(clipTime_, clip.length, generation)) return;
    remaining -= toEnd / rate;
    // At the end of a clip a transition goes before looping, so a looping state can be left on its
    // last moment.
    if (TakeTransition(true)) {
      if (!CountHop(hops)) return;
    } else if (loop) {
      clipTime_ = 0;
      ++loops_;
      fresh_ = true;
    } else {
      // The clip rests at its full length. Later advances skip the loop until a transition enters
      // a state and clears this.
      ended_ = true;
      return;
    }
    // The clip (re)starts inside this advance, so the events at its start belong to it too.
    if (!FireEvents(0, 0, generation)) return;
  }
}

// Calls every active behaviour on the object in order. The size is read again each round, so
// behaviours added during the pass are reached as well.
void Animator::RunIKPass() {
  GameObject& owner = gameObject();
  for (std::size_t i = 0; i < owner.behaviours().size(); ++i) {
    Behaviour& b = *owner.behaviours()[i];
    if (b.isActiveAndEnabled()) b.OnIKPass(0);
  }
}

const std::string& Animator::stateName() const {
  if (state_ < 0 || !controller_) return kNoState;
  return controller_->states[static_cast<std::size_t>(state_)].name;
}

// The state check keeps an empty name from matching when nothing plays.
bool Animator::IsInState(std::string_view name) const {
  return state_ >= 0 && stateName() == name;
}

// The whole part counts finished loops and the fraction is the place in the clip: two loops and
// 0.25 s into a 0.5 s clip give 2.5. A clip that has ended without looping gives 1.
double Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  return static_cast<double>(loops_) +
         static_cast<double>(clipTime_) / clips_[static_cast<std::size_t>(state_)].length;
}

// A parameter of another type counts as missing. Each name is warned about once until the next
// Compile, whichever type was asked for, so a bad name used every frame does not flood the log.
int Animator::Lookup(std::string_view name, Type type) const {
  const int p = controller_ ? controller_->FindParameter(name) : -1;
  if (p >= 0 && controller_->parameters[static_cast<std::size_t>(p)].type == type) return p;
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    LogWarning(OwnerLabel(*this) + ": no " + TypeName(type) + " parameter \"" + std::string(name) +
               "\"" +
               (controller_ ? " in controller \"" + controller_->name + "\"" : " (no controller)"));
  }
  return -1;
}

// An unknown name changes nothing beyond the warning. The new value is first tested at the next
// transition check, not here.
void Animator::SetBool(std::string_view name, bool value) {
  if (const int p = Lookup(name, Type::Bool); p >= 0)
    values_[static_cast<std::size_t>(p)].b = value;
}
// A missing parameter reads as false, the same as one that is off.
bool Animator::GetBool(std::string_view name) const {
  const int p = Lookup(name, Type::Bool);
  return p >= 0 && values_[static_cast<std::size_t>(p)].b;
}
// If this parameter drives a clip's speed, the new value counts from the next piece of play; zero,
// a negative value or NaN pauses the clip.
void Animator::SetFloat(std::string_view name, float value) {
  if (const int p = Lookup(name, Type::Float); p >= 0)
    values_[static_cast<std::size_t>(p)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int p = Lookup(name, Type::Float);
  return p >= 0 ? values_[static_cast<std::size_t>(p)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (const int p = Lookup(name, Type::Int); p >= 0) values_[static_cast<std::size_t>(p)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const int p = Lookup(name, Type::Int);
  return p >= 0 ? values_[static_cast<std::size_t>(p)].i : 0;
}
// Stays set until a transition that tests it is taken, ResetTrigger clears it or the controller is
// set again. Setting it twice before that still counts once.
void Animator::SetTrigger(std::string_view name) {
  if (const int p = Lookup(name, Type::Trigger); p >= 0)
    values_[static_cast<std::size_t>(p)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (const int p = Lookup(name, Type::Trigger); p >= 0)
    values_[static_cast<std::size_t>(p)].b = false;
}
// Only looks; the trigger is not used up.
bool Animator::IsTriggerSet(std::string_view name) const {
  const int p = Lookup(name, Type::Trigger);
  return p >= 0 && values_[static_cast<std::size_t>(p)].b;
}

// A negative goal wraps to a huge index, so the one comparison rejects values off either end.
Animator::Goal* Animator::GoalAt(IKGoal goal) {
  const auto i = static_cast<std::size_t>(goal);
  return i < goals_.size() ? &goals_[i] : nullptr;
}
const Animator::Goal* Animator::GoalAt(IKGoal goal) const {
  const auto i = static_cast<std::size_t>(goal);
  return i < goals_.size() ? &goals_[i] : nullptr;
}

// A goal out of range is ignored, as in the other goal setters.
void Animator::SetIKPosition(IKGoal goal, Vec3 position) {
  if (Goal* g = GoalAt(goal)) g->position = position;
}
void Animator::SetIKPositionWeight(IKGoal goal, float weight) {
  if (Goal* g = GoalAt(goal)) g->positionWeight = Weight(weight);
}
void Animator::SetIKRotation(IKGoal goal, Quat rotation) {
  if (Goal* g = GoalAt(goal)) g->rotation = rotation;
}
void Animator::SetIKRotationWeight(IKGoal goal, float weight) {
  if (Goal* g = GoalAt(goal)) g->rotationWeight = Weight(weight);
}
void Animator::SetLookAtWeight(float weight) {
  lookAtWeight_ = Weight(weight);
}

// The goal getters answer a goal out of range with neutral values: the origin, no rotation and
// zero weight.
Vec3 Animator::IKPosition(IKGoal goal) const {
  const Goal* g = GoalAt(goal);
  return g ? g->position : Vec3{0, 0, 0};
}
float Animator::IKPositionWeight(IKGoal goal) const {
  const Goal* g = GoalAt(goal);
  return g ? g->positionWeight : 0.0f;
}
Quat Animator::IKRotation(IKGoal goal) const {
  const Goal* g = GoalAt(goal);
  return g ? g->rotation : kIdentity;
}
float Animator::IKRotationWeight(IKGoal goal) const {
  const Goal* g = GoalAt(goal);
  return g ? g->rotationWeight : 0.0f;
}

int Animator::DrawKind() const {
  return static_cast<int>(Drawables::Kind::Animator);
}

void Animator::OnEnabled() {
  // Kept so that OnDisabled leaves the same system it joined, without going through the scene
  // again.
  system_ = &gameObject().scene().engine().System<Animators>();
  system_->Add(*this);
  Drawables::Enabled(*this);
}

void Animator::OnDisabled() {
  // The pointer is null if OnEnabled has not run since the last disable, and then there is nothing
  // to leave.
  if (system_) system_->Remove(*this);
  system_ = nullptr;
  Drawables::Disabled(*this);
}

}  // namespace sr
