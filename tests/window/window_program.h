// The window program run as a person runs it, under the virtual display the test runs in
// (xvfb-run): started with its arguments, its output kept in files the test reads as it goes,
// keys and the mouse through the X server (xdotool), and its end awaited with a bound.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/temp_folder.h"
#include "support/shell_command.h"

namespace sr::test {

class WindowProgram {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `spoolrun` with `args`; its output goes to `out` (and `out`.err).
  WindowProgram(const std::vector<std::string>& args, std::string out) : out_(std::move(out)) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    if (!std::freopen(out_.c_str(), "w", stdout) ||
        !std::freopen((out_ + ".err").c_str(), "w", stderr))
      ::_exit(126);
    // The window system's libraries that SDL loads at run time and unloads on quit leave
    // allocations the leak checker can neither name nor suppress; every other test checks ours.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options =
        std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    std::vector<std::string> all{"spoolrun"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(SPOOLRUN_COMMAND, argv.data());
    ::_exit(127);
  }
  ~WindowProgram() {
    if (pid_ > 0 && !exited_) Exit(std::chrono::seconds(0));
  }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  [[nodiscard]] bool started() const { return pid_ > 0; }
  [[nodiscard]] std::string Output() const { return ReadBytes(out_); }
  [[nodiscard]] std::string Errors() const { return ReadBytes(out_ + ".err"); }

  // The program's window, focused, once it shows (within a minute); empty when it never does.
  std::string Window() {
    const CommandResult found =
        RunShell("timeout 60 xdotool search --sync --onlyvisible --name '^Spoolrun$' | head -n 1");
    window_ = found.output.substr(0, found.output.find('\n'));
    if (!window_.empty()) RunShell("xdotool windowfocus --sync " + window_);
    return window_;
  }
  // The window's size in points, as the window system has it.
  struct Size {
    int width = 0, height = 0;
  };
  [[nodiscard]] Size WindowSize() const {
    const std::string geometry = RunShell("xdotool getwindowgeometry --shell " + window_).output;
    const auto field = [&](const std::string& name) {
      std::smatch m;
      return std::regex_search(geometry, m, std::regex(name + "=(\\d+)")) ? std::stoi(m[1]) : 0;
    };
    return {field("WIDTH"), field("HEIGHT")};
  }
  // An xdotool command line ("key ctrl+s", "type 12"), sent to the focused window.
  bool Do(const std::string& command) { return RunShell("xdotool " + command).status == 0; }
  // The mouse pressed at one point of the window and let go at another, moving on the way.
  bool Drag(int x0, int y0, int x1, int y1) {
    std::string steps;
    for (int i = 1; i <= 8; ++i)
      steps += " mousemove --window " + window_ + " " + std::to_string(x0 + (x1 - x0) * i / 8) +
               " " + std::to_string(y0 + (y1 - y0) * i / 8) + " sleep 0.05";
    return Do("mousemove --window " + window_ + " " + std::to_string(x0) + " " +
              std::to_string(y0) + " sleep 0.1 mousedown 1 sleep 0.1" + steps +
              " sleep 0.1 mouseup 1");
  }

  // Waits, up to `limit`, for output past `from` bytes that matches `pattern`; the match (with
  // its groups) and the output's length after it in `from`, or an empty match.
  std::smatch Await(const std::string& pattern, std::size_t& from,
                    std::chrono::seconds limit = std::chrono::seconds(60)) {
    const std::regex re(pattern);
    std::smatch m;
    for (const auto end = Clock::now() + limit; Clock::now() < end;) {
      seen_ = Output();
      const auto begin = seen_.cbegin() + static_cast<std::ptrdiff_t>(std::min(from, seen_.size()));
      if (std::regex_search(begin, seen_.cend(), m, re)) {
        from = static_cast<std::size_t>(m[0].second - seen_.cbegin());
        return m;
      }
      if (exited()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

  // Asks the program to quit (SIGTERM: the window's close) unless it has, and waits up to
  // `limit` for it to end; its exit status, or -1 (then it is killed).
  int Exit(std::chrono::seconds limit, bool ask = true) {
    if (exited_) return status_;
    if (ask) ::kill(pid_, SIGTERM);
    const auto end = Clock::now() + limit;
    int raw = 0;
    while (::waitpid(pid_, &raw, WNOHANG) == 0) {
      if (Clock::now() > end) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &raw, 0);
        exited_ = true;
        return status_ = -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    exited_ = true;
    return status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

 private:
  bool exited() {
    if (exited_) return true;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
      exited_ = true;
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return exited_;
  }

  std::string out_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
  std::string window_, seen_;
};

}  // namespace sr::test
