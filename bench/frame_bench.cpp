// One frame of a scene of 2,000 objects with one behaviour each: ns per behaviour update, and the
// allocations a steady frame makes (must be none).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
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
  for (int i = 0; i < kObjects; ++i) sr::NewObject("Spinner").Add<Spinner>();
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);  // first-frame steps and warm-up

  const long before = bench::AllocationCount();
  for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
  const long steadyAllocations = bench::AllocationCount() - before;

  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] =
      static_cast<double>(steadyAllocations) / static_cast<double>(state.iterations());
  if (steadyAllocations != 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_FrameOf2000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
