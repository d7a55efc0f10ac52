// The files a run writes when it ends (--record, --report, --plot, --screenshot), checked before it
// starts: a run of minutes must not end in an output it cannot write, and no output may land on a
// file of the profile the run plays on (its settings store, the store's log, the services' logs).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "apps/command_line.h"

namespace sr {

class OutputFiles {
 public:
  // The first problem of the outputs `cl` names, as one line naming the option, the file and why;
  // empty when every one can be written and none is a file of the profile in `profile` (if any).
  // Nothing is left behind: a file made to test the folder is removed again.
  [[nodiscard]] static std::string Check(const CommandLine& cl,
                                         const std::optional<std::filesystem::path>& profile);
};

}  // namespace sr
