// Replay files as an edited or broken recording might hold them: each input is read as `sim
// --replay` reads a file, and one that reads and is short enough is restored into a fresh profile
// and played back on the shipped game.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "apps/sim_recording.h"
#include "apps/simulation.h"
#include "platform/core/input_recording.h"
#include "scratch_profile.h"

namespace {
// Longer recordings are read but not played: their frames cost time, not new paths.
constexpr std::size_t kMostFramesPlayed = 300;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sr;
  LogCapture quiet;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  InputRecording recording;
  std::string error;
  if (!recording.Read(in, error) || recording.frameCount() > kMostFramesPlayed) return 0;
  MemorySettingsStore store;
  std::map<std::string, std::string> run;
  if (!SimRecording::Restore(recording, store, run, error)) return 0;
  ScopedSettings useStore(store);
  Engine engine;
  SetDataFolder(fuzz::ScratchData());
  InstallGame(engine);
  engine.LoadScene(0);
  SimReport report;
  Simulation sim(engine, report, {}, nullptr);
  (void)sim.Replay(recording);
  return 0;
}
