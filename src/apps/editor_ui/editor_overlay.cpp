/*
 * Projects world-space boxes, lines and labels into a window rectangle and adds them to an ImGui
 * draw list. Draw clips to the view and paints back to front: the runner's way, the elements, the
 * trial run, the notes, then the label of the selected element. Later calls cover earlier ones, so
 * their order decides what stays readable. The drawing keeps no state between frames: it depends
 * on the arguments and the font, and a drag is shown by shifting the selected element's boxes, not
 * by changing the level.
 */
#include "apps/editor_ui/editor_overlay.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include <imgui.h>

namespace sr {

namespace {

// IM_COL32 takes red, green, blue and alpha from 0 to 255; the lower alphas let the world show
// through.
constexpr ImU32 kRest = IM_COL32(235, 240, 255, 150);
constexpr ImU32 kGround = IM_COL32(200, 210, 230, 60);
constexpr ImU32 kSwept = IM_COL32(255, 214, 90, 150);
constexpr ImU32 kMove = IM_COL32(255, 200, 40, 230);
constexpr ImU32 kTrigger = IM_COL32(90, 230, 140, 130);
constexpr ImU32 kKills = IM_COL32(255, 90, 80, 200);
constexpr ImU32 kBlocks = IM_COL32(255, 150, 60, 200);
constexpr ImU32 kSelected = IM_COL32(80, 200, 255, 255);
constexpr ImU32 kHovered = IM_COL32(160, 220, 255, 200);
constexpr ImU32 kProblem = IM_COL32(255, 60, 60, 255);
constexpr ImU32 kWarning = IM_COL32(255, 190, 40, 255);
constexpr ImU32 kWay = IM_COL32(60, 220, 120, 70);
constexpr ImU32 kWayEdge = IM_COL32(60, 220, 120, 170);
constexpr ImU32 kPath = IM_COL32(40, 230, 255, 255);
constexpr ImU32 kText = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kPlate = IM_COL32(10, 12, 24, 190);
constexpr float kWayHeight = 0.04f;  // just above the floor

// Projects into the view, cutting what lies behind the camera.
struct Projector {
  const EditorOverlay::View& view;

  [[nodiscard]] bool Point(Vec3 world, ImVec2& out) const {
    Vec2 p;
    float depth = 0;
    if (!view.camera.Project(world, view.size, p, depth)) return false;
    out = {view.origin.x + p.x, view.origin.y + p.y};
    return true;
  }
  // The part of segment a-b in front of the near plane, projected.
  [[nodiscard]] bool Segment(Vec3 a, Vec3 b, ImVec2& pa, ImVec2& pb) const {
    // Ends are cut at one and a half times the near distance, so a cut end lies clearly in front
    // of the near plane and not on its edge.
    const float near = CameraView::kNear * 1.5f;
    // The camera looks along negative z in view space, so the negated z is the depth in front of
    // it.
    const float da = -(view.camera.view() * Vec4(a, 1)).z,
                db = -(view.camera.view() * Vec4(b, 1)).z;
    if (da < near && db < near) return false;
    // Moves the hidden end along the segment to the cut. With near 1, da -1 and db 3 the share is
    // (1 + 1) / (3 + 1) = 0.5, so a moves halfway to b. The divisor cannot be zero here, as just
    // one of the two depths is below near.
    if (da < near) a = a + (b - a) * ((near - da) / (db - da));
    if (db < near) b = b + (a - b) * ((near - db) / (da - db));
    return Point(a, pa) && Point(b, pb);
  }
  void Line(ImDrawList& list, Vec3 a, Vec3 b, ImU32 colour, float width) const {
    ImVec2 pa, pb;
    if (Segment(a, b, pa, pb)) list.AddLine(pa, pb, colour, width);
  }
  void Box(ImDrawList& list, const Aabb& box, ImU32 colour, float width) const {
    const Vec3 lo = box.min, hi = box.max;
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i +
    // 4 stands above corner i. The loop below relies on that to draw the twelve edges.
    const std::array<Vec3, 8> c{{{lo.x, lo.y, lo.z},
                                 {hi.x, lo.y, lo.z},
                                 {hi.x, lo.y, hi.z},
                                 {lo.x, lo.y, hi.z},
                                 {lo.x, hi.y, lo.z},
                                 {hi.x, hi.y, lo.z},
                                 {hi.x, hi.y, hi.z},
                                 {lo.x, hi.y, hi.z}}};
    for (int i = 0; i < 4; ++i) {
      Line(list, c[i], c[(i + 1) % 4], colour, width);
      Line(list, c[4 + i], c[4 + (i + 1) % 4], colour, width);
      Line(list, c[i], c[4 + i], colour, width);
    }
  }
  // A flat quad on the plane y = `height` from x0..x1, z0..z1.
  void Quad(ImDrawList& list, float x0, float x1, float z0, float z1, float height,
            ImU32 fill) const {
    ImVec2 p[4];
    const Vec3 corners[4] = {
        {x0, height, z0}, {x1, height, z0}, {x1, height, z1}, {x0, height, z1}};
    // Unlike a line, a quad is not cut: one corner that cannot be projected drops the whole fill.
    for (int i = 0; i < 4; ++i)
      if (!Point(corners[i], p[i])) return;
    list.AddQuadFilled(p[0], p[1], p[2], p[3], fill);
  }
  void Arrow(ImDrawList& list, Vec3 from, Vec3 to, ImU32 colour) const {
    ImVec2 a, b;
    if (!Segment(from, to, a, b)) return;
    list.AddLine(a, b, colour, 2.5f);
    const ImVec2 d{b.x - a.x, b.y - a.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A stroke this short on screen gets no head, which also keeps the division below away from a
    // zero length.
    if (length < 4) return;
    const ImVec2 u{d.x / length, d.y / length};
    // The head takes 40% of a short arrow and at most 12 points: a length of 20 gives 8, a length
    // of 100 gives 12. Its base is as wide as the head is long.
    const float head = std::min(12.0f, length * 0.4f);
    list.AddTriangleFilled(
        b, {b.x - u.x * head - u.y * head * 0.5f, b.y - u.y * head + u.x * head * 0.5f},
        {b.x - u.x * head + u.y * head * 0.5f, b.y - u.y * head - u.x * head * 0.5f}, colour);
  }
};

Aabb Shifted(const Aabb& box, Vec3 by) {
  return {box.min + by, box.max + by};
}

}  // namespace

void EditorOverlay::Label(ImDrawList& list, const View& view, Vec3 at, const std::string& text,
                          ImU32 colour, float size) const {
  ImVec2 p;
  if (text.empty() || !Projector{view}.Point(at, p)) return;
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  // The text is centred on the point and its lower edge rests there, so longer notes grow upwards.
  // The wrap width of 520 must match the one given to AddText, or the plate would not fit the
  // text.
  const ImVec2 extent = font->CalcTextSizeA(size, 520, 520, text.c_str());
  const ImVec2 corner{p.x - extent.x * 0.5f, p.y - extent.y};
  list.AddRectFilled({corner.x - 4, corner.y - 2},
                     {corner.x + extent.x + 4, corner.y + extent.y + 2}, kPlate, 4);
  list.AddText(font, size, corner, colour, text.c_str(), nullptr, 520);
}

void EditorOverlay::Draw(ImDrawList& list, const View& view, const LevelInspection& level,
                         const Marks& marks, const LevelTrial::Result* trial) const {
  // Intersects with the clip rectangle already set, and needs the matching PopClipRect at the end;
  // a return in between would leave the list clipped.
  list.PushClipRect({view.origin.x, view.origin.y},
                    {view.origin.x + view.size.x, view.origin.y + view.size.y}, true);
  Corridor(list, view, level);
  for (std::size_t i = 0; i < level.elements.size(); ++i) {
    const bool selected = marks.selected == i;
    // The marks may hold fewer entries than the level has elements; a missing count reads as 0.
    const auto count = [&](const std::vector<int>& v) { return i < v.size() ? v[i] : 0; };
    Element(list, view, level.elements[i], selected, marks.hovered == i, count(marks.problems),
            count(marks.warnings), selected ? marks.dragged : Vec3(0));
  }
  if (trial) Trial(list, view, *trial);
  // Notes last, over everything: what check says of each element.
  for (std::size_t i = 0; i < level.elements.size() && i < marks.notes.size(); ++i) {
    if (marks.notes[i].empty()) continue;
    const LevelInspection::Element& e = level.elements[i];
    const Vec3 top{e.bounds.Centre().x, e.bounds.max.y + 0.6f, e.bounds.Centre().z};
    Label(list, view, top, marks.notes[i],
          i < marks.problems.size() && marks.problems[i] > 0 ? kProblem : kWarning);
  }
  // The index is checked because a selection may point past the end of the inspected elements.
  if (marks.selected && *marks.selected < level.elements.size()) {
    const LevelInspection::Element& e = level.elements[*marks.selected];
    const Vec3 top{e.bounds.Centre().x, e.bounds.max.y + 0.3f, e.bounds.Centre().z};
    Label(list, view, top + marks.dragged, e.kind + "  " + e.pointer, kSelected, 16);
  }
  list.PopClipRect();
}

void EditorOverlay::Corridor(ImDrawList& list, const View& view,
                             const LevelInspection& level) const {
  // Without a computed way there is nothing to paint.
  if (!level.way) return;
  const Projector project{view};
  const float half = level.runner.halfWidth;
  for (const RunnerCorridor::Slice& s : level.way->slices)
    for (const RunnerCorridor::Span& span : s.open) {
      // Each span is widened by half the runner's width on both sides, from where the centre may
      // be to the room the body takes: -1 to 1 with a half width of 0.4 is painted from -1.4 to
      // 1.4.
      project.Quad(list, span.from - half, span.to + half, s.fromZ, s.toZ, kWayHeight, kWay);
      project.Line(list, {span.from - half, kWayHeight, s.fromZ},
                   {span.from - half, kWayHeight, s.toZ}, kWayEdge, 1.5f);
      project.Line(list, {span.to + half, kWayHeight, s.fromZ}, {span.to + half, kWayHeight, s.toZ},
                   kWayEdge, 1.5f);
    }
  // When the way stops short of the end, a bar crosses the track at the start of the last slice
  // reached. It spans the clamp plus half a width on either side: 3 and 0.4 give -3.4 to 3.4.
  if (!level.way->reachesEnd && !level.way->slices.empty()) {
    const float z = level.way->slices.back().fromZ;
    const float c = level.runner.clamp + half;
    project.Line(list, {-c, kWayHeight, z}, {c, kWayHeight, z}, kProblem, 4);
    Label(list, view, {0, 0.2f, z}, "the runner's way closes here", kProblem);
  }
}

void EditorOverlay::Element(ImDrawList& list, const View& view, const LevelInspection::Element& e,
                            bool selected, bool hovered, int problems, int warnings,
                            Vec3 offset) const {
  const Projector project{view};
  // An element with neither parts nor volumes would draw nothing, so its bounds stand in for it.
  const bool ground = e.parts.empty() && e.volumes.empty();
  for (const LevelInspection::Volume& v : e.volumes)
    project.Box(list, Shifted(v.box, offset), v.trigger ? kTrigger : kRest, 1);
  for (const LevelInspection::Part& p : e.parts) {
    const ImU32 rest = p.kills ? kKills : p.blocksForGood ? kBlocks : kRest;
    project.Box(list, Shifted(p.atRest, offset), rest, p.kills || p.blocksForGood ? 2.0f : 1.5f);
    // Size and centre are both compared: a part growing evenly about its centre changes only the
    // first, and a changed box of equal size only the second. The tolerance ignores rounding.
    const bool moves = glm::length(p.swept.Size() - p.atRest.Size()) > 1e-3f ||
                       glm::length(p.swept.Centre() - p.atRest.Centre()) > 1e-3f;
    if (moves) project.Box(list, Shifted(p.swept, offset), kSwept, 1);
    for (const ElementPart::Stroke& m : p.moves)
      project.Arrow(list, m.from + offset, m.to + offset, kMove);
  }
  if (ground) project.Box(list, Shifted(e.bounds, offset), kGround, 1);
  // One frame at most is drawn, and the first match wins: selection over problems, problems over
  // warnings, warnings over hovering. Zero means no frame.
  const ImU32 mark = selected   ? kSelected
                     : problems ? kProblem
                     : warnings ? kWarning
                     : hovered  ? kHovered
                                : 0;
  if (mark) {
    Aabb around = Shifted(e.bounds, offset);
    // Grown by 0.15 on every side, so that the frame does not coincide with the element's own
    // boxes.
    around.min -= Vec3(0.15f);
    around.max += Vec3(0.15f);
    project.Box(list, around, mark, selected ? 3.0f : 2.5f);
  }
}

void EditorOverlay::Trial(ImDrawList& list, const View& view,
                          const LevelTrial::Result& trial) const {
  const Projector project{view};
  for (std::size_t i = 1; i < trial.path.size(); ++i) {
    Vec3 a = trial.path[i - 1], b = trial.path[i];
    // The path is flattened to one height above the painted way, so jumps do not show in it.
    a.y = b.y = 0.12f;
    project.Line(list, a, b, kPath, 4);
  }
  for (const GatePass& g : trial.record.gates) {
    char text[64];
    // The value is rounded to a whole number and keeps its sign, as in +5 or -3; a long type name
    // is cut to fit the buffer.
    std::snprintf(text, sizeof text, "%s %+.0f", g.type.c_str(), static_cast<double>(g.value));
    Label(list, view, {g.x, 3.6f, g.z}, text, kPath, 15);
  }
  if (!trial.path.empty()) {
    Vec3 end = trial.path.back();
    end.y = 0.12f;
    ImVec2 p;
    if (project.Point(end, p)) list.AddCircleFilled(p, 7, kPath);
    Label(list, view, end + Vec3(0, 2.2f, 0), trial.Summary(), kText, 17);
  }
}

}  // namespace sr
