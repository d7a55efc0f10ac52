/*
 * Projects the world's labels and panels into the view and keeps those that are legible, inside
 * the frame, ahead of the subject and unobstructed. Compute runs the cheap screen tests first and
 * calls Shown last, because its occlusion test may walk every shape. RayHitsShape does the
 * geometry for both Occluded and SegmentHits. The results point into the given world list, so they
 * hold only as long as its labels and panels stay in place.
 */
#include "frontend/hud/label_visibility.h"

#include <algorithm>
#include <cmath>

#include "frontend/draw/mesh_library.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

// A label this close behind the subject along the view still shows (it sits in front of the
// object it names, a little toward the camera).
constexpr float kPassedBy = 0.3f;
// What a label may overlap of the shapes it stands on before it counts as hidden.
constexpr float kOwnDepth = 0.4f;
constexpr float kMargin = 4;

bool RayHitsShape(const WorldDrawList::Shape& shape, Vec3 origin, Vec3 dir, float length) {
  // Cheap reject on the bounding sphere first.
  const Vec3 toCentre = shape.centre - origin;
  // The distance along the ray to the point nearest the sphere's centre, which holds only because
  // callers pass dir with unit length.
  const float along = glm::dot(toCentre, dir);
  if (along < -shape.radius || along > length + shape.radius) return false;
  if (glm::dot(toCentre, toCentre) - along * along > shape.radius * shape.radius) return false;

  // A shape flattened to almost no volume has no usable inverse, so it counts as not hit.
  if (std::fabs(glm::determinant(glm::mat3(shape.model))) < 1e-12f) return false;
  const Mat4 inverse = glm::inverse(shape.model);
  const Vec3 o = Vec3(inverse * Vec4(origin, 1));
  const Vec3 d = Vec3(inverse * Vec4(dir * length, 0));  // t runs 0..1 along the segment
  const MeshBounds b = BoundsOf(shape.mesh);
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    // A segment parallel to this pair of faces can't be divided through; it misses if it starts
    // outside them and otherwise leaves the interval alone.
    if (std::fabs(d[k]) < 1e-9f) {
      if (o[k] < b.min[k] || o[k] > b.max[k]) return false;
      continue;
    }
    float a = (b.min[k] - o[k]) / d[k], c = (b.max[k] - o[k]) / d[k];
    if (a > c) std::swap(a, c);
    // Keeps the stretch of the segment inside all axes so far: 0.2 to 0.6 on one and 0.7 to 0.9 on
    // the next leave nothing, a miss.
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool LabelVisibility::SegmentHits(const WorldDrawList::Shape& shape, Vec3 from, Vec3 to) {
  const float length = glm::length(to - from);
  return length > 0 && RayHitsShape(shape, from, (to - from) / length, length);
}

float LabelVisibility::EstimatedWidth(std::string_view text, float size) {
  // Counts bytes, so multi-byte characters widen the estimate. Five ASCII letters at size 20 give
  // 70.
  return 0.7f * size * static_cast<float>(text.size());
}

bool LabelVisibility::Inside(std::string_view text, Vec2 at, float size, Vec2 viewport) {
  return InsideBox(at, {EstimatedWidth(text, size) * 0.5f, size * 0.6f}, viewport);
}

bool LabelVisibility::InsideBox(Vec2 at, Vec2 half, Vec2 viewport) {
  return at.x - half.x >= kMargin && at.x + half.x <= viewport.x - kMargin &&
         at.y - half.y >= viewport.y * kTopBand && at.y + half.y <= viewport.y - kMargin;
}

bool LabelVisibility::Occluded(const WorldDrawList& world, Vec3 from, Vec3 to) {
  const Vec3 ray = to - from;
  const float length = glm::length(ray);
  // A target within kOwnDepth of the viewpoint counts as visible, since nothing of the segment
  // would be left to test.
  if (!(length > kOwnDepth)) return false;
  const Vec3 dir = ray / length;
  for (const WorldDrawList::Shape& shape : world.shapes()) {
    if (!shape.opaque() || shape.ground || shape.style == WorldDrawList::Style::Shadow) continue;
    if (RayHitsShape(shape, from, dir, length - kOwnDepth)) return true;
  }
  return false;
}

bool LabelVisibility::Shown(const WorldDrawList& world, const CameraView& view, Vec3 position,
                            const Vec3* subject) const {
  if (subject) {
    // Flattened to the horizontal so that the camera's pitch doesn't matter. When it looks
    // straight down there is no heading, and the test is skipped. Anything less than kPassedBy
    // ahead of the subject is dropped.
    Vec3 ahead = view.forward();
    ahead.y = 0;
    if (glm::length(ahead) > 1e-4f &&
        glm::dot(position - *subject, glm::normalize(ahead)) < kPassedBy)
      return false;
  }
  return !Occluded(world, view.position(), position);
}

void LabelVisibility::Compute(const WorldDrawList& world, const CameraView& view, Vec2 viewport,
                              const Vec3* subject) {
  placed_.clear();
  panels_.clear();
  for (const WorldDrawList::Label& label : world.labels()) {
    Vec2 at;
    float depth;
    if (!view.Project(label.position, viewport, at, depth)) continue;
    const float size = label.worldHeight * view.UnitsPerWorldUnit(depth, viewport.y);
    if (!(size >= kMinSize)) continue;
    const float shown = std::min(size, kMaxSize);
    if (!Inside(label.text->text, at, shown, viewport)) continue;
    if (!Shown(world, view, label.position, subject)) continue;
    placed_.push_back({&label, at, shown, depth});
  }
  for (const WorldDrawList::Panel& panel : world.panels()) {
    Vec2 at;
    float depth;
    if (!view.Project(panel.position, viewport, at, depth)) continue;
    const Vec2 size = panel.worldSize * view.UnitsPerWorldUnit(depth, viewport.y);
    // Oversized panels are dropped, whereas labels are capped at kMaxSize.
    if (!(size.x >= 2 && size.y >= 2) || size.y > kMaxSize) continue;
    if (!InsideBox(at, size * 0.5f, viewport)) continue;
    if (!Shown(world, view, panel.position, subject)) continue;
    panels_.push_back({&panel, at, size});
  }
}

}  // namespace sr
