// One frame of a scene of 2,000 objects with one behaviour each (a spinner: its angle advances and
// it places its object by it), next to its floor: a plain loop over the same spinners that does
// the same arithmetic on the same data and calls no engine code (no frame pass, no virtual call,
// no transform), keeping the place in a field of its own. Both run in each iteration, so the ratio
// (the median of the iterations' own) shows what the engine's frame costs beyond the work itself.
// Also the allocations a steady frame makes (must be none).
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.h"
#include "paired_timing.h"
#include "platform/core/engine.h"

namespace {

class Spinner : public sr::Behaviour {
 public:
  float angle = 0;
  sr::Vec3 placed{0, 0, 0};  // the plain loop's place
  void OnFrame() override {
    angle += 90.0f * sr::GameTime().deltaTime;
    transform().localPosition({0, 0, angle});
  }
};

// The floor: the same spinners' state, advanced without the engine.
void PlainLoop(const std::vector<Spinner*>& spinners, float dt) {
  for (Spinner* s : spinners) {
    s->angle += 90.0f * dt;
    s->placed = {0, 0, s->angle};
  }
}

void BM_FrameOf2000Behaviours(benchmark::State& state) {
  sr::Engine engine;
  constexpr int kObjects = 2000;
  std::vector<Spinner*> spinners;
  for (int i = 0; i < kObjects; ++i) spinners.push_back(&sr::NewObject("Spinner").Add<Spinner>());
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);  // first-frame steps and warm-up

  bench::PairedTimes times;
  long steadyAllocations = 0;
  for (auto _ : state) {
    const long before = bench::AllocationCount();
    const double frame = bench::NanosecondsOf([&] { engine.RunFrame(1.0f / 60.0f); });
    steadyAllocations += bench::AllocationCount() - before;
    const double floor = bench::NanosecondsOf([&] { PlainLoop(spinners, 1.0f / 60.0f); });
    benchmark::ClobberMemory();
    times.Add(frame, floor);
  }

  state.counters["ns_per_behaviour"] = times.subjectNs(kObjects);
  state.counters["plain_ns_per_behaviour"] = times.floorNs(kObjects);
  state.counters["over_plain"] = times.ratio();
  state.counters["allocations_per_frame"] =
      static_cast<double>(steadyAllocations) / static_cast<double>(state.iterations());
  if (steadyAllocations != 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_FrameOf2000Behaviours)->Unit(benchmark::kMicrosecond)->Apply([](auto* b) {
  bench::Repeated(b);
});

}  // namespace

BENCHMARK_MAIN();
