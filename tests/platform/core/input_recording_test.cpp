/*
 * Captures live input frame by frame, saves it to a file, loads it back and checks that applying
 * the loaded frames gives the same input. Clicks are stored as a path, a type name and an
 * operation, so other tests check that paths lead back to the right object. The rest feed the
 * reader text and files that reach or pass its limits, and check both the refusal and the line
 * number it names.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  // Second sibling of the same name, so the path to the button below it needs the #1 suffix.
  GameObject& camera = NewObject("Main Camera", &canvas.transform());
  Control& button = NewObject("Button", &camera.transform()).Add<Control>();
  InputRecording rec;
  rec.SetMeta("store.s.levels", "1,2 3");
  Input live;
  // Captures before EndFrame, while the presses, releases and clicks of this frame are still there
  // to record.
  auto capture = [&](float delta) {
    rec.Capture(live, delta, {1080, 1920});
    live.EndFrame();
  };
  live.SetPointer(true);  // pressed and released before the same frame
  live.SetPointer(false);
  live.SetKey(Key::R, true);
  live.touches = {{0, {540, 600}, {0, 0}, TouchPhase::Began}};
  live.Click(button);
  // The name holds a comma and a space, which the file also uses between values and between
  // fields, so it must survive saving unharmed.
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
  // A failed ASSERT inside the helper returns only from the helper; this wrapper stops the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(test::SaveAndLoad(rec, back, "rec"));
  // The repeated third capture still counts as a frame of its own.
  ASSERT_EQ(back.frameCount(), 4u);
  ASSERT_NE(back.Meta("store.s.levels"), nullptr);
  EXPECT_EQ(*back.Meta("store.s.levels"), "1,2 3");

  Input replayed;
  const auto& f0 = back.Apply(0, replayed);
  // Both edges fell within one frame, so the pointer reads as pressed and released but not held.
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
  // Frame 1, where R went up, is skipped on purpose. R must still read as up, so applying a frame
  // has to set the held state itself and not rely on the frame before it. The touch is that of
  // frame 1, which this frame repeats.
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
  // Includes a fraction with no short decimal form, the largest and smallest normal floats, the
  // smallest subnormal and negative zero.
  const float values[] = {0.1f,    1.0f / 3,     16777215.0f, 123456.789f, FLT_MAX,
                          FLT_MIN, FLT_TRUE_MIN, -0.0f,       -2.7182817f};
  InputRecording rec;
  Input live;
  for (const float v : values) {
    // Opposite signs in neighbouring fields make a swap of x and y, or of position and delta, show
    // up.
    live.pointerPosition = {v, -v};
    live.touches = {{0, {v, -v}, {-v, v}, TouchPhase::Moved}};
    // The delta takes the absolute value because the reader refuses a negative one, as the "F
    // d=-1" case below shows.
    rec.Capture(live, std::abs(v), {1080, 1920});
    live.EndFrame();
  }
  InputRecording back;
  ASSERT_NO_FATAL_FAILURE(test::SaveAndLoad(rec, back, "floats"));
  ASSERT_EQ(back.frameCount(), std::size(values));
  // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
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
  // Siblings count from 0, so two panels end at #1.
  EXPECT_EQ(InputRecording::Find(engine.scene(), "Canvas/Panel#2"), nullptr);
  // An index that is not a small count names no object (and is no arithmetic on a huge int).
  for (const char* path : {"Canvas/Panel#-2147483648", "Canvas/Panel#2147483648",
                           "Canvas/Panel#-1", "Canvas/Panel#+1"})
    EXPECT_EQ(InputRecording::Find(engine.scene(), path), nullptr) << path;
}

// The result of reading `text` as a recording: "ok N" with N frames, or the error.
std::string ReadOf(const std::string& text) {
  std::istringstream in(text);
  InputRecording rec;
  std::string error;
  return rec.Read(in, error) ? "ok " + std::to_string(rec.frameCount()) : error;
}

// A recording is a file from outside: a repeat costs no memory, and what passes a stated limit,
// or a number that does not fit its field, is refused with its line.
TEST(InputRecording, IsReadWithinBoundsAndRefusedWithTheLineThatPassesOne) {
  const std::string head = "spoolrun-input 1\nF d=0.016\n";
  std::string clicks = "F";
  for (std::size_t i = 0; i < InputRecording::kMaxFrameRequests; ++i)
    clicks += " c=Canvas/Panel/Button" + std::to_string(i);
  const std::string most = std::to_string(InputRecording::kMaxFrames - 2);
  {
    // A frame of as many clicks as one may hold, repeated to the longest recording: one copy.
    std::istringstream in(head + clicks + "\nR " + most + "\n");
    InputRecording rec;
    std::string error;
    ASSERT_TRUE(rec.Read(in, error)) << error;
    ASSERT_EQ(rec.frameCount(), InputRecording::kMaxFrames);
    // The same address for the first and last of the repeated frames shows that they share one
    // stored frame.
    EXPECT_EQ(&rec.frame(1), &rec.frame(InputRecording::kMaxFrames - 1));
    EXPECT_EQ(rec.frame(InputRecording::kMaxFrames - 1).requests.size(),
              InputRecording::kMaxFrameRequests);
  }
  // Several numbers sit just past a type's range: 2147483648 is one more than a 32-bit int holds,
  // and 4294967296 would wrap to 0 if cut to 32 bits.
  const struct {
    std::string lines;
    std::string error;
  } cases[] = {
      {clicks + " c=OneMore\n", "3: more than 16 requests in one frame"},
      {"F\nR " + most + "\nF\n", "5: the recording is longer than"},
      {"R " + std::to_string(InputRecording::kMaxFrames) + "\n", "3: the recording is longer than 2160000 frames with a repeat of 2160000"},
      {"R 99999999999999999999999\n", "3: a repeat needs"},
      {"F c=" + std::string(InputRecording::kMaxRequestBytes + 1, 'x') + "\n",
       "3: a request longer than 256 bytes"},
      {"F " + std::string(InputRecording::kMaxLineBytes, 'x') + "\n", "3: a line longer than"},
      {"F t=0,0,1,1,0,0 t=1,0,1,1,0,0 t=2,0,1,1,0,0 t=3,0,1,1,0,0 t=4,0,1,1,0,0 t=5,0,1,1,0,0 "
       "t=6,0,1,1,0,0 t=7,0,1,1,0,0 t=8,0,1,1,0,0 t=9,0,1,1,0,0 t=10,0,1,1,0,0\n",
       "3: more than 10 touches in one frame"},
      {"F w=2147483648,100\n", "3: unreadable field 'w="},
      {"F w=-5,100\n", "3: unreadable field 'w="},
      {"F t=4294967296,0,1,1,0,0\n", "3: unreadable field 't="},
      {"F d=nan\n", "3: unreadable field 'd=nan'"},
      {"F d=-1\n", "3: unreadable field 'd=-1'"},
      {"F p=inf,0\n", "3: unreadable field 'p=inf,0'"},
      {"F k=99999999999/-\n", "3: unreadable field 'k="},
  };
  for (const auto& c : cases) {
    const std::string got = ReadOf(head + c.lines);
    // Searching backwards from position 0 can match only at the start, so the expected text is a
    // prefix and the rest of the message is free. A result of "ok N" fails as well.
    EXPECT_EQ(got.rfind(c.error, 0), 0u) << c.lines.substr(0, 80) << " gave " << got;
  }
}

TEST(InputRecording, AFileThatIsNotARegularOneOrTooLargeIsRefusedUnread) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("spoolrun_rec_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Nothing writes to this pipe, so a plain blocking open for reading would hang the test; the
  // loader has to look at the file type first.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  { std::ofstream(folder / "huge") << "spoolrun-input 1\n"; }
  // Grows the file to one byte over the limit. Its first line is a valid header, so the size is
  // what gets it refused.
  std::filesystem::resize_file(folder / "huge", InputRecording::kMaxFileBytes + 1);
  InputRecording rec;
  std::string error;
  EXPECT_FALSE(rec.Load(folder / "fifo", error));
  EXPECT_NE(error.find("it is not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(rec.Load(folder / "huge", error));
  EXPECT_NE(error.find("it is larger than 128 MiB"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

TEST(InputRecording, ADamagedFileIsRefusedWithItsLine) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("spoolrun_bad_" + std::to_string(::getpid()) + ".rec");
  // The unnamed stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(file) << "spoolrun-input 1\nF d=0.016\nF t=0,9,1,2,3,4\n";
  InputRecording rec;
  std::string error;
  EXPECT_FALSE(rec.Load(file, error));
  // Load puts something before the line number, so the text is searched for anywhere and not just
  // at the start.
  EXPECT_NE(error.find(":3: unreadable field"), std::string::npos) << error;
  EXPECT_EQ(rec.frameCount(), 0u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace sr
