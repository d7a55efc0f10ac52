// One frame of a scene of 2,000 objects with one behaviour each, next to its floor: a dense loop
// that calls the same behaviours' frame step from one array. Both run in each iteration, so the
// ratio (the median of the iterations' own) shows what the frame's passes cost beyond the calls
// themselves. Also the allocations a steady frame makes (must be none).
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.h"
#include "paired_timing.h"
#include "platform/core/engine.h"

namespace {

class Spinner : public sr::Behaviour {
 public:
  float angle = 0;
  void OnFrame() override {
    angle += 90.0f * sr::GameTime().deltaTime;
    transform().localPosition({0, 0, angle});
  }
};

void BM_FrameOf2000Behaviours(benchmark::State& state) {
  sr::Engine engine;
  constexpr int kObjects = 2000;
  std::vector<sr::Behaviour*> dense;
  for (int i = 0; i < kObjects; ++i) dense.push_back(&sr::NewObject("Spinner").Add<Spinner>());
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);  // first-frame steps and warm-up

  bench::PairedTimes times;
  long steadyAllocations = 0;
  for (auto _ : state) {
    const long before = bench::AllocationCount();
    const double frame = bench::NanosecondsOf([&] { engine.RunFrame(1.0f / 60.0f); });
    steadyAllocations += bench::AllocationCount() - before;
    const double floor = bench::NanosecondsOf([&] {
      for (sr::Behaviour* b : dense) b->OnFrame();
    });
    benchmark::ClobberMemory();
    times.Add(frame, floor);
  }

  state.counters["ns_per_behaviour"] = times.subjectNs(kObjects);
  state.counters["dense_ns_per_behaviour"] = times.floorNs(kObjects);
  state.counters["over_dense"] = times.ratio();
  state.counters["allocations_per_frame"] =
      static_cast<double>(steadyAllocations) / static_cast<double>(state.iterations());
  if (steadyAllocations != 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_FrameOf2000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
