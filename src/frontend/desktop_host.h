// The desktop host: a window that shows the running game and plays it with mouse and keyboard.
// Each frame it writes the input (a mouse drag is touch 0), runs the engine's frame on real time,
// draws the scene from the main camera with the HUD over it, and keeps to the target frame rate.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sr {

class Engine;
class InputRecording;

class DesktopHost {
 public:
  struct Options {
    // Runs `frames` frames on a fixed 1/60 s step as fast as it can, taps the screen centre after
    // frame 30 (the start control takes taps anywhere), saves the last frame here as PNG (also
    // when the window is closed sooner) and closes.
    std::optional<std::filesystem::path> screenshot;
    long frames = 0;
    // When set, every frame's input and click is recorded here.
    InputRecording* recording = nullptr;
  };

  explicit DesktopHost(Engine& engine);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens the window with an OpenGL 3.3 context; false with the reason in `error` when there is
  // no display or no such context.
  bool Open(std::string& error);
  // Runs frames until the window is closed (or the screenshot is taken); the process exit status.
  int Run(const Options& options);

 private:
  struct Window;
  Engine& engine_;
  std::unique_ptr<Window> window_;
};

}  // namespace sr
