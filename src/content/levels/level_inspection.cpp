/*
 * Measures a level's text for an editor: Of builds the level in a scratch scene, measures the
 * children of its root, then runs the placement check on the same scene and hands its parts to the
 * elements by index. Bounds come last, because they join the parts with the collider volumes.
 * PointerOf and ElementAt lead back from a finding's text to the element it concerns.
 */
#include "content/levels/level_inspection.h"

#include <algorithm>

#include "content/checks/level_layout_check.h"
#include "content/levels/scratch_level.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"

namespace sr {

namespace {

// The first box replaces what `into` held, so the placement box set by Measure does not stay in
// the union.
void Grow(Aabb& into, const Aabb& box, bool& first) {
  if (first) {
    into = box;
    first = false;
    return;
  }
  into.min = glm::min(into.min, box.min);
  into.max = glm::max(into.max, box.max);
}

LevelInspection::Element Measure(const GameObject& object, std::string pointer) {
  LevelInspection::Element e;
  e.pointer = std::move(pointer);
  e.kind = object.name();
  e.position = object.transform().position();
  // The absolute value keeps min below max when a scale is negative, as on a mirrored element.
  const Vec3 half = glm::abs(object.transform().lossyScale()) * 0.5f;
  e.bounds = {e.position - half, e.position + half};
  std::vector<BoxCollider*> boxes;
  object.GetAllInChildren(boxes, true);
  for (const BoxCollider* box : boxes) e.volumes.push_back({box->bounds(), box->isTrigger});
  return e;
}

}  // namespace

LevelInspection LevelInspection::Of(const std::string& text, const std::string& shownName,
                                    const std::filesystem::path& dataFolder) {
  LevelInspection out;
  ScratchLevel scratch(dataFolder);
  ContentFile content(shownName);
  GameObject* root = scratch.PlaceText(text, content);
  // Copied ahead of the null check, so a level that was not built still reports why.
  out.problems = content.problems();
  if (!root) return out;

  const auto& children = root->transform().children();
  for (std::size_t i = 0; i < children.size(); ++i)
    out.elements.push_back(Measure(children[i]->gameObject(),
                                   i < scratch.pointers().size() ? scratch.pointers()[i] : ""));
  LayoutFindings findings;
  LevelPlacementCheck::Measured measured;
  CheckPlacedLevel(root->transform(), scratch, shownName, findings, &measured);
  out.problems.insert(out.problems.end(), findings.errors.begin(), findings.errors.end());
  out.warnings = std::move(findings.warnings);
  for (const ElementPart& p : measured.parts)
    if (p.element < out.elements.size())
      out.elements[p.element].parts.push_back(
          {p.label, p.atRest, p.swept, p.moves, p.blocksForGood, p.kills});
  out.runner = measured.runner;
  out.way = std::move(measured.way);
  out.wayClosedBy = std::move(measured.wayClosedBy);

  for (Element& e : out.elements) {
    if (e.parts.empty() && e.volumes.empty()) continue;
    bool first = true;
    for (const Part& p : e.parts) Grow(e.bounds, p.atRest, first);
    for (const Volume& v : e.volumes) Grow(e.bounds, v.box, first);
  }
  return out;
}

std::string_view LevelInspection::PointerOf(std::string_view finding, std::string_view shownName) {
  if (finding.substr(0, shownName.size()) != shownName) return {};
  finding.remove_prefix(shownName.size());
  // "Levels/A.json: /track/0: text" leaves ": /track/0: text" here, and the cut at the next ": "
  // gives "/track/0".
  if (finding.substr(0, 3) != ": /") return {};
  finding.remove_prefix(2);
  const std::size_t end = finding.find(": ");
  return finding.substr(0, end);
}

std::optional<std::size_t> LevelInspection::ElementAt(std::string_view pointer) const {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const std::string& p = elements[i].pointer;
    if (p.empty() || pointer.substr(0, p.size()) != p) continue;
    // "/elements/31" begins with "/elements/3" but does not lie in it, so the match must end at a
    // slash or at the end.
    if (pointer.size() == p.size() || pointer[p.size()] == '/') return i;
  }
  return std::nullopt;
}

}  // namespace sr
