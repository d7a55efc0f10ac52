// Draws what the level editor shows over the world, with Dear ImGui draw lists: every element's
// extent at rest, the room its movement sweeps and the strokes of that movement, its trigger
// volumes and solid colliders; the selected and the hovered element; check's problems on the
// elements they name; the runner's way to the Finish on the track; and the last run played from
// the editor (the runner's path, the gates it took, how it ended).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/level_trial.h"
#include "content/levels/level_inspection.h"
#include "frontend/draw/camera_view.h"

struct ImDrawList;
struct ImFont;

namespace sr {

class EditorOverlay {
 public:
  // A view of `size` window points at `origin` of the window.
  struct View {
    CameraView camera;
    Vec2 origin{0, 0};
    Vec2 size{1, 1};
  };
  struct Marks {
    std::optional<std::size_t> selected, hovered;
    // The selected element is being dragged this far (x and z) from where it stands.
    Vec3 dragged{0, 0, 0};
    // Per element: how many problems and warnings name it.
    std::vector<int> problems, warnings;
    // The first problem (else warning) naming each element, shortened, or empty.
    std::vector<std::string> notes;
  };

  explicit EditorOverlay(ImFont* font) : font_(font) {}

  void Draw(ImDrawList& list, const View& view, const LevelInspection& level, const Marks& marks,
            const LevelTrial::Result* trial) const;

 private:
  void Corridor(ImDrawList& list, const View& view, const LevelInspection& level) const;
  void Element(ImDrawList& list, const View& view, const LevelInspection::Element& e, bool selected,
               bool hovered, int problems, int warnings, Vec3 offset) const;
  void Trial(ImDrawList& list, const View& view, const LevelTrial::Result& trial) const;
  void Label(ImDrawList& list, const View& view, Vec3 at, const std::string& text, unsigned colour,
             float size = 15) const;

  ImFont* font_;
};

}  // namespace sr
