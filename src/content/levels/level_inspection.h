// A level as an editor shows it on its track, measured as `spoolrun check` measures it: the
// problems and warnings check lists for it, each placed element's parts (their box at rest, the
// room their movement sweeps and the strokes of that movement), its colliders (trigger volumes
// and solid ones), and the runner's way to the Finish. Built in a scratch scene (ScratchLevel):
// call it between the frames of a running game.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/checks/element_footprint.h"
#include "content/checks/runner_corridor.h"
#include "platform/physics/aabb.h"

namespace sr {

class LevelInspection {
 public:
  struct Part {
    std::string label;  // "" for the whole element, else "StatGate 2" and so on
    Aabb atRest, swept;
    std::vector<ElementPart::Stroke> moves;
    bool blocksForGood = false, kills = false;
  };
  struct Volume {
    Aabb box;
    bool trigger = false;
  };
  struct Element {
    std::string pointer;  // "/track/0", "/elements/3"
    std::string kind;
    Vec3 position{0, 0, 0};  // of its root, in the world
    std::vector<Part> parts;
    std::vector<Volume> volumes;
    // Of its parts at rest and its volumes; its placement box (position and scale) when it has
    // neither (scenery).
    Aabb bounds;
  };

  // As check lists them for the file: "<shownName>: <pointer>: <message>".
  std::vector<std::string> problems, warnings;
  // In the order the level builds them (track, then elements); empty when the level has content
  // problems (types, ranges, unknown fields): then nothing was built.
  std::vector<Element> elements;
  RunnerCorridor::Runner runner;
  // Up to the Finish; none without a Finish or a road.
  std::optional<RunnerCorridor::Result> way;
  std::vector<std::size_t> wayClosedBy;  // indices into `elements`

  // `text` checked as the level file `shownName` ("Levels/Level_3.json") of `dataFolder`.
  [[nodiscard]] static LevelInspection Of(const std::string& text, const std::string& shownName,
                                          const std::filesystem::path& dataFolder);

  // The JSON pointer a problem or warning names, after its file's name; empty when it names
  // none.
  [[nodiscard]] static std::string_view PointerOf(std::string_view finding,
                                                  std::string_view shownName);
  // The element a pointer lies in ("/elements/3/gates/0" is in "/elements/3"), or none.
  [[nodiscard]] std::optional<std::size_t> ElementAt(std::string_view pointer) const;
};

}  // namespace sr
