/*
 * Checks when the engine calls behaviour hooks and how objects live, die and are found. Recorder
 * writes each hook it receives to one shared journal, and tests compare that journal with the
 * exact order expected. The fixture empties the journal before each test, and many tests empty it
 * again after their setup so that only the step of interest remains. The later tests cover
 * deferred destruction, scene reloads, fixed physics steps and typed lookups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/headless_host.h"

namespace sr {
namespace {

// Shared by the recorders and by the small behaviour classes inside the tests, so entries from
// different objects fall into one sequence.
std::vector<std::string> journal;

class Recorder : public Behaviour {
 public:
  std::string label;
  int order = 0;
  int ExecutionOrder() const override { return order; }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnFirstFrame() override { Note("first"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnFrame() override { Note("frame"); }
  void OnAfterFrame() override { Note("after"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  void Note(const char* hook) { journal.push_back(label + ":" + hook); }
};

// Label and order are set after Add returns. Inside a prefab or scene build the creation hooks
// wait until the build ends, so they already see both; the expected "root:created" depends on
// that.
Recorder& AddRecorder(GameObject& o, std::string label, int order = 0) {
  auto& r = o.Add<Recorder>();
  r.label = std::move(label);
  r.order = order;
  return r;
}

class EngineLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  Engine engine;
  // Declared after the engine it drives. A 0.02 s frame matches the physics step, so an ordinary
  // frame holds one physics step.
  HeadlessHost host{engine, 0.02f};
};

TEST_F(EngineLifecycle, TreeInstantiatedDuringAFrameWakesAtOnceAndStartsNextFrame) {
  const Prefab* tree = engine.prefabs().Register("Tree", [](GameObject& root) {
    AddRecorder(root, "root");
    AddRecorder(NewObject("Leaf", &root.transform()), "leaf");
  });
  class Spawner : public Behaviour {
   public:
    const Prefab* prefab = nullptr;
    void OnFrame() override {
      // Spawns in the first frame only, which keeps the second frame's journal to the tree's own
      // hooks.
      if (done) return;
      done = true;
      Instantiate(*prefab);
      journal.push_back("spawned");
    }
    bool done = false;
  };
  NewObject("Spawner").Add<Spawner>().prefab = tree;

  host.RunFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"root:created", "root:enabled", "leaf:created",
                                               "leaf:enabled", "spawned"}))
      << "hooks of a tree built mid-frame run when its build ends; frame steps wait for the "
         "first-frame step";
  journal.clear();
  host.RunFrames(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"root:first", "leaf:first", "root:physics", "leaf:physics",
                                      "root:frame", "leaf:frame", "root:after", "leaf:after"}));
}

// B has order -10 and so gets its first-frame hook before A, but creation hooks and the per-frame
// passes still follow creation order.
TEST_F(EngineLifecycle, SceneLoadWakesEverythingThenStartsByExecutionOrder) {
  engine.RegisterScene(0, [](Engine&) {
    AddRecorder(NewObject("A"), "a", 0);
    AddRecorder(NewObject("B"), "b", -10);
    GameObject& hidden = NewObject("Hidden");
    hidden.SetActive(false);
    AddRecorder(hidden, "hidden");
  });
  engine.LoadScene(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled", "b:created", "b:enabled"}))
      << "designer fields are set before creation; inactive objects wait";
  journal.clear();
  // A step of 1 s is far longer than the 0.02 s frame, so the journal holds no physics entries.
  engine.time().fixedDeltaTime = 1.0f;  // no physics step in this frame
  host.RunFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:first", "a:first", "a:frame", "b:frame",
                                               "a:after", "b:after"}));
}

// Behaviours of classes with only some per-frame hooks, made before and after the scene has seen
// those classes, and one that waits disabled before its first frame.
TEST_F(EngineLifecycle, PassesKeepCreationOrderWhateverHooksAClassHasAndLateStartersStartOnce) {
  class FrameOnly : public Behaviour {
   public:
    std::string label;
    void OnFrame() override { journal.push_back(label + ":frame"); }
  };
  class AfterOnly : public Behaviour {
   public:
    std::string label;
    void OnAfterFrame() override { journal.push_back(label + ":after"); }
  };
  engine.time().fixedDeltaTime = 1.0f;  // no physics step in these frames
  NewObject("A").Add<FrameOnly>().label = "a";
  NewObject("B").Add<AfterOnly>().label = "b";
  Recorder& late = AddRecorder(NewObject("C"), "c");
  // Switched off before a frame has run, so its first-frame hook is still owed when it is enabled
  // later.
  late.enabled(false);
  NewObject("D").Add<FrameOnly>().label = "d";
  journal.clear();
  host.RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "d:frame", "b:after", "a:frame",
                                               "d:frame", "b:after"}));

  journal.clear();
  // Added after two frames have run, so the scene has already met this class; e must still come
  // after b and c in the after pass.
  NewObject("E").Add<AfterOnly>().label = "e";
  late.enabled(true);
  host.RunFrames(1);
  late.enabled(false);
  late.enabled(true);
  host.RunFrames(1);
  // Although enabled late, c runs between a and d, where it was created. The second switch off and
  // on gives disabled and enabled entries but no second "c:first".
  EXPECT_EQ(journal, (std::vector<std::string>{"c:enabled", "c:first", "a:frame", "c:frame",
                                               "d:frame", "b:after", "c:after", "e:after",
                                               "c:disabled", "c:enabled", "a:frame", "c:frame",
                                               "d:frame", "b:after", "c:after", "e:after"}))
      << "a behaviour starts once, however often it waits disabled";
}

// A behaviour is active only while its own switch, its object's flag and those of the ancestors
// are all on. Hooks mark changes of that combined state, so clearing the child's flag under an
// inactive parent, or setting the parent again, adds nothing to the journal.
TEST_F(EngineLifecycle, AncestorActivityDrivesEnableAndDisable) {
  GameObject& parent = NewObject("Parent");
  GameObject& child = NewObject("Child", &parent.transform());
  Recorder& r = AddRecorder(child, "child");
  journal.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(r.isActiveAndEnabled());
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.activeInHierarchy()) << "its own flag still holds it back";
  child.SetActive(true);
  // The behaviour's own switch takes effect at once, which gives the second disabled and enabled
  // pair.
  r.enabled(false);
  r.enabled(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"child:disabled", "child:enabled", "child:disabled",
                                               "child:enabled"}));
}

TEST_F(EngineLifecycle, DestructionWaitsForTheEndOfTheFrameThenHandlesReadNull) {
  GameObject& doomed = NewObject("Doomed");
  GameObject& kid = NewObject("Kid", &doomed.transform());
  Recorder& r = AddRecorder(kid, "kid");
  Ref<GameObject> handle(doomed);
  Ref<Recorder> behaviourHandle(r);
  Ref<GameObject> kidHandle(kid);
  host.RunFrames(1);
  journal.clear();

  // Destroying the parent takes the child and its behaviour along, so the three handles go null
  // together at the end of the next frame.
  Destroy(doomed);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  host.RunFrames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(kidHandle);
  EXPECT_FALSE(behaviourHandle);
  EXPECT_EQ(journal.back(), "kid:destroyed");
  EXPECT_EQ(engine.scene().objectCount(), 0u);
#ifndef NDEBUG
  // Reaching through a dead handle stops a debug build at once instead of reading null.
  EXPECT_DEATH((void)handle->name(), "the target is gone");
  EXPECT_DEATH((void)(*behaviourHandle).enabled(), "the target is gone");
#endif
}

// Destroying a behaviour, unlike destroying its object, leaves the object in the scene.
TEST_F(EngineLifecycle, DestroyingOneBehaviourKeepsItsObject) {
  GameObject& o = NewObject("Holder");
  Recorder& r = AddRecorder(o, "r");
  Ref<Recorder> handle(r);
  Destroy(r);
  host.RunFrames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(o.Get<Recorder>(), nullptr);
  EXPECT_EQ(engine.scene().objectCount(), 1u);
}

TEST_F(EngineLifecycle, ReloadKeepsOnlySurvivingObjects) {
  int builds = 0;
  engine.RegisterScene(0, [&](Engine&) {
    // Counts the first load and the reload, hence 2 at the end.
    ++builds;
    NewObject("Level");
  });
  engine.LoadScene(0);
  GameObject& keeper = NewObject("Keeper");
  keeper.SurviveReloads();
  // Not marked itself; it has to survive because its parent does.
  NewObject("Child", &keeper.transform());
  Ref<GameObject> level(engine.scene().Find("Level"));

  class Reloader : public Behaviour {
   public:
    // The request comes from inside a frame, while the object that makes it is due to go; one
    // RunFrames call is enough to complete the reload.
    void OnFrame() override { Engine::Current().ReloadScene(); }
  };
  NewObject("Reloader").Add<Reloader>();
  host.RunFrames(1);

  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(level);
  EXPECT_NE(engine.scene().Find("Keeper"), nullptr);
  EXPECT_NE(engine.scene().Find("Child"), nullptr);
  EXPECT_NE(engine.scene().Find("Level"), nullptr);
  EXPECT_EQ(engine.scene().Find("Reloader"), nullptr);
}

// Sixty frames of 1/60 s make 1 s of game time, which holds 50 physics steps of 0.02 s. At time
// scale 0 game time stands still, so physics stops while the frame hooks go on.
TEST_F(EngineLifecycle, FixedStepsFollowGameTime) {
  GameObject& o = NewObject("Stepper");
  AddRecorder(o, "s");
  // A second host on the same engine, used in place of the fixture's to get a different frame
  // length.
  HeadlessHost sixty(engine, 1.0f / 60.0f);
  sixty.RunFrames(1);  // first-frame step
  journal.clear();
  sixty.RunFrames(60);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "s:physics"), 50);
  engine.time().timeScale = 0;
  journal.clear();
  sixty.RunFrames(30);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "s:physics"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "s:frame"), 30)
      << "frames still run at time scale 0";
}

// Scene order puts a child before the next root, so Hidden under A comes ahead of B. Searches skip
// inactive objects unless asked with true, whereas GetInParent here finds a behaviour on the
// inactive object it starts from.
TEST_F(EngineLifecycle, LookupsFollowSceneOrder) {
  GameObject& a = NewObject("A");
  GameObject& hidden = NewObject("Hidden", &a.transform());
  hidden.SetActive(false);
  Recorder& inHidden = AddRecorder(hidden, "h");
  Recorder& inB = AddRecorder(NewObject("B"), "b");
  EXPECT_EQ(engine.scene().FindFirstActive<Recorder>(), &inB);
  EXPECT_EQ(a.GetInChildren<Recorder>(), nullptr);
  EXPECT_EQ(a.GetInChildren<Recorder>(true), &inHidden);
  EXPECT_EQ(hidden.GetInParent<Recorder>(), &inHidden);
  const auto all = engine.scene().FindAll<Recorder>(true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], &inHidden);
  EXPECT_EQ(all[1], &inB);
}

// An interface that sits at a non-zero offset inside the behaviours that have it.
struct Scored {
  virtual ~Scored() = default;
  [[nodiscard]] virtual int score() const = 0;
};
class ScoredRecorder : public Recorder, public Scored {
 public:
  [[nodiscard]] int score() const override { return 7; }
};
class OtherScored : public Behaviour, public Scored {
 public:
  long padding[3] = {};
  [[nodiscard]] int score() const override { return 9; }
};

TEST_F(EngineLifecycle, TypedLookupsGiveTheRightPartOfEachClassEveryTime) {
  GameObject& o = NewObject("O");
  Recorder& plain = AddRecorder(o, "p");
  auto& scored = o.Add<ScoredRecorder>();
  auto& other = o.Add<OtherScored>();
  // Asked twice: the second answer comes from what the first one learnt.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Scored*> all;
    o.GetAll<Scored>(all);
    ASSERT_EQ(all.size(), 2u);
    // Comparing with static_cast checks the adjusted address, and the sum 7 + 9 = 16 below calls
    // through both pointers.
    EXPECT_EQ(all[0], static_cast<Scored*>(&scored));
    EXPECT_EQ(all[1], static_cast<Scored*>(&other));
    EXPECT_EQ(all[0]->score() + all[1]->score(), 16);
    // ScoredRecorder is a Recorder too; the plain one is returned because it was added first.
    EXPECT_EQ(o.Get<Recorder>(), &plain);
    EXPECT_EQ(o.Get<ScoredRecorder>(), &scored);
    EXPECT_EQ(o.Get<OtherScored>(), &other);
    // A class without the requested part must give null on both passes, so a remembered miss is
    // covered as well.
    EXPECT_EQ(BehaviourCast<Scored>(&plain), nullptr);
    EXPECT_EQ(BehaviourCast<Recorder>(&other), nullptr);
  }
}

}  // namespace
}  // namespace sr
