/*
 * Steps the engine by a constant frame time; the frame number given to the script runs on across
 * calls.
 */
#include "platform/core/headless_host.h"

#include <algorithm>
#include <cmath>

namespace sr {

void HeadlessHost::RunFrames(long frames, const Script& script) {
  for (long i = 0; i < frames; ++i) {
    if (script) script(frame_, engine_.input());
    engine_.RunFrame(frameSeconds_);
    ++frame_;
  }
}

void HeadlessHost::RunSeconds(float seconds, const Script& script) {
  // At 1/60 s a frame, 0.5 s gives 30 frames.
  const long frames = std::max(1L, std::lround(seconds / frameSeconds_));
  RunFrames(frames, script);
}

}  // namespace sr
