// game.json as an edited copy of the game might hold it: each input that is JSON builds the game
// scene from it (with the shipped first level) and plays.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/fields/game_config.h"
#include "scratch_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sr;
  const std::string text(reinterpret_cast<const char*>(data), size);
  LogCapture quiet;
  if (!GameConfig().Parse(text)) return 0;
  fuzz::WriteFile(fuzz::ScratchData() / "game.json", text);
  fuzz::PlayLevel(fuzz::ScratchData(), "1");
  return 0;
}
