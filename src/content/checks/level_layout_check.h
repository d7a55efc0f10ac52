// Layout rules of a level, checked on the real objects the level builds in a scratch game scene:
// a stack's spool reaches its station before the runner does, a station has a rope-area slot for
// every spool riding to it, the gates of a group do not overlap, and everything stands on the
// track; then the placement rules of every element kind (level_placement_check.h). Warnings mark
// what is a designer's choice rather than a fault.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/checks/level_placement_check.h"

namespace sr {

class ScratchLevel;
class Transform;

// Checks `levelFile` with the designer values of `dataFolder`/game.json (code defaults where it is
// missing). `shownName` names the file in the messages. A file with content problems yields
// nothing here: those problems are reported by the level reader.
[[nodiscard]] LayoutFindings CheckLevelLayout(const std::filesystem::path& levelFile,
                                              const std::filesystem::path& dataFolder,
                                              const std::string& shownName);
// The same rules on a level already placed in `scratch` (its root `level`); `measured`, when
// given, receives what the placement rules measured.
void CheckPlacedLevel(Transform& level, ScratchLevel& scratch, const std::string& shownName,
                      LayoutFindings& out, LevelPlacementCheck::Measured* measured = nullptr);

}  // namespace sr
