// Whole `spoolrun sim` processes, timed from the spawn to the exit (start-up, content loading,
// every start screen and panel included), beside their floor: what starting any process costs
// here (an empty static program, exec to exit) plus the same level played in this process (engine,
// content, load and frames, as the sim runs them). One level at a time for every shipped level,
// in rounds that visit every level in turn; per level the process time, the floor and their ratio
// as min/median/max over the rounds. Also the twenty levels in a row in one process, and simulated
// seconds per wall second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_levels.h"
#include "paired_timing.h"
#include "platform/core/log.h"
#include "process_runs.h"
#include "sim_play.h"

namespace {

constexpr int kRounds = 11;
constexpr long kLevelFrames = 3 * 60 * 60;

std::vector<std::string> SimArguments(int first, int levels) {
  return {SPOOLRUN_BINARY, "sim",
          "--level",       std::to_string(first),
          "--levels",      std::to_string(levels),
          "--seed",        "1",
          "--buy",         "cheapest"};
}

// The sim of `levels` levels from the stored counter `first`, in this process; its game seconds.
// `played`: every level ran to its end (won or lost).
double SimInProcess(int first, int levels, bool& played, bool& won) {
  const bench::SimPlay sim =
      bench::PlayInSim([first](sr::MemorySettingsStore& store) { store.SetInt("level", first); },
                       bench::SourceData(), levels, kLevelFrames);
  played = sim.played;
  won = sim.won;
  return sim.gameSeconds;
}

double MsOf(const std::chrono::steady_clock::duration& d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::string MinMedMax(std::vector<double> v, const char* format) {
  std::sort(v.begin(), v.end());
  char out[96];
  std::snprintf(out, sizeof out, format, v.front(), bench::Median(v), v.back());
  return out;
}

void BM_OneLevelProcesses(benchmark::State& state) {
  sr::LogCapture quiet;
  const int levels = static_cast<int>(bench::ShippedLevels().size());
  std::vector<std::vector<double>> process(levels), floor(levels), ratio(levels), speed(levels);
  bool failed = false;
  for (auto _ : state)
    for (int round = 0; round < kRounds && !failed; ++round)
      for (int k = 0; k < levels && !failed; ++k) {
        const bench::Run sim = bench::Spawn(SimArguments(k, 1), {});
        const bench::Run empty = bench::Spawn({FLOOR_EMPTY}, {});
        bool played = false, won = false;
        const auto start = std::chrono::steady_clock::now();
        const double simulated = SimInProcess(k, 1, played, won);
        const double inProcess = MsOf(std::chrono::steady_clock::now() - start);
        // A fresh profile may lose a later level; the program then says so by its status (1).
        if (!played || !empty.ok || sim.exitCode != (won ? 0 : 1)) failed = true;
        const auto i = static_cast<std::size_t>(k);
        process[i].push_back(sim.exitMs);
        floor[i].push_back(empty.exitMs + inProcess);
        ratio[i].push_back(sim.exitMs / (empty.exitMs + inProcess));
        speed[i].push_back(simulated / (sim.exitMs / 1e3));
      }
  if (failed) {
    state.SkipWithError("a sim did not play its level through, or a program did not run");
    return;
  }
  std::fprintf(stderr,
               "level | process ms min/med/max | floor ms (empty exec + in-process) | process / "
               "floor | x real time (median)\n");
  double worst = 0;
  for (int k = 0; k < levels; ++k) {
    const auto i = static_cast<std::size_t>(k);
    worst = std::max(worst, bench::Median(ratio[i]));
    std::fprintf(stderr, "%5d | %s | %s | %s | %.0f\n", k + 1,
                 MinMedMax(process[i], "%.2f / %.2f / %.2f").c_str(),
                 MinMedMax(floor[i], "%.2f / %.2f / %.2f").c_str(),
                 MinMedMax(ratio[i], "%.2f / %.2f / %.2f").c_str(), bench::Median(speed[i]));
  }
  state.counters["rounds"] = kRounds;
  state.counters["worst_median_over_floor"] = worst;
}
BENCHMARK(BM_OneLevelProcesses)->Iterations(1)->Unit(benchmark::kSecond);

void BM_AllLevelsInOneProcess(benchmark::State& state) {
  sr::LogCapture quiet;
  const int levels = static_cast<int>(bench::ShippedLevels().size());
  bool played = false, won = false;
  const double simulated = SimInProcess(0, levels, played, won);
  std::vector<double> speeds;
  for (auto _ : state) {
    const bench::Run sim = bench::Spawn(SimArguments(0, levels), {});
    state.SetIterationTime(sim.exitMs / 1e3);
    if (!sim.ok || !won) {
      state.SkipWithError("the sim did not win every level");
      return;
    }
    speeds.push_back(simulated / (sim.exitMs / 1e3));
  }
  state.counters["simulated_s"] = simulated;
  state.counters["x_realtime_median"] = bench::Median(speeds);
}
BENCHMARK(BM_AllLevelsInOneProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
