/*
 * Stores the line's points and checks each index before use, so a bad one is logged instead of
 * touching memory outside the list.
 */
#include "platform/render/line_renderer.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace sr {

namespace {
// On an empty line the range reads 0..-1, since no index is valid.
void ReportIndex(const LineRenderer& line, int index) {
  LogError("LineRenderer on '" + line.gameObject().name() + "': point index " +
           std::to_string(index) + " is outside 0.." + std::to_string(line.pointCount() - 1));
}
}  // namespace

void LineRenderer::pointCount(int count) {
  points_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

Vec3 LineRenderer::Point(int index) const {
  if (index < 0 || index >= pointCount()) {
    ReportIndex(*this, index);
    return {0, 0, 0};
  }
  return points_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPoint(int index, Vec3 position) {
  if (index < 0 || index >= pointCount()) {
    ReportIndex(*this, index);
    return;
  }
  points_[static_cast<std::size_t>(index)] = position;
}

// The span must not view this line's own points, because assign overwrites the storage it reads
// from.
void LineRenderer::SetPoints(std::span<const Vec3> positions) {
  points_.assign(positions.begin(), positions.end());
}

}  // namespace sr
