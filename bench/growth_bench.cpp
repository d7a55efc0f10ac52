// How the cost of a level grows with its size. The longest shipped level (the farthest finish; of
// equal ones, the most elements) is written again 1, 4 and 16 times as long into a temporary data
// folder: its elements repeated along the track, each copy a level's length (its finish's
// distance) beyond the one before, its floor pieces with them, and the Finish and the LevelEnd
// moved to the end of the last copy. The real loader reads these files, and the content check must
// find no problem in them.
//
// In rounds that visit every size in turn: the sim played in this process (CPU seconds of the run,
// from the start screen to its win or loss, per simulated second), and the window program's
// start screen and first ten seconds of play (the main thread's own time before the swap, the
// median frame of the play). Per size: min/median/max over the rounds; and the 16x over 1x ratio
// of each round, min/median/max, beside the load average. GROWTH_LEVEL=<name> grows another level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_levels.h"
#include "content/checks/content_check.h"
#include "paired_timing.h"
#include "platform/core/log.h"
#include "sim_play.h"
#include "window_play.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kRounds = 5;
constexpr std::array<int, 3> kSizes = {1, 4, 16};
constexpr long kStartFrames = 30;  // the scripted window taps to start after these
constexpr long kWindowFrames = kStartFrames + 10 * 60;

double FinishZ(const json& level) {
  for (const json& e : level["elements"])
    if (e.value("kind", "") == "Finish") return e["position"][2].get<double>();
  return 0;
}

json ReadLevel(const std::string& name) {
  std::ifstream in(bench::SourceData() / "Levels" / ("Level_" + name + ".json"));
  return json::parse(in, nullptr, false);
}

std::string LongestLevel() {
  if (const char* name = std::getenv("GROWTH_LEVEL")) return name;
  std::string best;
  double farthest = -1;
  std::size_t most = 0;
  for (const std::string& name : bench::ShippedLevels()) {
    const json level = ReadLevel(name);
    if (level.is_discarded()) continue;
    const double z = FinishZ(level);
    const std::size_t elements = level["elements"].size();
    if (z > farthest || (z == farthest && elements > most)) {
      best = name;
      farthest = z;
      most = elements;
    }
  }
  return best;
}

json Shifted(json piece, double dz) {
  piece["position"][2] = piece["position"][2].get<double>() + dz;
  return piece;
}

// `level` made `copies` times as long, as described above.
json Grown(const json& level, int copies) {
  const double length = FinishZ(level);
  json out = level;
  out["name"] = level.value("name", "") + " x" + std::to_string(copies);
  json track = json::array(), elements = json::array();
  for (const json& piece : level["track"])
    for (int k = 0; k < copies; ++k) track.push_back(Shifted(piece, length * k));
  for (const json& e : level["elements"]) {
    const std::string kind = e.value("kind", "");
    if (kind == "Finish" || kind == "LevelEnd")
      elements.push_back(Shifted(e, length * (copies - 1)));
    else
      for (int k = 0; k < copies; ++k) elements.push_back(Shifted(e, length * k));
  }
  out["track"] = track;
  out["elements"] = elements;
  return out;
}

std::string SizeName(int copies) {
  return "Growth" + std::to_string(copies);
}

// A copy of the shipped data folder with the grown levels added; removed when done.
class GrownData {
 public:
  explicit GrownData(const json& level)
      : folder_(fs::temp_directory_path() / ("spoolrun-growth-" + std::to_string(::getpid()))) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
    fs::copy(bench::SourceData(), folder_, fs::copy_options::recursive, ec);
    if (ec) return;
    for (const int copies : kSizes) {
      const fs::path file = folder_ / "Levels" / ("Level_" + SizeName(copies) + ".json");
      std::ofstream(file) << Grown(level, copies).dump(1) << '\n';
      files_.push_back(file);
    }
  }
  ~GrownData() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  GrownData(const GrownData&) = delete;
  GrownData& operator=(const GrownData&) = delete;

  [[nodiscard]] const fs::path& folder() const { return folder_; }
  [[nodiscard]] const std::vector<fs::path>& files() const { return files_; }

 private:
  fs::path folder_;
  std::vector<fs::path> files_;
};

// The main thread's median frame over the window's play of `level`, in ms; negative when no
// window opened.
double WindowFrameMs(const std::string& level, const fs::path& data) {
  std::vector<sr::DesktopHost::FrameTime> times;
  if (!bench::PlayInWindow(
          level, data, kWindowFrames, [] { return false; }, times) ||
      times.empty())
    return -1;
  std::vector<double> work;
  for (const auto& t : times) work.push_back(1e3 * t.work);
  return bench::Median(work);
}

std::string MinMedMax(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  char out[96];
  std::snprintf(out, sizeof out, "%.3f / %.3f / %.3f", v.front(), bench::Median(v), v.back());
  return out;
}

std::string LoadAverage() {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) != 3) return "?";
  char out[64];
  std::snprintf(out, sizeof out, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return out;
}

void BM_GrowthWithTheLevel(benchmark::State& state) {
  sr::LogCapture quiet;
  const std::string name = LongestLevel();
  const json level = ReadLevel(name);
  if (name.empty() || level.is_discarded() || FinishZ(level) <= 0) {
    state.SkipWithError(("no level with a finish to grow: " + name).c_str());
    return;
  }
  const GrownData data(level);
  if (data.files().size() != kSizes.size()) {
    state.SkipWithError("the grown levels could not be written");
    return;
  }
  std::vector<std::string> warnings;
  const std::vector<std::string> problems =
      sr::CheckContent(data.files(), &warnings, data.folder());
  if (!problems.empty()) {
    state.SkipWithError(
        ("the grown levels do not pass the content check: " + problems.front()).c_str());
    return;
  }
  std::string windowError;
  const bool window = bench::WindowOpens(windowError);

  const std::string loadBefore = LoadAverage();
  std::array<std::vector<double>, kSizes.size()> simCpu, frameMs;
  std::array<bench::SimPlay, kSizes.size()> lastSim;
  bool failed = false;
  for (auto _ : state)
    for (int round = 0; round < kRounds && !failed; ++round)
      for (std::size_t i = 0; i < kSizes.size() && !failed; ++i) {
        const std::string levelName = SizeName(kSizes[i]);
        const bench::SimPlay sim = bench::PlayInSim(
            [&](sr::MemorySettingsStore& store) { store.SetString("levels", levelName); },
            data.folder(), 1, sr::Simulation::kLevelFrames * kSizes[i]);
        if (!sim.played || sim.runGameSeconds <= 0) failed = true;
        simCpu[i].push_back(1e3 * sim.runCpuSeconds / sim.runGameSeconds);
        lastSim[i] = sim;
        if (window) frameMs[i].push_back(WindowFrameMs(levelName, data.folder()));
      }
  if (failed) {
    state.SkipWithError("a grown level's sim did not play through");
    return;
  }

  std::fprintf(stderr, "Level_%s grown (content check: no problems, %zu warning(s)); load %s\n",
               name.c_str(), warnings.size(), loadBefore.c_str());
  std::fprintf(
      stderr,
      "size | elements | sim run's end, game s | sim CPU ms per game s min/med/max | window "
      "main-thread ms per frame min/med/max\n");
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    std::fprintf(stderr, "%3dx | %8zu | %7s %7.1f | %s | %s\n", kSizes[i],
                 Grown(level, kSizes[i])["elements"].size(), lastSim[i].lastEnd.c_str(),
                 lastSim[i].runGameSeconds, MinMedMax(simCpu[i]).c_str(),
                 window ? MinMedMax(frameMs[i]).c_str() : ("no window: " + windowError).c_str());
  for (const std::string& w : warnings)
    std::fprintf(stderr, "content check warning: %s\n", w.c_str());
  const std::size_t last = kSizes.size() - 1;
  std::vector<double> simRatio, windowRatio;
  for (std::size_t r = 0; r < simCpu[0].size(); ++r) {
    simRatio.push_back(simCpu[last][r] / simCpu[0][r]);
    if (window) windowRatio.push_back(frameMs[last][r] / frameMs[0][r]);
  }
  std::fprintf(stderr, "16x / 1x per round min/med/max: sim %s%s%s; load %s\n",
               MinMedMax(simRatio).c_str(), window ? ", window " : "",
               window ? MinMedMax(windowRatio).c_str() : "", LoadAverage().c_str());
  state.counters["rounds"] = kRounds;
  state.counters["sim_16x_over_1x"] = bench::Median(simRatio);
  if (window) state.counters["window_16x_over_1x"] = bench::Median(windowRatio);
}
BENCHMARK(BM_GrowthWithTheLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
