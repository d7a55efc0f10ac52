/*
 * Feeds small hazard elements, each with one bad or missing field, through the level content
 * parser and checks that the problem names that field by its JSON path. The builder that parsing
 * returns is thrown away, so no scene or engine is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/fields/content_file.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"

namespace sr {
namespace {

TEST(ObstacleElements, BadHazardFieldsAreReportedByField) {
  struct Case {
    const char* json;
    const char* field;
  };
  const Case cases[] = {
      {R"({"kind": "Obstacle", "health": 0})", "/health"},
      {R"({"kind": "Obstacle", "movement": {"hasIdleMovement": true, "targetTime": 0}})",
       "/movement/targetTime"},
      {R"({"kind": "Obstacle", "movement": {"speed": 3}})", "/movement/speed"},
      {R"({"kind": "ObstacleRL", "shape": "Cone"})", "/shape"},
      {R"({"kind": "ObstacleRL"})", "/shape"},
      {R"({"kind": "Platform", "type": "up"})", "/type"},
      {R"({"kind": "Platform", "type": "backward", "speedFactor": 0})", "/speedFactor"},
      {R"({"kind": "Trap", "phases": [{"mode": "spin"}]})", "/phases/0/mode"},
      {R"({"kind": "Trap", "phases": [{"mode": "move", "ease": "Wobble"}]})", "/phases/0/ease"},
      {R"({"kind": "Trap", "phases": [{"mode": "rotate", "time": -1}]})", "/phases/0/time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ContentFile file("Levels/Level_Test.json");
    ASSERT_TRUE(file.Parse(c.json));
    const Fields f(file, file.root(), "");
    const ElementParser parse = FindElementKind(f.RequiredString("kind"));
    ASSERT_NE(parse, nullptr);
    (void)parse(f);
    // One mistake must give one problem, without follow-up reports from other fields. The path
    // alone is matched, so the wording may change; array positions count from 0, as in
    // "/phases/0/mode".
    ASSERT_EQ(file.problems().size(), 1u);
    EXPECT_NE(file.problems()[0].find(c.field), std::string::npos) << file.problems()[0];
  }
}

}  // namespace
}  // namespace sr
