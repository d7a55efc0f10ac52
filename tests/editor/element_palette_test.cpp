/*
 * Checks that each element kind's starter passes the element check, and that the check points to
 * the exact field of a problem.
 */
#include "editor/element_palette.h"

#include <gtest/gtest.h>

#include "content/levels/level_elements.h"
#include "editor/element_check.h"

namespace sr {
namespace {

TEST(ElementPalette, EveryKindStartsWithoutAProblemWhereItWasAsked) {
  for (const ElementKind* kind : ElementKinds()) {
    SCOPED_TRACE(std::string(kind->name()));
    const auto element = ElementPalette::Starter(kind->name(), 42.5);
    for (const ElementCheck::Problem& p : ElementCheck::Problems(element))
      ADD_FAILURE() << p.pointer << ": " << p.message << " in " << element.dump();
    EXPECT_EQ(element["position"][2], 42.5);
  }
}

// The position is out of range, the gate type is unknown, and the unknown key "wide" is reported
// at the gate that holds it.
TEST(ElementCheck, NamesTheFieldOfEachProblem) {
  const auto element = nlohmann::ordered_json::parse(
      R"({"kind": "GateGroup", "position": [0, 0, 1e9], "gates": [{"type": "Speed", "wide": 1}]})");
  const auto problems = ElementCheck::Problems(element);
  EXPECT_TRUE(ElementCheck::At(problems, "/position"));
  EXPECT_TRUE(ElementCheck::At(problems, "/gates/0/type"));
  EXPECT_TRUE(ElementCheck::At(problems, "/gates/0"));
  EXPECT_FALSE(ElementCheck::At(problems, "/gates/0/x"));
  // A mere prefix of "/position" must not match; pointers are compared by whole parts.
  EXPECT_FALSE(ElementCheck::At(problems, "/pos"));
}

}  // namespace
}  // namespace sr
