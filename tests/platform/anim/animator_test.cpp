/*
 * Drives animators frame by frame in a headless engine and compares what they did with
 * hand-computed frame numbers. Controllers are built in code as states, parameters and
 * transitions, then handed to a Rig, which puts an Animator and a Receiver on one object. Clip
 * events call operations on the Receiver, which notes name and frame, so tests can check both
 * order and timing. Later tests cover broken content, the inverse-kinematics pass and events that
 * change their own animator while it is advancing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animators.h"
#include "platform/core/engine.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"

namespace sr {
namespace {

using C = AnimatorController;
using Type = C::ParameterType;

// The defaulted equality lets a test compare a whole list of calls at once, operation and frame
// together.
struct Call {
  std::string operation;
  long frame;
  friend bool operator==(const Call&, const Call&) = default;
};

// The behaviour that clip events reach: it notes each call with the frame it came in.
class Receiver : public Behaviour {
 public:
  std::vector<Call> calls;
  // Optional hook that runs inside the Fire event, after the call is noted, so a test can change
  // the animator while it is still advancing.
  std::function<void()> onFire;

  void Fire() {
    Note("Fire");
    if (onFire) onFire();
  }
  void ChangeDress() { Note("ChangeDress"); }
  void EndEvolve() { Note("EndEvolve"); }

  // Clip events arrive here by name. A name outside the table, such as "Wave" in the
  // broken-content test, has no handler on this behaviour.
  bool CallOperation(std::string_view name, const OpArg& arg) override {
    static const OperationTable<Receiver> table{{"Fire", &Receiver::Fire},
                                                {"ChangeDress", &Receiver::ChangeDress},
                                                {"EndEvolve", &Receiver::EndEvolve}};
    return table.Call(*this, name, arg);
  }

 private:
  void Note(const char* op) { calls.push_back({op, GameTime().frameCount}); }
};

// One animated object in a running engine. Frames of 1/8 s are exact in binary, so clip times
// land exactly on event times and each crossing belongs to one known frame.
struct Rig {
  // Members are initialised in this order, and each needs those before it: the host drives the
  // engine, the object needs a running engine, and both behaviours need the object.
  Engine engine;
  HeadlessHost host{engine, 0.125f};
  GameObject& body = NewObject("Body");
  Animator& animator = body.Add<Animator>();
  Receiver& receiver = body.Add<Receiver>();

  explicit Rig(std::shared_ptr<const C> controller) {
    animator.SetController(std::move(controller));
  }
  // Number of animators the engine's Animators system is playing; it drops to 0 when the rig's
  // animator is disabled or destroyed.
  std::size_t playing() { return engine.System<Animators>().count(); }
};

// A one-state controller whose 1 s clip loops and calls Fire at eventTime. At FireRate 1 a loop
// takes 8 frames of 1/8 s, so an event at 0.5 s falls in frame 4, then 12, then 20.
std::shared_ptr<C> FireLoop(float eventTime) {
  auto c = std::make_shared<C>();
  c->name = "FireLoop";
  c->parameters = {{.name = "FireRate", .type = Type::Float, .defaultValue = 1}};
  c->states = {{.name = "Fire",
                .length = 1,
                .loop = true,
                .speedParameter = "FireRate",
                .events = {{.time = eventTime, .operation = "Fire"}}}};
  return c;
}

// Keeps duplicates, so two firings within one frame show up as the same number twice.
std::vector<long> FramesOf(const std::vector<Call>& calls) {
  std::vector<long> frames;
  for (const Call& c : calls) frames.push_back(c.frame);
  return frames;
}

// Event time, speed parameter and animator speed are varied separately; the last two multiply. At
// rate 16 a frame covers 16 x 0.125 = 2 s of clip, so an event at 0.5 s is crossed twice in each
// frame.
TEST(Animator, LoopEventsFireOncePerLoopInTheFrameThatReachesThem) {
  struct Case {
    float eventTime, fireRate, animatorSpeed;
    long frames;
    std::vector<long> expected;
  } cases[] = {
      {0.5f, 1, 1, 24, {4, 12, 20}},
      {0.5f, 2, 1, 24, {2, 6, 10, 14, 18, 22}},
      {0.5f, 1, 2, 24, {2, 6, 10, 14, 18, 22}},
      {0.5f, 16, 1, 3, {1, 1, 2, 2, 3, 3}},  // two whole loops per frame
      {0.0f, 1, 1, 24, {1, 8, 16, 24}},      // a loop's start: first frame, then each wrap
      {1.0f, 1, 1, 24, {8, 16, 24}},
      {0.5f, 0, 1, 24, {}},  // a zero speed parameter pauses the clip
  };
  for (const Case& c : cases) {
    // A new rig for each case restarts the engine, so the expected frame numbers count from 1.
    Rig rig(FireLoop(c.eventTime));
    rig.animator.SetFloat("FireRate", c.fireRate);
    rig.animator.speed = c.animatorSpeed;
    rig.host.RunFrames(c.frames);
    EXPECT_EQ(FramesOf(rig.receiver.calls), c.expected)
        << "event at " << c.eventTime << " s, rate " << c.fireRate << ", speed " << c.animatorSpeed;
  }
}

// Run leads to Evolve on the trigger, and Evolve leads back at its end. Evolve's events are listed
// latest first on purpose: the test expects them in time order, ChangeDress at 0.25 s before
// EndEvolve at 0.5 s.
std::shared_ptr<C> EvolveController() {
  auto c = std::make_shared<C>();
  c->name = "Evolving";
  c->parameters = {{.name = "Evolve", .type = Type::Trigger}};
  c->states = {{.name = "Run", .length = 1},
               {.name = "Evolve",
                .length = 0.5f,
                .loop = false,
                .events = {{.time = 0.5f, .operation = "EndEvolve"},
                           {.time = 0.25f, .operation = "ChangeDress"}}}};
  c->transitions = {
      {.to = "Evolve", .conditions = {{.parameter = "Evolve", .check = C::Check::Set}}},
      {.from = "Evolve", .to = "Run", .atEnd = true}};
  return c;
}

TEST(Animator, TriggerFiresItsTransitionOnce) {
  Rig rig(EvolveController());
  rig.animator.SetTrigger("Evolve");
  // Setting the trigger again before a frame runs must not queue a second transition.
  rig.animator.SetTrigger("Evolve");
  rig.host.RunFrames(1);
  EXPECT_TRUE(rig.animator.IsInState("Evolve"));
  EXPECT_FALSE(rig.animator.IsTriggerSet("Evolve")) << "taking the transition consumes the trigger";

  // The frame that takes the transition already advances the new clip to 0.125 s, so ChangeDress
  // falls in frame 2 and the 0.5 s end in frame 4. EndEvolve sits exactly at that end and must
  // still fire before the state is left.
  rig.host.RunFrames(3);
  EXPECT_TRUE(rig.animator.IsInState("Run"))
      << "the clip's end leads back in the frame that reaches it";
  // Long enough for a leftover trigger to replay Evolve, which would add calls to the list.
  rig.host.RunFrames(20);
  EXPECT_EQ(rig.receiver.calls, (std::vector<Call>{{"ChangeDress", 2}, {"EndEvolve", 4}}));

  rig.animator.SetTrigger("Evolve");
  rig.animator.ResetTrigger("Evolve");
  rig.host.RunFrames(2);
  EXPECT_TRUE(rig.animator.IsInState("Run")) << "a reset trigger does nothing";
  rig.animator.SetTrigger("Evolve");
  rig.host.RunFrames(1);
  EXPECT_TRUE(rig.animator.IsInState("Evolve")) << "set again, it fires again";
}

// Walks Idle, Run, Shoot, Run and Idle by switching two bools. The way out of Shoot needs both
// Fire to be false and the clip to have reached its end.
TEST(Animator, BoolTransitionsAndEndOfClipTransitions) {
  auto c = std::make_shared<C>();
  c->name = "Runner";
  c->parameters = {{.name = "Running", .type = Type::Bool}, {.name = "Fire", .type = Type::Bool}};
  c->states = {{.name = "Idle", .length = 1},
               {.name = "Run", .length = 1},
               {.name = "Shoot", .length = 1, .events = {{.time = 0.5f, .operation = "Fire"}}}};
  using K = C::Check;
  c->transitions = {
      {.from = "Idle", .to = "Run", .conditions = {{.parameter = "Running", .check = K::IsTrue}}},
      {.from = "Run", .to = "Idle", .conditions = {{.parameter = "Running", .check = K::IsFalse}}},
      {.from = "Run", .to = "Shoot", .conditions = {{.parameter = "Fire", .check = K::IsTrue}}},
      {.from = "Shoot",
       .to = "Run",
       .conditions = {{.parameter = "Fire", .check = K::IsFalse}},
       .atEnd = true},
  };
  Rig rig(c);
  Animator& a = rig.animator;
  rig.host.RunFrames(1);
  EXPECT_EQ(a.stateName(), "Idle");
  a.SetBool("Running", true);
  rig.host.RunFrames(1);
  EXPECT_EQ(a.stateName(), "Run");
  a.SetBool("Fire", true);
  rig.host.RunFrames(4);  // frames 3..6: Shoot from frame 3, its event at 0.5 s in frame 6
  EXPECT_EQ(a.stateName(), "Shoot");
  EXPECT_EQ(rig.receiver.calls, (std::vector<Call>{{"Fire", 6}}));

  a.SetBool("Fire", false);
  // Shoot stood at 0.125 s in frame 3, so frames 7 to 9 bring it to 0.875 s and frame 10 reaches 1
  // s, where the transition may be taken.
  rig.host.RunFrames(3);
  EXPECT_EQ(a.stateName(), "Shoot") << "an end-of-clip transition waits for the clip's end";
  rig.host.RunFrames(1);
  EXPECT_EQ(a.stateName(), "Run");
  EXPECT_EQ(rig.receiver.calls.size(), 1u);

  a.SetBool("Running", false);
  rig.host.RunFrames(1);
  EXPECT_EQ(a.stateName(), "Idle");
  EXPECT_TRUE(a.GetBool("Running") == false && a.GetBool("Fire") == false);
}

// Greater and Less are strict: a value equal to the threshold, such as 1.5 against 1.5, does not
// move the animator. The animator starts in A, the first state listed, and has one frame to reach
// B.
TEST(Animator, FloatAndIntConditions) {
  using K = C::Check;
  struct Case {
    const char* parameter;
    K check;
    float threshold;
    float value;
    bool moves;
  } cases[] = {
      {"Speed", K::Greater, 1.5f, 1.5f, false}, {"Speed", K::Greater, 1.5f, 1.6f, true},
      {"Speed", K::Less, 1.5f, 1.4f, true},     {"Speed", K::Less, 1.5f, 1.5f, false},
      {"Level", K::Equals, 2, 2, true},         {"Level", K::Equals, 2, 3, false},
      {"Level", K::NotEquals, 2, 3, true},      {"Level", K::Greater, 2, 3, true},
      {"Level", K::Less, 2, 2, false},
  };
  for (const Case& k : cases) {
    auto c = std::make_shared<C>();
    c->parameters = {{.name = "Speed", .type = Type::Float}, {.name = "Level", .type = Type::Int}};
    c->states = {{.name = "A"}, {.name = "B"}};
    c->transitions = {
        {.from = "A",
         .to = "B",
         .conditions = {{.parameter = k.parameter, .check = k.check, .threshold = k.threshold}}}};
    Rig rig(c);
    // Each parameter is set through the setter of its declared type, since the table keeps both
    // kinds of value as floats.
    if (std::string(k.parameter) == "Speed")
      rig.animator.SetFloat("Speed", k.value);
    else
      rig.animator.SetInteger("Level", static_cast<int>(k.value));
    rig.host.RunFrames(1);
    EXPECT_EQ(rig.animator.IsInState("B"), k.moves)
        << k.parameter << " " << static_cast<int>(k.check) << " " << k.threshold << " with "
        << k.value;
  }
}

TEST(Animator, BrokenContentAndUnknownNamesAreReportedOnceAndSkipped) {
  // Must exist before the rig: the content reports are logged while the controller is handed over,
  // before any frame runs.
  LogCapture log;
  auto c = std::make_shared<C>();
  c->name = "Broken";
  c->parameters = {{.name = "Fire", .type = Type::Bool}};
  c->states = {{.name = "Run", .length = 1, .events = {{.time = 0.5f, .operation = "Wave"}}},
               {.name = "Shoot", .length = 1}};
  // The first transition leads to a state that does not exist and the second compares a bool with
  // Greater. The third is valid and must survive the removal of its neighbours.
  c->transitions = {
      {.to = "Nowhere"},
      {.from = "Run",
       .to = "Shoot",
       .conditions = {{.parameter = "Fire", .check = C::Check::Greater}}},
      {.from = "Run",
       .to = "Shoot",
       .conditions = {{.parameter = "Fire", .check = C::Check::IsTrue}}},
  };
  Rig rig(c);
  EXPECT_EQ(log.Count("transitions[0].to"), 1) << "names the animator's field";
  EXPECT_EQ(log.Count("\"Nowhere\""), 1);
  EXPECT_EQ(log.Count("transitions[1].conditions[0]"), 1);
  EXPECT_EQ(log.Count("Body (Animator)"), 2);

  // The same misspelt name twice gives one warning; reading the bool as a float below gives the
  // second.
  rig.animator.SetBool("Fier", true);
  rig.animator.SetBool("Fier", true);
  EXPECT_EQ(rig.animator.GetFloat("Fire"), 0) << "a bool read as a float";
  EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one warning per unknown name";

  // 24 frames cover three lengths of the 1 s clip, time enough for a repeated report to show.
  rig.host.RunFrames(24);
  EXPECT_EQ(log.Count("\"Wave\""), 1) << "an event nobody handles is reported once";
  EXPECT_TRUE(rig.animator.IsInState("Run")) << "the broken transitions were left out";
  rig.animator.SetBool("Fire", true);
  rig.host.RunFrames(1);
  EXPECT_TRUE(rig.animator.IsInState("Shoot")) << "the sound one still works";
}

// Sets goals during the inverse-kinematics pass and notes where the pass falls in the frame.
class Limbs : public Behaviour {
 public:
  // Both pointers must be set before a frame reaches an enabled Limbs, since the hooks use them
  // without a check.
  Animator* animator = nullptr;
  std::vector<std::string>* journal = nullptr;
  void OnFrame() override { journal->push_back("frame"); }
  void OnAfterFrame() override { journal->push_back("after"); }
  void OnIKPass(int layer) override {
    journal->push_back("ik" + std::to_string(layer) + "@" + std::to_string(animator->clipTime()));
    animator->SetIKPosition(IKGoal::RightHand, {1, 2, 3});
    // A weight of 2 and the NaN below lie outside 0..1 on purpose; the test reads them back as 1
    // and 0.
    animator->SetIKPositionWeight(IKGoal::RightHand, 2);
    animator->SetIKRotation(IKGoal::LeftFoot, EulerToQuat({0, 90, 0}));
    animator->SetIKRotationWeight(IKGoal::LeftFoot, std::numeric_limits<float>::quiet_NaN());
    animator->SetLookAtPosition({0, 1, 5});
    animator->SetLookAtWeight(0.5f);
  }
};

TEST(Animator, IKPassFollowsTheAdvanceEachFrameAndRecordsGoals) {
  Rig rig(FireLoop(0.5f));
  std::vector<std::string> journal;
  Limbs& limbs = rig.body.Add<Limbs>();
  limbs.animator = &rig.animator;
  limbs.journal = &journal;
  // Its pointers stay null, so a hook that reached this disabled behaviour would crash rather than
  // pass unnoticed.
  Limbs& off = rig.body.Add<Limbs>();
  off.enabled(false);
  Limbs& elsewhere = NewObject("Other").Add<Limbs>();
  // Pointing at the rig's animator must not bring the pass here; what counts is the object the
  // behaviour sits on.
  elsewhere.animator = &rig.animator;
  std::vector<std::string> elsewhereJournal;
  elsewhere.journal = &elsewhereJournal;

  rig.host.RunFrames(2);
  // The pass falls between OnFrame and OnAfterFrame and sees the time already advanced, 0.125 s in
  // the first frame and 0.25 s in the second.
  EXPECT_EQ(journal, (std::vector<std::string>{"frame", "ik0@0.125000", "after", "frame",
                                               "ik0@0.250000", "after"}));
  EXPECT_EQ(elsewhereJournal, (std::vector<std::string>{"frame", "after", "frame", "after"}))
      << "only behaviours on the animator's own object get the pass";
  Animator& a = rig.animator;
  EXPECT_EQ(a.IKPosition(IKGoal::RightHand), Vec3(1, 2, 3));
  EXPECT_EQ(a.IKPositionWeight(IKGoal::RightHand), 1) << "weights are limited to 0..1";
  EXPECT_EQ(a.IKRotationWeight(IKGoal::LeftFoot), 0) << "NaN weight reads as 0";
  // The dot product of two unit quaternions is 1 when they are the same rotation, which leaves
  // room for rounding.
  EXPECT_NEAR(glm::dot(a.IKRotation(IKGoal::LeftFoot), EulerToQuat({0, 90, 0})), 1, 1e-6);
  EXPECT_EQ(a.IKPositionWeight(IKGoal::LeftHand), 0) << "untouched goals stay at zero";
  EXPECT_EQ(a.lookAtPosition(), Vec3(0, 1, 5));
  EXPECT_EQ(a.lookAtWeight(), 0.5f);

  journal.clear();
  a.enabled(false);
  EXPECT_EQ(rig.playing(), 0u);
  rig.host.RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"frame", "after", "frame", "after"}))
      << "a disabled animator neither plays nor runs the pass";
  journal.clear();
  a.enabled(true);
  EXPECT_EQ(rig.playing(), 1u);
  rig.host.RunFrames(1);
  // The clip stood at 0.25 s when disabled, so one more frame gives 0.375 s; the two frames in
  // between added nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"frame", "ik0@0.375000", "after"}))
      << "resumes where it paused";

  Destroy(rig.body);
  // Destruction takes effect at the end of a frame, so one has to run before the count is read.
  rig.host.RunFrames(1);
  EXPECT_EQ(rig.playing(), 0u);
}

TEST(Animator, EventsMayDisableOrReplaceTheirAnimatorMidFrame) {
  Rig rig(FireLoop(0.5f));
  Animator& a = rig.animator;
  a.SetFloat("FireRate", 16);  // two loops per frame
  // Frame 1 would cross the event at 0.5 s and again at 1.5 s. Disabling at the first must cancel
  // the second and leave the clip time where it is.
  rig.receiver.onFire = [&] { a.enabled(false); };
  rig.host.RunFrames(2);
  EXPECT_EQ(FramesOf(rig.receiver.calls), (std::vector<long>{1}))
      << "the rest of the frame is not played";
  EXPECT_EQ(a.clipTime(), 0.5f) << "the clip stands at the event that stopped it";

  // Replacing the controller from its own event: the old data must stay valid until the event
  // returns, and the new controller starts afresh.
  rig.receiver.calls.clear();
  // Same clip and event under another state name, so the two controllers can be told apart.
  auto calm = FireLoop(0.5f);
  calm->states[0].name = "Calm";
  rig.receiver.onFire = [&] {
    // Without this check the event of the new controller would replace it again in frame 7.
    if (!a.IsInState("Calm")) a.SetController(calm);
  };
  a.enabled(true);
  rig.host.RunFrames(5);  // frame 3 resumes the old clip past 0.5 s; the new one starts in frame 4
  EXPECT_TRUE(a.IsInState("Calm"));
  // The old clip resumes at 0.5 s and next meets its event at 1.5 s, within the 2 s that frame 3
  // covers. The new controller is back at the default rate 1, so its clip reaches 0.125 s in frame
  // 4 and 0.5 s in frame 7.
  EXPECT_EQ(FramesOf(rig.receiver.calls), (std::vector<long>{3, 7}))
      << "once in the old, then at rate 1";
}

}  // namespace
}  // namespace sr
