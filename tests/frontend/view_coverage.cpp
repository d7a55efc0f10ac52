/*
 * Estimates how much of the picture a shape's mesh box fills. ViewCoverage first settles the cheap
 * cases with the bounding sphere, then takes the box corners to eye space, cuts the box at the
 * near plane and projects the points to pixels. Hull turns those loose points into an ordered
 * outline, which ClipToRect and Area need, and the clipped area over the viewport's gives the
 * share.
 */
#include "frontend/view_coverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "frontend/draw/mesh_library.h"

namespace sr {

namespace {

using Polygon = std::vector<Vec2>;

// Twice the signed area of triangle o, a, b: above zero for a left turn, zero when the points line
// up.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; counter-clockwise.
Polygon Hull(Polygon points) {
  std::sort(points.begin(), points.end(),
            [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  if (points.size() < 3) return points;
  Polygon hull(2 * points.size());
  std::size_t k = 0;
  for (const Vec2 p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The upper chain runs back over the sorted points. The bound t keeps its pops from eating into
  // the lower chain, and it ends on the starting point again, which the resize drops.
  for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    const Vec2 p = points[i - 1];
    while (k >= t && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  hull.resize(k - 1);
  return hull;
}

// Keeps the part of `poly` where `inside` holds, cutting edges where `cut` says.
template <class Inside, class Cut>
Polygon ClipBy(const Polygon& poly, Inside inside, Cut cut) {
  Polygon out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const bool ia = inside(a), ib = inside(b);
    // An edge that leaves adds its start and then the cut; one that enters adds just the cut, as
    // its end follows on the next turn. The outline stays in order.
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(cut(a, b));
  }
  return out;
}

Polygon ClipToRect(Polygon poly, Vec2 size) {
  for (int axis = 0; axis < 2; ++axis) {
    for (const float edge : {0.0f, size[axis]}) {
      const bool low = edge == 0;
      poly = ClipBy(
          poly, [&](Vec2 p) { return low ? p[axis] >= edge : p[axis] <= edge; },
          [&](Vec2 a, Vec2 b) {
            const float t = (edge - a[axis]) / (b[axis] - a[axis]);
            return a + (b - a) * t;
          });
      if (poly.empty()) return poly;
    }
  }
  return poly;
}

float Area(const Polygon& poly) {
  float twice = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) * 0.5f;
}

}  // namespace

float ViewCoverage(const WorldDrawList::Shape& shape, const CameraView& view, Vec2 viewport) {
  // Spheres well inside a third of the view need no closer look.
  const float depth = glm::dot(shape.centre - view.position(), view.forward());
  if (depth + shape.radius < CameraView::kNear) return 0;
  const float screenArea = viewport.x * viewport.y;
  // A sphere that reaches the near plane skips this shortcut, since its nearest depth could be
  // zero or negative.
  if (depth - shape.radius > CameraView::kNear) {
    const float r = shape.radius * view.UnitsPerWorldUnit(depth - shape.radius, viewport.y);
    if (4 * r * r < 0.3f * screenArea) return 0;
  }

  const MeshBounds b = BoundsOf(shape.mesh);
  std::array<Vec3, 8> eye{};  // corners in the camera's view space (looking along -z)
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                     i & 4 ? b.max.z : b.min.z};
    eye[static_cast<std::size_t>(i)] = Vec3(view.view() * shape.model * Vec4(local, 1));
  }
  // A box around the camera covers everything.
  const Mat4 inverse = glm::inverse(shape.model);
  const Vec3 camera = Vec3(inverse * Vec4(view.position(), 1));
  if (glm::all(glm::greaterThanEqual(camera, b.min)) && glm::all(glm::lessThanEqual(camera, b.max)))
    return 1;

  // Corners in front of the near plane, plus where the box's edges cross it.
  std::vector<Vec3> front;
  for (const Vec3& p : eye)
    if (-p.z >= CameraView::kNear) front.push_back(p);
  for (int i = 0; i < 8; ++i)
    for (int axis = 1; axis < 8; axis <<= 1) {
      // Setting one unset bit steps along one axis, so each of the box's 12 edges comes up once.
      const int j = i | axis;
      if (j == i) continue;
      const Vec3 p = eye[static_cast<std::size_t>(i)], q = eye[static_cast<std::size_t>(j)];
      // Signed distances past the near plane: with dp = -1 and dq = 3 the crossing lies at -1 / -4
      // = 0.25 of the way from p to q.
      const float dp = -p.z - CameraView::kNear, dq = -q.z - CameraView::kNear;
      if ((dp < 0) != (dq < 0)) front.push_back(p + (q - p) * (dp / (dp - dq)));
    }
  if (front.size() < 3) return 0;
  Polygon projected;
  for (const Vec3& p : front) {
    const Vec4 clip = view.projection() * Vec4(p, 1);
    const Vec2 ndc = Vec2(clip) / clip.w;
    projected.push_back({(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y});
  }
  return Area(ClipToRect(Hull(std::move(projected)), viewport)) / screenArea;
}

}  // namespace sr
