#include <gtest/gtest.h>

#include <unistd.h>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input_recording.h"
#include "platform/core/recording_round_trip.h"
#include "platform/core/scene.h"

namespace sr {
namespace {

// Takes clicks as a button does, and a replay.
class Control : public Behaviour {
 public:
  bool CallOperation(std::string_view name, const OpArg&) override {
    return name == "Click" || name == "ReplayButton";
  }
};

TEST(InputRecording, SavedFramesReplayTheSameInputEdgesIncluded) {
  Engine engine;
  GameObject& canvas = NewObject("HudCanvas");
  NewObject("Main Camera", &canvas.transform());
  GameObject& camera = NewObject("Main Camera", &canvas.transform());
  Control& button = NewObject("Button", &camera.transform()).Add<Control>();
  InputRecording rec;
  rec.SetMeta("store.s.levels", "1,2 3");
  Input live;
  auto capture = [&](float delta) {
    rec.Capture(live, delta, {1080, 1920});
    live.EndFrame();
  };
  live.SetPointer(true);  // pressed and released before the same frame
  live.SetPointer(false);
  live.SetKey(Key::R, true);
  live.touches = {{0, {540, 600}, {0, 0}, TouchPhase::Began}};
  live.Click(button);
  Control& hud = NewObject("HUD, main").Add<Control>();
  live.Queue(hud, "ReplayButton");  // the window's pause panel restarts this way
  capture(1.0f / 60);
  live.RunCalls();
  live.SetKey(Key::R, false);
  live.touches = {{0, {551.5f, 600}, {11.5f, 0}, TouchPhase::Moved}};
  capture(1.0f / 60);
  capture(1.0f / 60);  // a repeat
  live.touches.clear();
  capture(0.0312345f);

  InputRecording back;
  ASSERT_NO_FATAL_FAILURE(test::SaveAndLoad(rec, back, "rec"));
  ASSERT_EQ(back.frameCount(), 4u);
  ASSERT_NE(back.Meta("store.s.levels"), nullptr);
  EXPECT_EQ(*back.Meta("store.s.levels"), "1,2 3");

  Input replayed;
  const auto& f0 = back.Apply(0, replayed);
  EXPECT_TRUE(replayed.pointerPressed() && replayed.pointerReleased());
  EXPECT_FALSE(replayed.pointerHeld());
  EXPECT_TRUE(replayed.KeyPressed(Key::R) && replayed.KeyHeld(Key::R));
  using Request = InputRecording::Request;
  EXPECT_EQ(f0.requests,
            (std::vector<Request>{{"HudCanvas/Main Camera#1/Button", "Control", "Click"},
                                  {"HUD, main", "Control", "ReplayButton"}}));
  EXPECT_EQ(InputRecording::FindTarget(engine.scene(), f0.requests[1]), &hud);
  EXPECT_TRUE(back.frame(1).requests.empty());
  replayed.EndFrame();
  back.Apply(2, replayed);
  EXPECT_FALSE(replayed.KeyHeld(Key::R));
  ASSERT_EQ(replayed.touches.size(), 1u);
  EXPECT_EQ(replayed.touches[0].deltaPosition.x, 11.5f);
  EXPECT_EQ(replayed.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(back.frame(3).delta, 0.0312345f);
  EXPECT_TRUE(back.frame(3).touches.empty());
}

// Floats that a short text would round: each comes back with the same bits.
TEST(InputRecording, SavedFloatsComeBackExactly) {
  const float values[] = {0.1f,    1.0f / 3,     16777215.0f, 123456.789f, FLT_MAX,
                          FLT_MIN, FLT_TRUE_MIN, -0.0f,       -2.7182817f};
  InputRecording rec;
  Input live;
  for (const float v : values) {
    live.pointerPosition = {v, -v};
    live.touches = {{0, {v, -v}, {-v, v}, TouchPhase::Moved}};
    rec.Capture(live, std::abs(v), {1080, 1920});
    live.EndFrame();
  }
  InputRecording back;
  ASSERT_NO_FATAL_FAILURE(test::SaveAndLoad(rec, back, "floats"));
  ASSERT_EQ(back.frameCount(), std::size(values));
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const float v = values[i];
    const InputRecording::Frame& f = back.frame(i);
    EXPECT_EQ(bits(f.delta), bits(std::abs(v))) << v;
    EXPECT_EQ(bits(f.pointer.x), bits(v)) << v;
    EXPECT_EQ(bits(f.pointer.y), bits(-v)) << v;
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(bits(f.touches[0].position.x), bits(v)) << v;
    EXPECT_EQ(bits(f.touches[0].position.y), bits(-v)) << v;
    EXPECT_EQ(bits(f.touches[0].deltaPosition.x), bits(-v)) << v;
    EXPECT_EQ(bits(f.touches[0].deltaPosition.y), bits(v)) << v;
  }
}

TEST(InputRecording, PathsTellSiblingsOfOneNameApart) {
  Engine engine;
  GameObject& root = NewObject("Canvas");
  NewObject("Panel", &root.transform());
  GameObject& second = NewObject("Panel", &root.transform());
  GameObject& button = NewObject("Play Button", &second.transform());
  EXPECT_EQ(InputRecording::PathOf(button), "Canvas/Panel#1/Play Button");
  EXPECT_EQ(InputRecording::Find(engine.scene(), "Canvas/Panel#1/Play Button"), &button);
  EXPECT_EQ(InputRecording::Find(engine.scene(), "Canvas/Panel#2"), nullptr);
}

TEST(InputRecording, ADamagedFileIsRefusedWithItsLine) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("spoolrun_bad_" + std::to_string(::getpid()) + ".rec");
  std::ofstream(file) << "spoolrun-input 1\nF d=0.016\nF t=0,9,1,2,3,4\n";
  InputRecording rec;
  std::string error;
  EXPECT_FALSE(rec.Load(file, error));
  EXPECT_NE(error.find(":3: unreadable field"), std::string::npos) << error;
  EXPECT_EQ(rec.frameCount(), 0u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace sr
