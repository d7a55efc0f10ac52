// Start-up, from exec: the window program to its first frame and to its first frame of the game
// (offscreen SDL2 video; llvmpipe where there is no GPU; a profile it has opened before, as a
// returning player's), and the headless sim to its first game frame and to its exit after one
// level. Beside them, in the same rounds, their floors: a statically linked program that does
// nothing (exec to exit) and a window program that only clears (exec to its first frame).
// The programs say when they got there on a pipe (SPOOLRUN_STARTUP_MARKS), stamped with the
// monotonic clock the benchmark read just before it spawned them. Ten rounds, interleaved; each
// figure is min/median/max over them, and each ratio the same over the rounds' own ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "paired_timing.h"

extern char** environ;

namespace {

constexpr int kRounds = 10;

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Run {
  bool ok = false;
  double exitMs = 0;
  std::map<std::string, double> marks;  // ms from the spawn
};

// Spawns `argv` with `env` added, its output thrown away and its marks read from a pipe.
Run Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int marks[2];
  if (::pipe(marks) != 0) return {};
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  for (const std::string& e : env) environment.push_back(e);
  environment.push_back("SPOOLRUN_STARTUP_MARKS=3");
  std::vector<char*> args, envs;
  std::vector<std::string> a = argv;
  for (std::string& s : a) args.push_back(s.data());
  args.push_back(nullptr);
  for (std::string& s : environment) envs.push_back(s.data());
  envs.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The read end first: it may hold the number the marks go to.
  posix_spawn_file_actions_addclose(&files, marks[0]);
  posix_spawn_file_actions_adddup2(&files, marks[1], 3);
  Run run;
  const long long start = Now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, args[0], &files, nullptr, args.data(), envs.data());
  posix_spawn_file_actions_destroy(&files);
  ::close(marks[1]);
  if (failed) {
    ::close(marks[0]);
    return run;
  }
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(marks[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(marks[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitMs = static_cast<double>(Now() - start) / 1e6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const std::size_t space = line.rfind(' ');
    if (space == std::string::npos) continue;
    run.marks[line.substr(0, space)] =
        static_cast<double>(std::stoll(line.substr(space + 1)) - start) / 1e6;
  }
  return run;
}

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
      const Run empty = Spawn({FLOOR_EMPTY}, {});
      const Run sim = Spawn({SPOOLRUN_BINARY, "sim", "--levels", "1", "--level", "0"}, {});
#ifdef WINDOW_BINARY
      const Run clear = Spawn({FLOOR_CLEAR_WINDOW}, offscreen);
      const Run window = Spawn({WINDOW_BINARY, "play", "--profile", profile, "--screenshot",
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
