// Start-up, from exec: the window program to its first frame and to its first frame of the game
// (offscreen SDL2 video; llvmpipe where there is no GPU; a profile it has opened before, as a
// returning player's), and the headless sim to its first game frame and to its exit after one
// level. Beside them, in the same rounds, their floors: a statically linked program that does
// nothing (exec to exit) and a window program that only clears (exec to its first frame).
// The programs say when they got there on a pipe (SPOOLRUN_STARTUP_MARKS), stamped with the
// monotonic clock the benchmark read just before it spawned them. Ten rounds, interleaved; each
// figure is min/median/max over them, and each ratio the same over the rounds' own ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "paired_timing.h"
#include "process_runs.h"

namespace {

constexpr int kRounds = 10;

struct Figure {
  std::vector<double> values;
  void Add(double v) { values.push_back(v); }
  [[nodiscard]] std::string Text(const char* unit = "ms") const {
    if (values.empty()) return "none";
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    char out[96];
    std::snprintf(out, sizeof out, "%.2f / %.2f / %.2f %s", v.front(), bench::Median(v), v.back(),
                  unit);
    return out;
  }
  [[nodiscard]] double median() const { return bench::Median(values); }
};

void BM_StartUp(benchmark::State& state) {
  const std::string profile =
      (std::filesystem::temp_directory_path() / ("spoolrun_startup_" + std::to_string(::getpid())))
          .string();
  const std::vector<std::string> offscreen{"SDL_VIDEODRIVER=offscreen"};
  std::map<std::string, Figure> f;
  bool failed = false;
  for (auto _ : state) {
    for (int round = -1; round < kRounds; ++round) {  // round -1 makes the profile, untimed
      const bench::Run empty = bench::Spawn({FLOOR_EMPTY}, {});
      const bench::Run sim =
          bench::Spawn({SPOOLRUN_BINARY, "sim", "--levels", "1", "--level", "0"}, {});
#ifdef WINDOW_BINARY
      const bench::Run clear = bench::Spawn({FLOOR_CLEAR_WINDOW}, offscreen);
      const bench::Run window =
          bench::Spawn({WINDOW_BINARY, "play", "--profile", profile, "--screenshot",
                        profile + "/first.png", "--frames", "1"},
                       offscreen);
      if (!clear.ok || !window.ok || !clear.marks.count("first frame") ||
          !window.marks.count("first game frame"))
        failed = true;
#endif
      if (!empty.ok || !sim.ok || !sim.marks.count("first game frame")) failed = true;
      if (failed) break;
      if (round < 0) continue;
      f["empty program, exec to exit"].Add(empty.exitMs);
      f["sim, exec to first game frame"].Add(sim.marks.at("first game frame"));
      f["sim, exec to exit (Level 1)"].Add(sim.exitMs);
#ifdef WINDOW_BINARY
      f["clear-only window, exec to first frame"].Add(clear.marks.at("first frame"));
      f["window, exec to first frame"].Add(window.marks.at("first frame"));
      f["window, exec to first game frame"].Add(window.marks.at("first game frame"));
      f["window first frame / clear-only"].Add(window.marks.at("first frame") /
                                               clear.marks.at("first frame"));
      f["window first game frame / clear-only first frame"].Add(
          window.marks.at("first game frame") / clear.marks.at("first frame"));
#endif
      f["sim first game frame / empty program"].Add(sim.marks.at("first game frame") /
                                                    empty.exitMs);
    }
  }
  std::filesystem::remove_all(profile);
  if (failed) {
    state.SkipWithError("a program did not start, mark or end as it should");
    return;
  }
  for (const auto& [name, figure] : f)
    std::fprintf(stderr, "%-52s %s\n", name.c_str(),
                 figure.Text(name.find('/') != std::string::npos ? "x" : "ms").c_str());
#ifdef WINDOW_BINARY
  state.counters["window_first_frame_over_clear"] = f["window first frame / clear-only"].median();
#endif
  state.counters["sim_first_game_frame_ms"] = f["sim, exec to first game frame"].median();
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
