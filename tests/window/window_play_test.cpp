// The window program as a player meets it, under a virtual display (the test runs inside
// xvfb-run): real key presses through the X server, the exit status, and a quit that does not
// hang.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

#include "platform/storage/temp_folder.h"
#include "support/shell_command.h"
#include "window/window_program.h"

namespace sr {
namespace {

using Clock = std::chrono::steady_clock;
using test::RunShell;

TEST(WindowProgram, APlayerStartsWithSpaceSteersWithDAndQuitsThroughThePausePanelPromptly) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
  test::TempFolder profile, logs;
  test::WindowProgram play({"play", "--profile", profile.path().string()},
                           (logs / "play.txt").string());
  ASSERT_TRUE(play.started());
  const std::string window = play.Window();
  ASSERT_FALSE(window.empty()) << "no window: " << play.Errors();
  // A phone-shaped window, 540 x 960 on this 1280 x 1024 display.
  EXPECT_EQ(play.WindowSize().width, 540);
  EXPECT_EQ(play.WindowSize().height, 960);

  // The window shows before the game is made; the keys go once its start screen is up (keys
  // pressed earlier wait for it, but would all come in one frame).
  EXPECT_EQ(
      RunShell("sleep 2; xdotool key space sleep 0.3 keydown d sleep 0.5 keyup d sleep 0.2").status,
      0);
  // Esc opens the pause panel on Resume; three steps down is Quit.
  EXPECT_EQ(RunShell("xdotool key Escape sleep 0.3 key Down Down Down sleep 0.3").status, 0);

  const auto quit = Clock::now();
  EXPECT_EQ(RunShell("xdotool key Return").status, 0);
  const int status = play.Exit(std::chrono::seconds(20), false);
  const double seconds = std::chrono::duration<double>(Clock::now() - quit).count();
  EXPECT_EQ(status, 0) << play.Errors();
  // Not a timing: a quit that waits on something (the sound worker, a save, a thread) hangs for
  // seconds or until killed, while one that goes straight out takes well under a second even on a
  // loaded machine under the sanitizer.
  EXPECT_LT(seconds, 5.0);

  const std::string said = play.Output();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(said, m, std::regex(R"(runner at x (-?[0-9.]+))"))) << said;
  EXPECT_GT(std::stof(m[1]), 0.5f) << said;
}

}  // namespace
}  // namespace sr
