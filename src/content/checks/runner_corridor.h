// The runner's way down a level: where, between its start and the Finish, a runner of its full
// width can be without touching anything it cannot pass, steering within its clamp. The track is
// cut into slices along z at every edge of an obstruction; in each slice the corridor is the set
// of runner-centre positions reachable from the start. Steering is taken as instant (a runner
// that cannot get through even so cannot get through at all), and a runner that only touches an
// obstruction's edge passes it. The level checks use it to find a level that cannot be finished;
// an editor can draw it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/physics/aabb.h"

namespace sr {

class RunnerCorridor {
 public:
  // Something no runner gets past, over the whole of `box` (its movement's sweep included).
  struct Obstruction {
    Aabb box;
    std::size_t id = 0;  // the caller's, handed back in `closedBy`
  };
  struct Runner {
    float clamp = 4;  // the runner's centre x stays within [-clamp, clamp]
    float halfWidth = 0.5f, halfDepth = 0.5f;
    float startX = 0, startZ = 0;
    float endZ = 0;  // its centre's z when its front reaches the Finish
  };
  // Runner-centre x from `from` to `to`, both included (a single point when they are equal).
  struct Span {
    float from = 0, to = 0;
  };
  // From `fromZ` to `toZ` (runner-centre z), the spans a runner can be in.
  struct Slice {
    float fromZ = 0, toZ = 0;
    std::vector<Span> open;
  };
  struct Result {
    // Every slice from the start, up to the first one with nothing open when the way is closed.
    std::vector<Slice> slices;
    bool reachesEnd = false;
    // When closed: the ids of the obstructions that close it, widest first.
    std::vector<std::size_t> closedBy;
  };

  [[nodiscard]] static Result Find(std::span<const Obstruction> obstructions, const Runner& runner);
};

}  // namespace sr
