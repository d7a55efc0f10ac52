// The include rules that keep the layers apart: engine below, game over it, content over the game,
// hosts and the command on top. Reads every source under src/ and lists each include that points
// up or sideways.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace sr::house {

struct LayeringViolation {
  std::filesystem::path file;  // relative to the scanned src/ folder
  int line = 0;
  std::string include;  // as written between the quotes or brackets
  std::string rule;     // why it is not allowed
};

// Every include under `srcRoot` that breaks a rule, in file and line order.
[[nodiscard]] std::vector<LayeringViolation> CheckLayering(const std::filesystem::path& srcRoot);

// Prints the violations (or a one-line summary) and returns the exit status: 0 when clean, 1 when
// any include breaks a rule, 2 when `srcRoot` is not a folder.
int RunLayeringCheck(const std::filesystem::path& srcRoot, std::ostream& out);

// Prints docs/architecture.md: the layers, their folders and what each may include, from the same
// table the check applies.
void PrintArchitecture(std::ostream& out);

}  // namespace sr::house
