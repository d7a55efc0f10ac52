// Frame clock of the engine. Game time follows the time scale; unscaled time does not.
#pragma once

namespace sr {

struct Time {
  float deltaTime = 0;          // game seconds of this frame (fixedDeltaTime inside physics steps)
  float unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;              // game seconds since start
  double unscaledTime = 0;
  float timeScale = 1;  // 0 freezes game time, tweens and timed routines
  float fixedDeltaTime = 0.02f;
  int targetFrameRate = -1;  // frames per second a host should aim for; -1 means as fast as it can
  long frameCount = 0;
};

}  // namespace sr
