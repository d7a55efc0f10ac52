#include "content/checks/runner_corridor.h"

#include <algorithm>

namespace sr {

namespace {

// An obstruction in runner-centre terms: the open intervals of centre x and z where a runner
// would touch it.
struct Blocked {
  float lo, hi, zLo, zHi;
  std::size_t id;
};

using Span = RunnerCorridor::Span;

bool Meet(const Span& a, const Span& b) {
  return std::max(a.from, b.from) <= std::min(a.to, b.to);
}

// The spans of [-clamp, clamp] outside every open interval of `cover`.
std::vector<Span> FreeSpans(std::vector<const Blocked*> cover, float clamp) {
  std::sort(cover.begin(), cover.end(),
            [](const Blocked* a, const Blocked* b) { return a->lo < b->lo; });
  std::vector<Span> free;
  float start = -clamp;  // the leftmost point that may still be free
  for (std::size_t i = 0; i < cover.size();) {
    // Open intervals that overlap form one; two that only touch leave their common end free.
    float lo = cover[i]->lo, hi = cover[i]->hi;
    for (++i; i < cover.size() && cover[i]->lo < hi; ++i) hi = std::max(hi, cover[i]->hi);
    if (lo >= start && start <= clamp) free.push_back({start, std::min(lo, clamp)});
    start = std::max(start, hi);
  }
  if (start <= clamp) free.push_back({start, clamp});
  return free;
}

}  // namespace

RunnerCorridor::Result RunnerCorridor::Find(std::span<const Obstruction> obstructions,
                                            const Runner& runner) {
  std::vector<Blocked> blocks;
  std::vector<float> cuts{runner.startZ, runner.endZ};
  for (const Obstruction& o : obstructions) {
    const Blocked b{o.box.min.x - runner.halfWidth, o.box.max.x + runner.halfWidth,
                    o.box.min.z - runner.halfDepth, o.box.max.z + runner.halfDepth, o.id};
    if (b.zHi <= runner.startZ || b.zLo >= runner.endZ) continue;
    blocks.push_back(b);
    for (const float z : {b.zLo, b.zHi})
      if (z > runner.startZ && z < runner.endZ) cuts.push_back(z);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  Result result;
  std::vector<Span> before{{runner.startX, runner.startX}};
  for (std::size_t k = 1; k < cuts.size(); ++k) {
    const float zA = cuts[k - 1], zB = cuts[k];
    std::vector<const Blocked*> cover;
    for (const Blocked& b : blocks)
      if (b.zLo < zB && b.zHi > zA) cover.push_back(&b);
    Slice slice{zA, zB, {}};
    for (const Span& s : FreeSpans(cover, runner.clamp))
      if (std::any_of(before.begin(), before.end(), [&](const Span& b) { return Meet(s, b); }))
        slice.open.push_back(s);
    result.slices.push_back(slice);
    if (slice.open.empty()) {
      // What stands across the way the runner came by.
      const float from = before.front().from, to = before.back().to;
      std::vector<const Blocked*> across;
      for (const Blocked* b : cover)
        if (b->lo <= to && b->hi >= from) across.push_back(b);
      if (across.empty()) across = cover;
      std::stable_sort(across.begin(), across.end(), [](const Blocked* a, const Blocked* b) {
        return a->hi - a->lo > b->hi - b->lo;
      });
      for (const Blocked* b : across)
        if (std::find(result.closedBy.begin(), result.closedBy.end(), b->id) ==
            result.closedBy.end())
          result.closedBy.push_back(b->id);
      return result;
    }
    before = std::move(slice.open);
  }
  result.reachesEnd = true;
  return result;
}

}  // namespace sr
