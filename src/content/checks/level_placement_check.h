// The placement rules of a level, checked on the objects it built in a scratch game scene from
// what each element kind declares (ElementTraits): every element stands between the runner's
// start and the Finish, within the runner's reach and the shots' line where it needs them, and on
// room no other element takes (movement ranges included); a runner of its full width has a way
// past everything that blocks or kills, within its steering clamp, to the Finish; and, as
// warnings, no gate asks for a lock or a fashion level that no run can bring.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/checks/element_footprint.h"
#include "content/checks/runner_corridor.h"

namespace sr {

struct LayoutFindings {
  std::vector<std::string> errors;    // "<file>: <pointer>: <message>"
  std::vector<std::string> warnings;  // the same form
};

class EX_GameManager;
class Transform;

class LevelPlacementCheck {
 public:
  // A player who bought every upgrade this many times, far more than a whole campaign pays for:
  // what such a player cannot reach, no player can.
  static constexpr int kStrongUpgradeLevel = 100;

  // `pointers` names each child of the level root, in order, by its JSON pointer.
  LevelPlacementCheck(const std::string& file, const std::vector<std::string>& pointers,
                      LayoutFindings& out)
      : file_(file), pointers_(pointers), out_(out) {}

  // What the checks measured, for tools that show it: every element's parts, and the runner's
  // way to the Finish (none when the level has no Finish or road).
  struct Measured {
    std::vector<ElementPart> parts;
    RunnerCorridor::Runner runner;
    std::optional<RunnerCorridor::Result> way;
    std::vector<std::size_t> wayClosedBy;  // elements (not parts) that close the way
  };

  // `measured`, when given, receives what the checks measured; its parts point into `level`.
  void Run(const Transform& level, const EX_GameManager& game, Measured* measured = nullptr);

 private:
  const std::string& file_;
  const std::vector<std::string>& pointers_;
  LayoutFindings& out_;
};

}  // namespace sr
