// The window program as a player meets it, under a virtual display (the test runs inside
// xvfb-run): real key presses through the X server, the exit status and the time the quit takes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include "platform/storage/temp_folder.h"
#include "support/shell_command.h"

namespace sr {
namespace {

using Clock = std::chrono::steady_clock;
using test::RunShell;

// `spoolrun play` on `profile`, its output in `out`; the child's pid.
pid_t StartPlay(const std::string& profile, const std::string& out) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen((out + ".err").c_str(), "w", stderr))
    ::_exit(126);
  // The window system's libraries that SDL loads at run time and unloads on quit leave
  // allocations the leak checker can neither name nor suppress; every other test checks ours.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string options = std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
  ::setenv("ASAN_OPTIONS", options.c_str(), 1);
  ::execl(SPOOLRUN_COMMAND, "spoolrun", "play", "--profile", profile.c_str(), nullptr);
  ::_exit(127);
}

// Waits up to `limit` for the child to exit; its exit status, or -1 (then it is killed).
int WaitFor(pid_t pid, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  int raw = 0;
  while (::waitpid(pid, &raw, WNOHANG) == 0) {
    if (Clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int Field(const std::string& text, const std::string& name) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(name + "=(\\d+)")) ? std::stoi(m[1]) : 0;
}

TEST(WindowProgram, APlayerStartsWithSpaceSteersWithDAndQuitsThroughThePausePanelPromptly) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
  test::TempFolder profile, logs;
  const std::string out = (logs / "play.txt").string();
  const pid_t pid = StartPlay(profile.path().string(), out);
  ASSERT_GT(pid, 0);

  const test::CommandResult found =
      RunShell("timeout 60 xdotool search --sync --onlyvisible --name '^Spoolrun$' | head -n 1");
  const std::string window = found.output.substr(0, found.output.find('\n'));
  if (window.empty()) {
    WaitFor(pid, std::chrono::seconds(0));
    FAIL() << "no window: " << test::ReadBytes(out + ".err");
  }
  // A phone-shaped window, 540 x 960 on this 1280 x 1024 display.
  const std::string geometry = RunShell("xdotool getwindowgeometry --shell " + window).output;
  EXPECT_EQ(Field(geometry, "WIDTH"), 540) << geometry;
  EXPECT_EQ(Field(geometry, "HEIGHT"), 960) << geometry;

  ASSERT_EQ(RunShell("xdotool windowfocus --sync " + window).status, 0);
  EXPECT_EQ(RunShell("xdotool key space sleep 0.3 keydown d sleep 0.5 keyup d sleep 0.2").status,
            0);
  // Esc opens the pause panel on Resume; three steps down is Quit.
  EXPECT_EQ(RunShell("xdotool key Escape sleep 0.3 key Down Down Down sleep 0.3").status, 0);

  const auto quit = Clock::now();
  EXPECT_EQ(RunShell("xdotool key Return").status, 0);
  const int status = WaitFor(pid, std::chrono::seconds(20));
  const double seconds = std::chrono::duration<double>(Clock::now() - quit).count();
  EXPECT_EQ(status, 0) << test::ReadBytes(out + ".err");
  // Generous for a shared machine and the sanitizer build: the key's own round trip through X,
  // the last frame, the window's teardown and the process's exit.
  EXPECT_LT(seconds, 0.5);

  const std::string said = test::ReadBytes(out);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(said, m, std::regex(R"(runner at x (-?[0-9.]+))"))) << said;
  EXPECT_GT(std::stof(m[1]), 0.5f) << said;
}

}  // namespace
}  // namespace sr
