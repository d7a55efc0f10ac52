// Runs the engine's frames at a fixed frame time with scripted input: what tests and the `sim`
// command use. Draws nothing.
#pragma once

#include <functional>

#include "platform/core/engine.h"

namespace sr {

class HeadlessHost {
 public:
  // Called before each frame to write that frame's input.
  using Script = std::function<void(long frame, Input& input)>;

  explicit HeadlessHost(Engine& engine, float frameSeconds = 1.0f / 60.0f)
      : engine_(engine), frameSeconds_(frameSeconds) {}

  void RunFrames(long frames, const Script& script = {});
  // Frames until `seconds` of real time have passed (at least one).
  void RunSeconds(float seconds, const Script& script = {});
  [[nodiscard]] float frameSeconds() const { return frameSeconds_; }

 private:
  Engine& engine_;
  float frameSeconds_;
  long frame_ = 0;
};

}  // namespace sr
