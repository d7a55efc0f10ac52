// The controls of `play`, for a player and with --dev, as `spoolrun --help` lists them.
#pragma once

namespace sr {

[[nodiscard]] const char* ControlsHelp();

}  // namespace sr
