// Level files as an edited copy of the game might hold them: each input is checked as
// `spoolrun check` does, and one without problems is loaded into the game and played.
#include <cstddef>
#include <cstdint>

#include "content/levels/level_loader.h"
#include "scratch_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sr;
  const auto file = fuzz::ScratchData() / "Levels" / "Level_Fuzz.json";
  fuzz::WriteFile(file, {reinterpret_cast<const char*>(data), size});
  LogCapture quiet;
  if (CheckLevelFile(file).empty()) fuzz::PlayLevel(fuzz::ScratchData(), "Fuzz");
  return 0;
}
