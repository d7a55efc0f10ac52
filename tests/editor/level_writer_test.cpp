/*
 * Checks that levels are written in the layout of the shipped files, so that reading and writing
 * one without an edit changes no byte.
 */
#include "editor/level_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/level_document.h"
#include "platform/storage/temp_folder.h"
#include "support/game_world.h"

namespace sr {
namespace {

TEST(LevelWriter, WritesEveryShippedLevelBackByteForByte) {
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedData() / "Levels")) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = test::ReadBytes(entry.path());
    LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(text, error)) << error;
    EXPECT_EQ(doc.Text(), text);
    ++levels;
  }
  // Without this an empty folder would pass, as the loop would compare nothing.
  EXPECT_GT(levels, 0);
}

TEST(LevelWriter, KeepsNumbersAsWrittenAndPutsOnlyElementListsOnLinesOfTheirOwn) {
  // The ordered type keeps the keys in the order they were read; a plain json object would sort
  // them by name. Whole numbers and fractions stay apart too: 0 is written as 0 and 65.0 as 65.0.
  const auto level = nlohmann::ordered_json::parse(
      R"({"name": "x", "character": {"placeholderSlots": 2}, "track": [],
          "elements": [{"kind": "Finish", "position": [0, -0.55, 65.0], "scale": [1e-05, 2.5, 1]},
                       {"kind": "End", "name": "a \"b\""}]})");
  EXPECT_EQ(
      LevelWriter::Write(level),
      "{\n"
      "  \"name\": \"x\",\n"
      "  \"character\": {\"placeholderSlots\": 2},\n"
      "  \"track\": [],\n"
      "  \"elements\": [\n"
      "    {\"kind\": \"Finish\", \"position\": [0, -0.55, 65.0], \"scale\": [1e-05, 2.5, 1]},\n"
      "    {\"kind\": \"End\", \"name\": \"a \\\"b\\\"\"}\n"
      "  ]\n"
      "}\n");
}

}  // namespace
}  // namespace sr
