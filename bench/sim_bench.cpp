// Simulated game seconds per wall second of whole `spoolrun sim` processes, timed from the spawn
// to the exit (start-up, content loading and every start screen and panel included): one level at
// a time for every shipped level, and the twenty levels in a row in one process. The target:
// 2000 simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "paired_timing.h"

extern char** environ;

namespace {

constexpr double kTarget = 2000;

// Runs the sim with `arguments` and its output thrown away; false when it failed to start or
// did not end with status 0.
bool RunSim(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {SPOOLRUN_BINARY, "sim"});
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, SPOOLRUN_BINARY, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Plays `levels` levels from the stored level counter `first`.
void SimProcess(benchmark::State& state, int first, int levels) {
  const std::string report = "/tmp/spoolrun_sim_bench_" + std::to_string(::getpid()) + ".json";
  double simulated = 0, wall = 0;
  std::vector<double> speeds;
  for (auto _ : state) {
    // Each run writes a new report: overwriting the last one would time the file system's flush
    // of the truncated file, which is the bench's doing, not the sim's.
    std::remove(report.c_str());
    const auto start = std::chrono::steady_clock::now();
    const bool ok = RunSim({"--level", std::to_string(first), "--levels", std::to_string(levels),
                            "--seed", "1", "--buy", "cheapest", "--report", report});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (!ok) {
      state.SkipWithError("the sim did not win every level");
      break;
    }
    std::ifstream in(report);
    const double played = nlohmann::json::parse(in)["summary"]["simulatedSeconds"].get<double>();
    simulated += played;
    wall += seconds;
    speeds.push_back(played / seconds);
  }
  std::remove(report.c_str());
  if (speeds.empty()) return;
  state.counters["simulated_s"] = simulated / static_cast<double>(speeds.size());
  state.counters["x_realtime"] = simulated / wall;
  // The median run, which a busy machine disturbs the least.
  state.counters["x_realtime_median"] = bench::Median(speeds);
  state.counters["of_target"] = bench::Median(speeds) / kTarget;
}

int ShippedLevelCount() {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data" / "Levels", ec)) {
    const std::string file = entry.path().filename().string();
    count += file.starts_with("Level_") && file.ends_with(".json");
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const int levels = ShippedLevelCount();
  for (int k = 0; k < levels; ++k)
    benchmark::RegisterBenchmark(("SimProcess/level_counter:" + std::to_string(k)).c_str(),
                                 SimProcess, k, 1)
        ->UseManualTime()
        ->Iterations(15)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("SimProcess/all_" + std::to_string(levels) + "_levels").c_str(),
                               SimProcess, 0, levels)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
