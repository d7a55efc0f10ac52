// What a drawn shape covers of a view, measured on the CPU from the draw list: its mesh box clipped
// to the camera's near plane, projected, and its outline clipped to the view. A share of 1 for a
// box that holds the camera.
#pragma once

#include "frontend/draw/camera_view.h"
#include "frontend/draw/world_draw_list.h"

namespace sr {

// Share (0..1) of a `viewport`-sized picture that `shape` covers.
float ViewCoverage(const WorldDrawList::Shape& shape, const CameraView& view, Vec2 viewport);

}  // namespace sr
