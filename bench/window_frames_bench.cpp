// The window program's frames over whole levels: the desktop host's own loop (events, the game's
// frame, drawing the world and the HUD, the buffer swap) as window_play.h runs it. Every shipped
// level is played from a fresh game (its first play, so pools and lists grow as they do for a
// player) through its end and two seconds beyond.
//
// The runs repeat, interleaved (every level once per round), and play the same frames each time,
// so each frame's time is the median of its repetitions: a frame stands out only when it is slow
// in most of them, not when the machine was busy once. Reported per level: p50, p99 and max of
// those frame times, the slowest frame over the median, and the same for the main thread's own
// work before the swap; the level's median frame per round as min/median/max; and the frames that
// allocated.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_levels.h"
#include "framework/ex_game_manager.h"
#include "paired_timing.h"
#include "platform/core/log.h"
#include "window_play.h"

namespace {

constexpr int kRounds = 5;
constexpr long kFramesAfterTheEnd = 120;
constexpr long kLongestPlay = 60 * 600;

struct Runs {
  std::vector<std::vector<double>> total, work;  // per round, per frame
  std::vector<long> allocations;                 // per frame, the most in any round
};

bool Over() {
  const sr::EX_GameManager* gm = sr::EX_GameManager::Instance();
  return gm && (gm->state == sr::EX_GameManager::STATE::Win ||
                gm->state == sr::EX_GameManager::STATE::Lose);
}

// One first play of `level` in the window.
void PlayOnce(const std::string& level, Runs& runs) {
  std::vector<sr::DesktopHost::FrameTime> times;
  std::vector<long> made;
  made.reserve(kLongestPlay);
  long afterTheEnd = -1, before = 0;
  const auto done = [&] {
    const long now = bench::AllocationCount();
    made.push_back(now - before);
    before = now;
    if (afterTheEnd < 0 && Over())
      afterTheEnd = kFramesAfterTheEnd;
    else if (afterTheEnd > 0)
      --afterTheEnd;
    return afterTheEnd == 0;
  };
  if (!bench::PlayInWindow(level, bench::SourceData(), kLongestPlay, done, times,
                           [&] { before = bench::AllocationCount(); }))
    return;
  if (std::getenv("SLOW_FRAMES")) {
    for (std::size_t i = 0; i < times.size(); ++i)
      if (times[i].work > 0.008)
        std::fprintf(stderr, "slow %s frame %zu: %.2f ms work, %.2f cpu\n", level.c_str(), i,
                     1e3 * times[i].work, 1e3 * times[i].workCpu);
  }
  std::vector<double>& total = runs.total.emplace_back();
  std::vector<double>& work = runs.work.emplace_back();
  for (const auto& t : times) {
    total.push_back(t.total);
    work.push_back(t.work);
  }
  if (runs.allocations.size() < made.size()) runs.allocations.resize(made.size(), 0);
  for (std::size_t i = 0; i < made.size(); ++i)
    runs.allocations[i] = std::max(runs.allocations[i], made[i]);
}

// Each frame's median over the rounds (frames the rounds share).
std::vector<double> FrameMedians(const std::vector<std::vector<double>>& rounds) {
  std::size_t n = rounds.front().size();
  for (const auto& r : rounds) n = std::min(n, r.size());
  std::vector<double> out(n);
  std::vector<double> values;
  for (std::size_t i = 0; i < n; ++i) {
    values.clear();
    for (const auto& r : rounds) values.push_back(r[i]);
    out[i] = bench::Median(values);
  }
  return out;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_WindowFramesOfEveryLevel(benchmark::State& state) {
  sr::LogCapture quiet;
  if (std::string error; !bench::WindowOpens(error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  std::vector<std::string> levels = bench::ShippedLevels();
  if (const char* only = std::getenv("ONLY_LEVEL")) levels = {only};
  std::vector<Runs> runs(levels.size());
  for (auto _ : state)
    for (int round = 0; round < kRounds; ++round)
      for (std::size_t i = 0; i < levels.size(); ++i) PlayOnce(levels[i], runs[i]);

  double worstOverMedian = 0;
  long allocatingFrames = 0;
  std::fprintf(stderr,
               "level  frames   p50 ms   p99 ms   max ms  max/p50 | work p50   max  max/p50 | "
               "round p50 min/med/max ms | allocating frames (most)\n");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::vector<double> total = FrameMedians(runs[i].total);
    const std::vector<double> work = FrameMedians(runs[i].work);
    const double p50 = Percentile(total, 0.5), p99 = Percentile(total, 0.99);
    const double max = *std::max_element(total.begin(), total.end());
    const double wp50 = Percentile(work, 0.5);
    const double wmax = *std::max_element(work.begin(), work.end());
    std::vector<double> roundMedians;
    for (const auto& r : runs[i].total) roundMedians.push_back(Percentile(r, 0.5));
    std::sort(roundMedians.begin(), roundMedians.end());
    long allocating = 0, most = 0;
    for (const long a : runs[i].allocations) {
      allocating += a > 0;
      most = std::max(most, a);
    }
    allocatingFrames += allocating;
    worstOverMedian = std::max(worstOverMedian, max / p50);
    std::fprintf(stderr,
                 "%5s %7zu %8.2f %8.2f %8.2f %8.2f | %8.2f %5.2f %8.2f | %6.2f %6.2f %6.2f | %ld "
                 "(%ld)\n",
                 levels[i].c_str(), total.size(), 1e3 * p50, 1e3 * p99, 1e3 * max, max / p50,
                 1e3 * wp50, 1e3 * wmax, wmax / wp50, 1e3 * roundMedians.front(),
                 1e3 * bench::Median(roundMedians), 1e3 * roundMedians.back(), allocating, most);
  }
  state.counters["rounds"] = kRounds;
  state.counters["worst_max_over_p50"] = worstOverMedian;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
}
BENCHMARK(BM_WindowFramesOfEveryLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
