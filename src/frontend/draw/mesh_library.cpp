/*
 * Generates mesh vertices and triangles from formulas. Each shape function fills a Builder and
 * ends with Finish, which settles the winding and hands the data over. Shapes that are round about
 * y list a profile of ProfilePoints for Lathe to turn into rows of vertices joined by strips,
 * while the boxes, the gem and the rope place their vertices themselves. An edge that should look
 * sharp has its vertices repeated, one set per normal. BuildMesh picks the function for a kind and
 * cut; BoundsOf holds sizes written by hand, so resizing a shape means updating its box as well.
 */
#include "frontend/draw/mesh_library.h"

#include <array>
#include <cmath>

namespace sr {

namespace {

constexpr float kPi = 3.14159265358979f;
// How finely round meshes are cut: the full cut for shapes seen up close, the low one for the many
// that show only a few pixels wide.
struct Detail {
  int segments;  // around round meshes
  // Even, so that a row of the sphere falls on its equator and reaches the full radius, and so
  // that Capsule can halve it exactly.
  int rings;     // from pole to pole of spheres (even)
  // coilSteps is the number of rows per turn: 7 turns of 2 steps make 14 strips from 15 rows.
  int coilTurns, coilSteps, coilSegments;
  int ropeAround, ropeAlong;
  int tube;  // around a ring's tube
};
// The values are positional and follow the field order of Detail: 16 segments, 8 rings, then the
// coil's 7, 2 and 16, the rope's 10 and 8, and 6 for the tube.
constexpr Detail kFull{16, 8, 7, 2, 16, 10, 8, 6};
constexpr Detail kLow{6, 4, 2, 2, 6, 5, 3, 3};

// One point of a profile turned about y: radius and height, the profile's outward normal in
// that plane, the shade, and whether it joins the next point (false at a sharp edge).
struct ProfilePoint {
  // The normal need not have unit length, as Lathe normalises it; a 45 degree bevel can simply say
  // 1, 1.
  float r, y, nr, ny;
  float shade = 1;
  bool joinNext = true;
};

// Collects one mesh. Shapes may list triangle corners in either order but must give outward
// normals, because Finish takes the facing from them.
class Builder {
 public:
  // Pushes the seven floats in the order MeshData lays down and returns the new vertex's index,
  // for use in Triangle and Quad.
  std::uint32_t Vertex(Vec3 p, Vec3 n, float shade = 1) {
    for (const float f : {p.x, p.y, p.z, n.x, n.y, n.z, shade}) data_.vertices.push_back(f);
    return static_cast<std::uint32_t>(data_.vertexCount() - 1);
  }
  // Also the index the next vertex will get, which is how Rope notes where each row starts.
  [[nodiscard]] std::uint32_t count() const {
    return static_cast<std::uint32_t>(data_.vertexCount());
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    data_.indices.push_back(a);
    data_.indices.push_back(b);
    data_.indices.push_back(c);
  }
  // The corners must go round the outline, either way; the split runs along the diagonal from a to
  // c.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat rectangle around `centre` spanned by the half extents `u` and `v`, facing `n`.
  void Face(Vec3 centre, Vec3 u, Vec3 v, Vec3 n, float shade = 1) {
    // Each corner is a new vertex, so neighbouring faces keep their own flat normals. C++ leaves
    // the order of these calls open, which may change the numbering but not the shape, since each
    // index is passed on in its proper place.
    Quad(Vertex(centre - u - v, n, shade), Vertex(centre + u - v, n, shade),
         Vertex(centre + u + v, n, shade), Vertex(centre - u + v, n, shade));
  }

  // Turns `profile` once round the y axis.
  void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    // Index of the first vertex of each profile point's row.
    std::vector<std::uint32_t> rows;
    for (const ProfilePoint& p : profile) {
      const float len = std::sqrt(p.nr * p.nr + p.ny * p.ny);
      // A zero normal cannot be normalised and becomes straight up instead of dividing by zero.
      const float nr = len > 0 ? p.nr / len : 0, ny = len > 0 ? p.ny / len : 1;
      rows.push_back(static_cast<std::uint32_t>(data_.vertexCount()));
      // One vertex more than there are segments: 16 segments give 17, the last lying where the
      // first does. The strips can then use s + 1 without wrapping round.
      for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(a), sn = std::sin(a);
        Vertex({p.r * c, p.y, p.r * sn}, {nr * c, ny, nr * sn}, p.shade);
      }
    }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
      // Without this skip a strip would run between separate surfaces, such as from the rim of one
      // cap to whatever the profile lists next.
      if (!profile[i].joinNext) continue;
      // Next to a pole (radius 0) each quad is a single triangle.
      const bool pole = profile[i].r == 0, nextPole = profile[i + 1].r == 0;
      for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // Here a and b lie on row i, and c and d are their neighbours on the next row. At a pole
        // two of the four coincide (a and b on row i, c and d on the next), so the triangle using
        // both would have no area and is left out.
        const std::uint32_t a = rows[i] + s, b = rows[i] + s + 1, c = rows[i + 1] + s + 1,
                            d = rows[i + 1] + s;
        if (pole)
          Triangle(a, c, d);
        else if (nextPole)
          Triangle(a, b, c);
        else
          Quad(a, b, c, d);
      }
    }
  }

  // Turns every triangle to face the way its vertex normals point, so back faces can be culled
  // whatever order the shapes above listed their corners in.
  MeshData Finish() {
    // Reads three floats of vertex i from offset k: 0 for the position, 3 for the normal.
    auto at = [&](std::uint32_t i, int k) {
      const float* v = &data_.vertices[static_cast<std::size_t>(i) * MeshData::kFloats];
      return Vec3(v[k], v[k + 1], v[k + 2]);
    };
    for (std::size_t t = 0; t + 2 < data_.indices.size(); t += 3) {
      std::uint32_t& b = data_.indices[t + 1];
      std::uint32_t& c = data_.indices[t + 2];
      const std::uint32_t a = data_.indices[t];
      // The cross product of two edges gives the side the triangle faces now. If it points against
      // the sum of the corner normals, swapping two corners turns it round; only the sign matters,
      // so neither vector is normalised.
      const Vec3 face = glm::cross(at(b, 0) - at(a, 0), at(c, 0) - at(a, 0));
      const Vec3 normal = at(a, 3) + at(b, 3) + at(c, 3);
      if (glm::dot(face, normal) < 0) std::swap(b, c);
    }
    // Moves the data out, so a Builder yields one mesh and Finish must be the last call on it.
    return std::move(data_);
  }

 private:
  MeshData data_;
};

// A flat disc as two profile points, centre then rim, facing up or down by the sign of `ny`. The
// rim does not join on, so whatever is appended next starts a surface of its own.
std::vector<ProfilePoint> Cap(float r, float y, float ny, float shade = 1) {
  return {{0, y, 0, ny, shade}, {r, y, 0, ny, shade, false}};
}

// Puts the profiles end to end; whether a strip links them depends on joinNext of the last point
// in `to`.
void Append(std::vector<ProfilePoint>& to, const std::vector<ProfilePoint>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

MeshData Cube() {
  Builder b;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    const Vec3 n = axes[i], u = axes[(i + 1) % 3] * 0.5f, v = axes[(i + 2) % 3] * 0.5f;
    b.Face(n * 0.5f, u, v, n);
    b.Face(-n * 0.5f, v, u, -n);
  }
  return b.Finish();
}

// The cube with its edges and corners cut off at `c`.
MeshData RoundBox() {
  // With these numbers the flat faces stop at 0.43 while still lying 0.5 from the centre, leaving
  // a gap that the bevels and corners fill.
  constexpr float c = 0.07f, h = 0.5f, in = h - c;
  Builder b;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    const Vec3 n = axes[i], u = axes[(i + 1) % 3] * in, v = axes[(i + 2) % 3] * in;
    b.Face(n * h, u, v, n);
    b.Face(-n * h, v, u, -n);
  }
  // Edge bevels: for each pair of axes and each sign pair, a strip along the third axis.
  for (int i = 0; i < 3; ++i) {
    const Vec3 a = axes[i], bb = axes[(i + 1) % 3], along = axes[(i + 2) % 3];
    for (const float sa : {-1.0f, 1.0f})
      for (const float sb : {-1.0f, 1.0f}) {
        // p0 is on the edge of the face along `a`, p1 on that of the face along `bb`. For x and y,
        // both positive, they are (0.5, 0.43) and (0.43, 0.5), with the normal halfway between the
        // two axes.
        const Vec3 p0 = a * (sa * h) + bb * (sb * in), p1 = a * (sa * in) + bb * (sb * h);
        const Vec3 n = glm::normalize(a * sa + bb * sb);
        b.Quad(b.Vertex(p0 - along * in, n), b.Vertex(p0 + along * in, n),
               b.Vertex(p1 + along * in, n), b.Vertex(p1 - along * in, n));
      }
  }
  // Corner triangles.
  for (const float sx : {-1.0f, 1.0f})
    for (const float sy : {-1.0f, 1.0f})
      for (const float sz : {-1.0f, 1.0f}) {
        // Each corner triangle has one point on each of the three faces that meet there, closing
        // the hole between three bevels.
        const Vec3 n = glm::normalize(Vec3(sx, sy, sz));
        b.Triangle(b.Vertex({sx * h, sy * in, sz * in}, n), b.Vertex({sx * in, sy * h, sz * in}, n),
                   b.Vertex({sx * in, sy * in, sz * h}, n));
      }
  return b.Finish();
}

MeshData Sphere(const Detail& d) {
  Builder b;
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= d.rings; ++i) {
    // Runs from the bottom pole (y -0.5) to the top one. On a sphere about the origin the normal
    // is the position's direction, so pr and py serve for both.
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(d.rings);
    const float pr = std::sin(phi), py = -std::cos(phi);
    p.push_back({0.5f * pr, 0.5f * py, pr, py});
  }
  b.Lathe(p, d.segments);
  return b.Finish();
}

MeshData Capsule(const Detail& d) {
  Builder b;
  std::vector<ProfilePoint> p;
  // Each half ball includes its own equator row, at y -0.5 and 0.5. The strip Lathe makes between
  // these two rows is the straight wall, smooth against the ends because both rows have level
  // normals.
  const int half = d.rings / 2;
  for (int i = 0; i <= half; ++i) {
    const float phi = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(half);
    p.push_back(
        {0.5f * std::sin(phi), -0.5f - 0.5f * std::cos(phi), std::sin(phi), -std::cos(phi)});
  }
  for (int i = 0; i <= half; ++i) {
    const float phi = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(half);
    p.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  b.Lathe(p, d.segments);
  return b.Finish();
}

MeshData Cylinder(const Detail& d) {
  Builder b;
  // The rim at y -1 appears twice, facing down for the cap and outward for the wall, which keeps
  // the edge sharp. At 16 segments this gives 6 rows of 17 vertices and 64 triangles: 16 for each
  // cap and 32 for the wall.
  std::vector<ProfilePoint> p = Cap(0.5f, -1, -1);
  Append(p, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0, 1, false}});
  Append(p, Cap(0.5f, 1, 1));
  b.Lathe(p, d.segments);
  return b.Finish();
}

MeshData Cone(const Detail& d) {
  Builder b;
  constexpr float bottom = 0.5f, top = 0.2f;
  std::vector<ProfilePoint> p = Cap(bottom, -1, -1);
  // The wall's slope: the radius shrinks by 0.3 over a height of 2, so the outward normal rises
  // 0.15 for each 1 it goes out.
  const float ny = (bottom - top) / 2;
  Append(p, {{bottom, -1, 1, ny}, {top, 1, 1, ny, 1, false}});
  Append(p, Cap(top, 1, 1));
  b.Lathe(p, d.segments);
  return b.Finish();
}

// Two rimmed flanges and the core between them; the creases by the core are shaded darker.
MeshData Spool(const Detail& d) {
  Builder b;
  constexpr float r = 0.5f, t = 0.16f, core = 0.27f, bevel = 0.04f;
  std::vector<ProfilePoint> p = Cap(r - bevel, -1, -1);
  // Goes from the bottom up: bevel, rim, bevel, inner face, core, then the same mirrored. A
  // position is repeated wherever the normal changes abruptly. The shade falls from 1 at the
  // flange's edge to 0.6 at the core, so the inner faces darken gradually.
  Append(p, {{r - bevel, -1, 1, -1},
             {r, -1 + bevel, 1, -1},
             {r, -1 + bevel, 1, 0},
             {r, -1 + t - bevel, 1, 0, 1, true},
             {r, -1 + t - bevel, 1, 1},
             {r - bevel, -1 + t, 1, 1, 1, false},
             {r - bevel, -1 + t, 0, 1},
             {core, -1 + t, 0, 1, 0.6f, false},
             {core, -1 + t, 1, 0, 0.6f},
             {core, 1 - t, 1, 0, 0.6f, false},
             {core, 1 - t, 0, -1, 0.6f},
             {r - bevel, 1 - t, 0, -1, 1, false},
             {r - bevel, 1 - t, 1, -1},
             {r, 1 - t + bevel, 1, -1, 1, false},
             {r, 1 - t + bevel, 1, 0},
             {r, 1 - bevel, 1, 0, 1, false},
             {r, 1 - bevel, 1, 1},
             {r - bevel, 1, 1, 1, 1, false}});
  Append(p, Cap(r - bevel, 1, 1));
  b.Lathe(p, d.segments);
  return b.Finish();
}

// Far off: the two flanges only (the coil between them is drawn on its own).
MeshData LowSpool(const Detail& d) {
  Builder b;
  constexpr float r = 0.5f, t = 0.16f;
  std::vector<ProfilePoint> p;
  for (const float side : {-1.0f, 1.0f}) {
    // The bottom flange spans y -1 to -0.84 and the top one 0.84 to 1; the inner cap takes the
    // opposite sign so that it faces the other flange.
    const float outer = side, inner = side - side * t;
    Append(p, Cap(r, outer, side));
    Append(p, {{r, outer, 1, 0}, {r, inner, 1, 0, 1, false}});
    Append(p, Cap(r, inner, -side));
  }
  b.Lathe(p, d.segments);
  return b.Finish();
}

// Far off: a drum of the coil's size.
MeshData LowCoil(const Detail& d) {
  Builder b;
  // Lies between the full coil's crease radius of 0.4 and its crest of 0.43, with a shade between
  // its extremes too.
  constexpr float r = 0.42f, h = 0.84f;
  std::vector<ProfilePoint> p = Cap(r, -h, -1, 0.8f);
  Append(p, {{r, -h, 1, 0, 0.9f}, {r, h, 1, 0, 0.9f, false}});
  Append(p, Cap(r, h, 1, 0.8f));
  b.Lathe(p, d.segments);
  return b.Finish();
}

// Turns of rope stacked up a drum: the radius swells once per turn.
MeshData Coil(const Detail& d) {
  Builder b;
  constexpr float r = 0.4f, swell = 0.03f, h = 0.84f;
  const int turns = d.coilTurns, steps = d.coilSteps;
  std::vector<ProfilePoint> p = Cap(r, -h, -1, 0.8f);
  const int n = turns * steps;
  for (int i = 0; i <= n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    // With 2 steps, even rows are creases (radius 0.4, shade 0.75) and odd rows are crests (radius
    // 0.43, shade 1).
    const float a = kPi * static_cast<float>(i % steps) / steps;  // 0..pi across a turn
    const float y = -h + 2 * h * u;
    const float bulge = std::sin(a);
    const float slope = std::cos(a);  // d(radius)/d(angle) up the turn
    // The normal leans down where the radius grows with height, hence the minus sign.
    ProfilePoint q{r + swell * bulge, y, 1, -slope * 0.6f, 0.75f + 0.25f * bulge};
    // Otherwise the wall would be joined to the centre of the top cap, adding a second layer of
    // triangles there.
    if (i == n) q.joinNext = false;
    p.push_back(q);
  }
  Append(p, Cap(r, h, 1, 0.8f));
  b.Lathe(p, d.coilSegments);
  return b.Finish();
}

// Three strands twisted round z.
MeshData Rope(const Detail& d) {
  Builder b;
  const int around = d.ropeAround, along = d.ropeAlong;
  constexpr float turns = 3;
  std::vector<std::uint32_t> rows;
  for (int j = 0; j <= along; ++j) {
    const float z = -0.5f + static_cast<float>(j) / along;
    rows.push_back(b.count());
    for (int i = 0; i <= around; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / around;
      // The absolute cosine repeats every pi, and 1.5 times a full circle is 3 pi, so exactly
      // three strands fit and the last column matches the first. The z term shifts the pattern
      // along the rope, which makes the twist.
      const float strand = std::fabs(std::cos(1.5f * a + 2 * kPi * turns * z));
      const float r = 0.5f * (0.8f + 0.2f * strand);
      // The radius runs from 0.4 in the grooves to 0.5 on the strands. Normals stay purely radial,
      // so the grooves show through the shade and the outline. The ends are left open.
      b.Vertex({r * std::cos(a), r * std::sin(a), z}, {std::cos(a), std::sin(a), 0},
               0.7f + 0.3f * strand);
    }
  }
  for (int j = 0; j < along; ++j)
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(around); ++i)
      b.Quad(rows[j] + i, rows[j] + i + 1, rows[j + 1] + i + 1, rows[j + 1] + i);
  return b.Finish();
}

MeshData Ring(const Detail& d) {
  Builder b;
  constexpr float major = 0.4f, minor = 0.1f;
  std::vector<ProfilePoint> p;
  // The last row repeats the first, which closes the tube without special handling in Lathe.
  for (int i = 0; i <= d.tube; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(d.tube);
    p.push_back({major + minor * std::cos(a), minor * std::sin(a), std::cos(a), std::sin(a)});
  }
  // The outer edge is a wide circle, so it gets extra segments: 22 in the full cut and 9 in the
  // low one.
  b.Lathe(p, d.segments + d.tube);
  return b.Finish();
}

MeshData Gem() {
  Builder b;
  const std::array<Vec3, 6> v{Vec3(0.5f, 0, 0),  Vec3(-0.5f, 0, 0), Vec3(0, 0.5f, 0),
                              Vec3(0, -0.5f, 0), Vec3(0, 0, 0.5f),  Vec3(0, 0, -0.5f)};
  // Each face takes one tip from each axis: 0 or 1 on x, 2 or 3 on y, 4 or 5 on z. That makes
  // eight faces, each with its own three vertices for a flat look.
  for (int x : {0, 1})
    for (int y : {2, 3})
      for (int z : {4, 5}) {
        const Vec3 n = glm::normalize(v[x] + v[y] + v[z]);
        b.Triangle(b.Vertex(v[x], n), b.Vertex(v[y], n), b.Vertex(v[z], n));
      }
  return b.Finish();
}

MeshData Blob(const Detail& d) {
  Builder b;
  // The last number is the shade, here used as opacity: it falls from 1 in the middle to 0 at
  // radius 0.5, so the edge fades out.
  const std::vector<ProfilePoint> p{
      {0, 0, 0, 1, 1}, {0.25f, 0, 0, 1, 0.8f}, {0.4f, 0, 0, 1, 0.35f}, {0.5f, 0, 0, 1, 0}};
  b.Lathe(p, d.segments);
  return b.Finish();
}

}  // namespace

// Kinds without round parts ignore the detail, except RoundBox, whose low cut is the plain cube. A
// value outside the enum also gives a cube.
MeshData BuildMesh(MeshKind kind, MeshDetail detail) {
  const Detail& d = detail == MeshDetail::Low ? kLow : kFull;
  switch (kind) {
    case MeshKind::Cube:
      return Cube();
    case MeshKind::Sphere:
      return Sphere(d);
    case MeshKind::Cylinder:
      return Cylinder(d);
    case MeshKind::Capsule:
      return Capsule(d);
    case MeshKind::Plane: {
      Builder b;
      b.Face({0, 0, 0}, {0, 0, 5}, {5, 0, 0}, {0, 1, 0});
      return b.Finish();
    }
    case MeshKind::Quad: {
      Builder b;
      // These half extents wind towards +z, against the normal, so Finish swaps both triangles
      // round.
      b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      return b.Finish();
    }
    case MeshKind::Spool:
      return detail == MeshDetail::Low ? LowSpool(d) : Spool(d);
    case MeshKind::Coil:
      return detail == MeshDetail::Low ? LowCoil(d) : Coil(d);
    case MeshKind::Rope:
      return Rope(d);
    case MeshKind::Cone:
      return Cone(d);
    case MeshKind::Ring:
      return Ring(d);
    case MeshKind::RoundBox:
      return detail == MeshDetail::Low ? Cube() : RoundBox();
    case MeshKind::Gem:
      return Gem();
    case MeshKind::Blob:
      return Blob(d);
  }
  return Cube();
}

// One box serves both cuts of a kind, so it must enclose the larger. The coil's 0.44 leaves a
// little room beyond its widest radius, 0.43.
MeshBounds BoundsOf(MeshKind kind) {
  switch (kind) {
    case MeshKind::Cube:
    case MeshKind::Sphere:
    case MeshKind::Rope:
    case MeshKind::RoundBox:
    case MeshKind::Gem:
      return {Vec3(-0.5f), Vec3(0.5f)};
    case MeshKind::Cylinder:
    case MeshKind::Capsule:
    case MeshKind::Spool:
    case MeshKind::Cone:
      return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
    case MeshKind::Coil:
      return {{-0.44f, -0.84f, -0.44f}, {0.44f, 0.84f, 0.44f}};
    case MeshKind::Plane:
      return {{-5, 0, -5}, {5, 0, 5}};
    case MeshKind::Quad:
      return {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    case MeshKind::Ring:
      return {{-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}};
    case MeshKind::Blob:
      return {{-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}};
  }
  return {Vec3(-0.5f), Vec3(0.5f)};
}

}  // namespace sr
