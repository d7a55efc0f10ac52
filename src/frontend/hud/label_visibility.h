// Decides which world labels (and world-canvas pictures) the HUD painter draws and where: those in
// front of the camera, ahead of the subject the camera frames (labels of what the runner has passed
// are gone), not hidden behind an opaque shape, and wholly inside the view with a margin. No GL
// here: the frame checks use it as the painter does.
#pragma once

#include <string_view>
#include <vector>

#include "frontend/draw/camera_view.h"
#include "frontend/draw/world_draw_list.h"

namespace sr {

class LabelVisibility {
 public:
  struct Placed {
    const WorldDrawList::Label* label;
    Vec2 at;     // centre in the view, x right, y down
    float size;  // text height in view units
    float depth;
  };
  struct PlacedPanel {
    const WorldDrawList::Panel* panel;
    Vec2 at;    // centre in the view
    Vec2 size;  // in view units
  };
  // Labels smaller than this (view points, 12 px of letter height) are not drawn: unreadable.
  static constexpr float kMinSize = 14;
  static constexpr float kMaxSize = 400;

  // The share of the view's height at its top that the HUD's top band takes: labels stay below.
  static constexpr float kTopBand = 0.15f;

  // `view` and `viewport` as the world is drawn; `subject` (null: none) is what the camera
  // follows. Keeps its storage from frame to frame.
  void Compute(const WorldDrawList& world, const CameraView& view, Vec2 viewport,
               const Vec3* subject);

  [[nodiscard]] const std::vector<Placed>& placed() const { return placed_; }
  [[nodiscard]] const std::vector<PlacedPanel>& panels() const { return panels_; }

  // A generous width of `text` at `size`: the bold HUD font's widest glyphs are about 0.7 of
  // the size.
  [[nodiscard]] static float EstimatedWidth(std::string_view text, float size);
  // Whether a label of `size` centred at `at` lies inside `viewport` with a margin, below the top
  // band.
  [[nodiscard]] static bool Inside(std::string_view text, Vec2 at, float size, Vec2 viewport);
  [[nodiscard]] static bool InsideBox(Vec2 at, Vec2 half, Vec2 viewport);
  // Whether the segment from `from` to `to` passes through the box of `shape`'s mesh.
  [[nodiscard]] static bool SegmentHits(const WorldDrawList::Shape& shape, Vec3 from, Vec3 to);
  // Whether an opaque shape other than ground lies on the segment from `from` to a little short
  // of `to` (a label may sit on the face of what it names).
  [[nodiscard]] static bool Occluded(const WorldDrawList& world, Vec3 from, Vec3 to);

 private:
  // Whether something at `position` is for the view at all: in front, ahead of the subject,
  // not behind an opaque shape.
  [[nodiscard]] bool Shown(const WorldDrawList& world, const CameraView& view, Vec3 position,
                           const Vec3* subject) const;

  std::vector<Placed> placed_;
  std::vector<PlacedPanel> panels_;
};

}  // namespace sr
