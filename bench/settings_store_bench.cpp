// Cost of the settings store: a durable SetFloat against the floor of one 4 KiB pwrite plus
// fdatasync in the same folder (same disk, same loop), and a GetFloat served from memory.
// The files go to a fresh folder under $SPOOLRUN_BENCH_DIR, else the working folder: a temporary
// folder may be in memory, where syncing costs nothing and the comparison means nothing.
// What is timed is steady play, as a player sees it in every session: the store gives its log its
// steady length when it opens (and closing removes the log, so a store a previous session left
// opens the same way as this fresh one), and the loop runs through several checkpoints, one every
// SqliteSettingsStore::kCheckpointFrames writes. A checkpoint and the new start of the log after it
// add three syncs to two writes: they weigh in the mean times, not in the median ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "paired_timing.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/sqlite_settings_store.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFolder;
double floorNs = 0;
double setFloatNs = 0;
double ratio = 0;

// Keys of a real profile, so the in-memory lookup works on a realistic table.
void FillProfile(sr::SettingsStore& store) {
  store.SetInt("level", 12);
  store.SetString("levels", "1,2,3,4,5,6,7,8,9,10");
  store.SetFloat("Currency", 1234.5f);
  for (const char* id : {"Income", "Damage", "FireRate", "Range", "Evolution"}) {
    store.SetInt(std::string("Inc") + id + "Level", 3);
    store.SetFloat(std::string("Inc") + id + "Cost", 250.0f);
  }
  for (const char* key : {"ShowRw", "HapticOn", "SoundOn", "EndCounter", "CheatPanelOn",
                          "CheatSpeedBtn", "ShowAds", "WeaponLevel"})
    store.SetInt(key, 1);
  for (const char* key : {"HighScoreZ", "BaseDamage", "BaseRate", "BaseRange", "GateMultiplier",
                          "GateMaxEarn", "LockedGateMultiplier", "FinishWallDistance"})
    store.SetFloat(key, 1.5f);
}

// Each iteration makes one durable SetFloat and one floor write (a 4 KiB pwrite and fdatasync of
// a file beside the store), in turns, so both see the same disk; the ratio is the median of the
// iterations' own.
void BM_DurableSetFloatAgainstFloor(benchmark::State& state) {
  auto opened = sr::SqliteSettingsStore::Open(benchFolder / "settings.db");
  if (!opened) {
    state.SkipWithError(opened.message.c_str());
    return;
  }
  FillProfile(*opened.store);
  const fs::path file = benchFolder / "floor.bin";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the floor file");
    return;
  }
  alignas(4096) static char page[4096];
  std::memset(page, 0x5a, sizeof page);
  // Allocate the page first, so each timed sync flushes data only, not a size change.
  if (::pwrite(fd, page, sizeof page, 0) != static_cast<ssize_t>(sizeof page) || ::fsync(fd) != 0) {
    state.SkipWithError("cannot write the floor file");
    ::close(fd);
    return;
  }
  float money = 0;
  bool failed = false;
  bench::PairedTimes times;
  for (auto _ : state) {
    const double store =
        bench::NanosecondsOf([&] { opened.store->SetFloat("Currency", money += 1.0f); });
    const double floor = bench::NanosecondsOf([&] {
      ++page[0];
      failed |= ::pwrite(fd, page, sizeof page, 0) != static_cast<ssize_t>(sizeof page) ||
                ::fdatasync(fd) != 0;
    });
    if (failed) {
      state.SkipWithError("the floor write failed");
      break;
    }
    times.Add(store, floor);
  }
  ::close(fd);
  if (times.count() == 0) return;
  setFloatNs = times.subjectNs();
  floorNs = times.floorNs();
  ratio = times.ratio();
  state.counters["set_float_us"] = setFloatNs / 1000;
  state.counters["floor_us"] = floorNs / 1000;
  state.counters["ratio_to_floor"] = ratio;
}
BENCHMARK(BM_DurableSetFloatAgainstFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_GetFloat(benchmark::State& state) {
  auto opened = sr::SqliteSettingsStore::Open(benchFolder / "settings.db");
  if (!opened) {
    state.SkipWithError(opened.message.c_str());
    return;
  }
  FillProfile(*opened.store);
  const sr::SettingsStore& store = *opened.store;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetFloat("BaseRate", 0));
}
BENCHMARK(BM_GetFloat);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const char* dir = std::getenv("SPOOLRUN_BENCH_DIR");
  benchFolder = (dir && *dir ? fs::path(dir) : fs::current_path()) /
                ("settings_store_bench-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(benchFolder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", benchFolder.c_str(), ec.message().c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (ratio > 0)
    std::printf("durable SetFloat %.1f us, floor (4 KiB pwrite + fdatasync) %.1f us, ratio %.2f\n",
                setFloatNs / 1000, floorNs / 1000, ratio);
  fs::remove_all(benchFolder, ec);
  return 0;
}
