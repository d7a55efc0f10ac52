// Simulated game seconds per wall second of a whole `spoolrun sim` process over the twenty levels
// (start-up, content loading and every start screen and panel included), beside the same process
// playing one level: the peer that shows what start-up costs.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

void SimProcess(benchmark::State& state) {
  const std::string report =
      "/tmp/spoolrun_sim_bench_" + std::to_string(::getpid()) + ".json";
  const std::string command = std::string(SPOOLRUN_BINARY) + " sim --levels " +
                              std::to_string(state.range(0)) + " --seed 1 --buy cheapest" +
                              " --report " + report + " > /dev/null";
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("the sim did not win every level");
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(report);
    simulated += nlohmann::json::parse(in)["summary"]["simulatedSeconds"].get<double>();
  }
  std::remove(report.c_str());
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = simulated / wall;
  // The target: 2000 simulated seconds per wall second.
  state.counters["of_target"] = simulated / wall / 2000;
}

BENCHMARK(SimProcess)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
