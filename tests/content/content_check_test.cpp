#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "content/content_check.h"
#include "support/game_world.h"

namespace sr {
namespace {

class ContentCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    copy =
        std::filesystem::temp_directory_path() / ("spoolrun_check_" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(ShippedData(), copy, std::filesystem::copy_options::recursive);
  }
  void TearDown() override { std::filesystem::remove_all(copy); }
  void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file) << text;
  }
  std::filesystem::path copy;
};

TEST_F(ContentCheck, ShippedContentHasNoProblems) {
  const auto problems = CheckContent({ShippedData()});
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST_F(ContentCheck, ABrokenCopyIsReportedWithFileAndField) {
  Replace(copy / "game.json", "\"GateMaxEarn\": 150", "\"GateMaxEarn\": \"lots\"");
  Replace(copy / "Levels" / "Level_2.json", "\"kind\": \"Finish\"", "\"kind\": \"Finsh\"");
  std::ofstream(copy / "Levels" / "Level_9.json") << "{ \"track\": [";
  const auto problems = CheckContent({copy});
  auto has = [&](const std::string& fragment) {
    for (const auto& p : problems)
      if (p.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("game.json: /DPManager/GateMaxEarn: expected a number"));
  EXPECT_TRUE(has("Level_2.json: /elements/0/kind: unknown element kind \"Finsh\""));
  EXPECT_TRUE(has("Level_9.json: /: malformed JSON"));
  EXPECT_EQ(problems.size(), 3u);
}

TEST_F(ContentCheck, MissingPathsAreProblemsToo) {
  const auto problems = CheckContent({copy / "nothing-here"});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no such file or folder"), std::string::npos);
}

}  // namespace
}  // namespace sr
