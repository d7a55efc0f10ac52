#include "content/fields/content_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/storage/temp_folder.h"

namespace sr {
namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file read again is parsed again only when its text changed: a designer's edit shows at the
// next load even when it keeps the file's size and lands within the same clock tick.
TEST(ContentFile, ReadingAFileAgainSeesEveryEditAndEveryBreak) {
  test::TempFolder folder;
  const auto path = folder.path() / "game.json";
  auto load = [&] {
    ContentFile file("game.json");
    const bool ok = file.Load(path);
    return std::make_pair(ok, file);
  };

  Write(path, R"({"speed": 1})");
  auto [ok, first] = load();
  ASSERT_TRUE(ok);
  EXPECT_EQ(first.root()["speed"], 1);
  EXPECT_EQ(load().second.root()["speed"], 1);

  Write(path, R"({"speed": 2})");
  auto [edited, second] = load();
  ASSERT_TRUE(edited);
  EXPECT_EQ(second.root()["speed"], 2);
  EXPECT_EQ(first.root()["speed"], 1) << "a file read before keeps what it read";

  Write(path, R"({"speed": 2)");
  auto [broken, third] = load();
  EXPECT_FALSE(broken);
  ASSERT_EQ(third.problems().size(), 1u);
  EXPECT_NE(third.problems()[0].find("malformed JSON"), std::string::npos);

  Write(path, R"({"speed": 2})");
  EXPECT_EQ(load().second.root()["speed"], 2);
}

// A key given twice in one object is a problem at its pointer, also when the same text is read a
// second time from the cache; the parsed tree keeps the last one.
TEST(ContentFile, AKeyGivenTwiceIsAProblemAtItsPointerEveryTimeTheFileIsRead) {
  test::TempFolder folder;
  const auto path = folder.path() / "Level_D.json";
  Write(path, R"({"a": {"b": 1, "b": 2}, "c/d": [{"e": 1}, {"e": 1, "e": 3}], "a": {"b": 4}})");
  for (int read = 0; read < 2; ++read) {
    ContentFile file("Level_D.json");
    EXPECT_TRUE(file.Load(path));
    EXPECT_EQ(file.problems(),
              (std::vector<std::string>{
                  "Level_D.json: /a/b: given twice in one object; only the last would count",
                  "Level_D.json: /c~1d/1/e: given twice in one object; only the last would count",
                  "Level_D.json: /a: given twice in one object; only the last would count"}));
    EXPECT_EQ(file.root()["a"]["b"], 4);
  }
}

}  // namespace
}  // namespace sr
