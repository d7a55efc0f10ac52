// The desktop host: a window that shows the running game and plays it with mouse and keyboard.
// Each frame it hands the window's events to its controls (desktop_controls.h), runs the engine's
// frame on real time unless paused, draws the scene from the main camera with the HUD and its own
// layer over it, and keeps to the target frame rate.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/hud/desktop_controls.h"
#include "platform/services/sound_recipe.h"

namespace sr {

class Engine;
class HostTool;
class InputRecording;

class DesktopHost {
 public:
  // One frame's seconds: from its start to the end of its buffer swap; of those, the main
  // thread's own work before the swap (events, game frame, drawing) in real time and in its CPU
  // time.
  struct FrameTime {
    double total = 0, work = 0, workCpu = 0;
  };
  struct Options {
    // Runs `frames` frames on a fixed 1/60 s step as fast as it can, taps the screen centre after
    // frame 30 (the start control takes taps anywhere), saves the last frame here as PNG (also
    // when the window is closed sooner) and closes.
    std::optional<std::filesystem::path> screenshot;
    long frames = 0;
    // The same scripted run without a screenshot (benchmarks), which ends after `frames` frames
    // or once `done` holds after a frame.
    bool scripted = false;
    std::function<bool()> done;
    // When set, receives the times of each frame.
    std::vector<FrameTime>* frameTimes = nullptr;
    DesktopControls::Mode mode = DesktopControls::Mode::Player;
    // What the pause panel's restart asks of the game, queued into the frame's input; empty: the
    // restart only resumes.
    std::function<void(Input&)> restartLevel;
    // Dev mode: the stored counters the overlay shows under the frame time, one per line.
    std::function<std::string()> storedCounters;
    // When set, every frame's input, clicks included, is recorded here.
    InputRecording* recording = nullptr;
    // Asked after every frame the game ran: a non-empty answer (a level that did not load) is
    // printed and ends the run with exit status 1.
    std::function<std::string()> fault;
    // A tool that may take the window from the game (the level editor), or none.
    HostTool* tool = nullptr;
    // The recipes of the game's sounds; none: every sound is silent.
    std::vector<SoundRecipe> sounds;
  };

  DesktopHost();
  ~DesktopHost();

  // Called as the window shows its first frame ("first frame": cleared, as soon as the window has
  // a context, before the fonts, the renderer and the game are made) and its first frame of the
  // game ("first game frame"); for start-up measurements.
  std::function<void(const char* what)> startupMark;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens the window, hidden until Run, with an OpenGL 3.3 context; false with the reason in
  // `error` when there is no display or no such context. Touches no game state or settings, so it
  // can be tried before the player's profile is opened.
  // `windowWidth` x `windowHeight` points when both are given, else a size for the display.
  bool Open(std::string& error, int windowWidth = 0, int windowHeight = 0);
  // Shows the window (full screen when the profile chose it) and runs `engine`'s frames until the
  // player quits, the window is closed or the screenshot is taken; then closes the window at once.
  // The caller sends the game its quit notification. Returns the process exit status.
  int Run(Engine& engine, const Options& options);

 private:
  struct Window;
  std::unique_ptr<Window> window_;
};

}  // namespace sr
