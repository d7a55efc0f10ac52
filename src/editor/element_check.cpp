/*
 * Finds what is wrong with one element by writing it out as text and running it through the
 * content reader under a made-up file name. The placement fields are read first, since they give
 * the kind whose own parser then runs; what it returns is dropped, as just the recorded problems
 * matter.
 */
#include "editor/element_check.h"

#include "content/fields/content_file.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "content/levels/level_inspection.h"

namespace sr {

namespace {
constexpr std::string_view kName = "element";
}  // namespace

std::vector<ElementCheck::Problem> ElementCheck::Problems(const nlohmann::ordered_json& element) {
  ContentFile file{std::string(kName)};
  if (file.Parse(element.dump())) {
    const Fields f(file, file.root(), "");
    ElementPlacement placement;
    PlacementFields().ReadInPlace(f, placement);
    if (const ElementKind* kind = ElementKindNamed(placement.kind))
      (void)kind->parse(f);
    else if (!placement.kind.empty())
      f.Problem(kKindField, "unknown element kind \"" + placement.kind + "\"");
  }
  std::vector<Problem> out;
  for (const std::string& p : file.problems()) {
    const std::string_view pointer = LevelInspection::PointerOf(p, kName);
    // Skips the name, the pointer and two characters after each: for "/gates/0/width" that is 7 +
    // 2 + 14 + 2 = 25. A shorter text is kept whole.
    const std::size_t after =
        std::string(kName).size() + 2 + (pointer.empty() ? 1 : pointer.size()) + 2;
    out.push_back({pointer == "/" ? std::string() : std::string(pointer),
                   after <= p.size() ? p.substr(after) : p});
  }
  return out;
}

const ElementCheck::Problem* ElementCheck::At(const std::vector<Problem>& problems,
                                              std::string_view pointer) {
  for (const Problem& p : problems) {
    const std::string_view at = p.pointer;
    // The match must end at a slash or at the end, so "/gates/1" does not find "/gates/10". An
    // empty pointer matches every problem whose pointer is empty or starts with a slash.
    if (at.substr(0, pointer.size()) == pointer &&
        (at.size() == pointer.size() || at[pointer.size()] == '/'))
      return &p;
  }
  return nullptr;
}

}  // namespace sr
