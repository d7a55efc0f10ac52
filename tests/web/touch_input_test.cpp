#include "web/touch_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_rect.h"

namespace sr {
namespace {

constexpr Vec2 kScreen{1080, 1920};

class Taps : public Behaviour {
 public:
  int count = 0;
  bool CallOperation(std::string_view name, const OpArg&) override {
    if (name != "Tap") return false;
    ++count;
    return true;
  }
};

// One canvas with a 200 x 200 button in the middle of the screen.
class TouchInputTest : public ::testing::Test {
 protected:
  TouchInputTest() {
    Canvas& canvas = NewObject("Canvas").Add<Canvas>();
    GameObject& object = NewObject("Play", &canvas.transform());
    object.Add<LayoutRect>().size = {200, 200};
    object.Add<Button>().Bind(object, "Tap");
    taps = &object.Add<Taps>();
    canvases.push_back(&canvas);
    hud.Build(canvases, kScreen);
  }

  // The touch the next frame sees, if any; the frame runs as the web host runs it, where the
  // mouse and keys write the frame's touches first.
  std::vector<Touch> Frame() {
    input.touches.clear();
    touch.BeforeFrame(input);
    std::vector<Touch> seen = input.touches;
    engine.RunFrame(1.0f / 60);
    return seen;
  }

  Engine engine;
  HudLayout hud;
  std::vector<Canvas*> canvases;
  Taps* taps = nullptr;
  Input& input = engine.input();
  TouchInput touch;
  const Vec2 centre = kScreen * 0.5f;
  const Vec2 corner{50, 50};
};

TEST_F(TouchInputTest, TheFirstFingerIsTouchZeroAndOthersAreIgnoredUntilItLifts) {
  touch.Down(7, corner, hud, input);
  touch.Down(8, centre, hud, input);  // a second finger lands on the button
  ASSERT_EQ(Frame().size(), 1u);
  touch.Move(8, centre + Vec2(300, 0));
  touch.Move(7, corner + Vec2(40, 0));
  std::vector<Touch> seen = Frame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fingerId, 0);
  EXPECT_EQ(seen[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(seen[0].deltaPosition.x, 40);
  touch.Up(8, centre, hud, input);
  EXPECT_EQ(Frame()[0].phase, TouchPhase::Stationary);
  touch.Up(7, corner, hud, input);
  EXPECT_EQ(Frame()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(taps->count, 0) << "the second finger's tap on the button counts for nothing";

  // With the screen free again, the next finger is touch 0.
  touch.Down(8, centre, hud, input);
  seen = Frame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.pointerPosition, centre);
}

TEST_F(TouchInputTest, ATapClicksTheButtonItStartedAndEndedOn) {
  struct Case {
    Vec2 down, up;
    bool cancel;
    int clicks;
  };
  const Case cases[] = {
      {centre, centre + Vec2(50, 0), false, 1},  // sliding within the button still taps it
      {centre, corner, false, 0},                // slid off
      {corner, centre, false, 0},                // slid on
      {centre, centre, true, 0},                 // the page took the finger away
  };
  int expected = 0;
  for (const Case& c : cases) {
    touch.Down(1, c.down, hud, input);
    if (c.cancel) touch.Cancel(input);
    touch.Up(1, c.up, hud, input);
    Frame();
    Frame();
    expected += c.clicks;
    EXPECT_EQ(taps->count, expected) << "down at " << c.down.x << ", up at " << c.up.x;
  }
}

// The start control fills the screen: a finger that lands on it and drags starts the run at
// once and goes on steering; on a smaller button a drag clicks nothing until the lift.
TEST_F(TouchInputTest, HoldingAndDraggingOnTheStartControlStartsTheRunAtOnce) {
  Canvas& canvas = NewObject("Start").Add<Canvas>();
  canvas.sortOrder =
      -1;  // behind the small button, as the HUD's start control is behind its strips
  GameObject& start = NewObject("PlayButton", &canvas.transform());
  LayoutRect& fill = start.Add<LayoutRect>();
  fill.anchorMin = {0, 0};
  fill.anchorMax = {1, 1};
  fill.size = {0, 0};
  start.Add<Button>().Bind(start, "Tap");
  Taps& starts = start.Add<Taps>();
  canvases.push_back(&canvas);
  hud.Build(canvases, kScreen);

  touch.Down(1, corner, hud, input);
  Frame();
  touch.Move(1, corner + Vec2(TouchInput::kDragToStart / 2, 0));
  Frame();
  EXPECT_EQ(starts.count, 0) << "a finger settling is not a drag";
  touch.Move(1, corner + Vec2(TouchInput::kDragToStart + 10, 0));
  const std::vector<Touch> seen = Frame();
  EXPECT_EQ(starts.count, 1) << "the drag started the run with the finger still down";
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Moved);
  touch.Move(1, corner + Vec2(200, 0));
  EXPECT_EQ(Frame()[0].phase, TouchPhase::Moved);
  touch.Up(1, corner + Vec2(200, 0), hud, input);
  Frame();
  EXPECT_EQ(starts.count, 1) << "the lift does not start it again";

  touch.Down(2, centre, hud, input);  // the small button, over the start control
  touch.Move(2, centre + Vec2(90, 0));
  Frame();
  EXPECT_EQ(taps->count, 0);
  EXPECT_EQ(starts.count, 1);
}

// Reloads the scene when its button is tapped, noting whether a frame was running.
class Reloader : public Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  bool CallOperation(std::string_view name, const OpArg&) override {
    if (name != "Reload") return false;
    journal->push_back(Engine::Current().inFrame() ? "in frame" : "between frames");
    Engine::Current().ReloadScene();
    return true;
  }
};

// The web host's step: events, then BeforeFrame, then the frame. A tap that loads a scene is
// queued, not run, before the frame, and its load comes at the end of the frame.
TEST(TouchInputFrame, ATapThatLoadsASceneIsHandledInsideTheFrame) {
  Engine engine;
  std::vector<std::string> journal;
  int builds = 0;
  std::vector<Canvas*> canvases;
  engine.RegisterScene(0, [&](Engine&) {
    ++builds;
    Canvas& canvas = NewObject("Canvas").Add<Canvas>();
    GameObject& object = NewObject("Next", &canvas.transform());
    object.Add<LayoutRect>().size = {200, 200};
    object.Add<Button>().Bind(object, "Reload");
    object.Add<Reloader>().journal = &journal;
    canvases = {&canvas};
  });
  engine.LoadScene(0);
  HudLayout hud;
  hud.Build(canvases, kScreen);
  const Ref<GameObject> next(engine.scene().Find("Next"));
  TouchInput touch;
  Input& input = engine.input();

  touch.Down(3, kScreen * 0.5f, hud, input);
  touch.Up(3, kScreen * 0.5f, hud, input);
  touch.BeforeFrame(input);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(input.calls().size(), 1u);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(journal, std::vector<std::string>{"in frame"});
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(next) << "the tapped scene is gone at the end of the frame";
}

}  // namespace
}  // namespace sr
