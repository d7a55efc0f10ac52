// The tween engine under load: ns per tween per frame for 1,000 to 100,000 position tweens, next
// to the tweeny library stepping as many 3-float tweens with the same ease in the same iterations;
// the allocations a steady update makes (must be none); finishing and stopping by id with few or
// many other tweens alive (the id index must keep both flat).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "allocation_counter.h"
#include "paired_timing.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One engine frame with N objects each moved by an endlessly restarting 1 s tween, and in the same
// iteration the same work with tweeny: N 3-float tweens over 1 s with out-quad, restarted at their
// end, their values written out as positions. The ratio is the median of the iterations' own.
void BM_PositionTweensPerFrame(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  sr::Engine engine;
  sr::TweenEngine& tweens = sr::Tweens();
  for (int i = 0; i < n; ++i) {
    sr::Transform& t = sr::NewObject("Mover").transform();
    tweens.Move(t, {1, 1, 1}, 1.0f).Repeat(-1);
  }
  for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);  // start values read, warm caches

  using Tween3 = tweeny::tween<float, float, float>;
  std::vector<Tween3> peers;
  peers.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    peers.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                        .to(1.0f, 1.0f, 1.0f)
                        .during(1000)
                        .via(tweeny::easing::quadraticOut));
  std::vector<sr::Vec3> positions(static_cast<std::size_t>(n));
  constexpr int kFrameMs = 16;

  bench::PairedTimes times;
  long steadyAllocations = 0;
  for (auto _ : state) {
    const long before = bench::AllocationCount();
    const double ours = bench::NanosecondsOf([&] { engine.RunFrame(kFrame); });
    steadyAllocations += bench::AllocationCount() - before;
    const double peer = bench::NanosecondsOf([&] {
      for (std::size_t i = 0; i < peers.size(); ++i) {
        Tween3& t = peers[i];
        const auto& v = t.step(kFrameMs);
        positions[i] = sr::Vec3(v[0], v[1], v[2]);
        if (t.progress() >= 1.0f) t.seek(0);
      }
      benchmark::DoNotOptimize(positions.data());
      benchmark::ClobberMemory();
    });
    times.Add(ours, peer);
  }

  state.counters["ns_per_tween"] = times.subjectNs(n);
  state.counters["tweeny_ns_per_tween"] = times.floorNs(n);
  state.counters["over_tweeny"] = times.ratio();
  state.counters["allocations_per_frame"] =
      static_cast<double>(steadyAllocations) / static_cast<double>(state.iterations());
  if (tweens.activeCount() != n) state.SkipWithError("tweens ended during the run");
  if (steadyAllocations != 0) state.SkipWithError("a steady tween update allocated");
}
BENCHMARK(BM_PositionTweensPerFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Start one delay with an id and finish (or stop) it by id while `others` tweens with ids of
// their own are alive. Every 1,000 operations an untimed frame reclaims the ended records.
void FinishOrStopById(benchmark::State& state, bool stop) {
  const auto others = static_cast<int>(state.range(0));
  sr::Engine engine;
  sr::TweenEngine& tweens = sr::Tweens();
  for (int i = 0; i < others; ++i) {
    sr::Transform& t = sr::NewObject("Other").transform();
    tweens.Move(t, {1, 1, 1}, 1e6f).WithId("other" + std::to_string(i));
  }
  sr::Transform& carrier = sr::NewObject("TimeManager").transform();
  const sr::TweenId id = "spoolrotate42";
  int ran = 0;
  engine.RunFrame(kFrame);

  long ops = 0;
  for (auto _ : state) {
    sr::Delay(
        carrier, 1.0f, [&ran] { ++ran; }, id);
    const int ended = stop ? tweens.StopTweens(id) : tweens.FinishTweens(id);
    benchmark::DoNotOptimize(ended);
    if (++ops % 1000 == 0) {
      state.PauseTiming();
      engine.RunFrame(kFrame);
      state.ResumeTiming();
    }
  }
  if (!stop && ran != ops) state.SkipWithError("a finished delay did not run its step");
  if (tweens.activeCount() != others) state.SkipWithError("tweens leaked");
  state.counters["ns_per_op"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StartAndFinishById(benchmark::State& state) {
  FinishOrStopById(state, false);
}
void BM_StartAndStopById(benchmark::State& state) {
  FinishOrStopById(state, true);
}
BENCHMARK(BM_StartAndFinishById)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StartAndStopById)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
