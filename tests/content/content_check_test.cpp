/*
 * Checks that CheckContent reports broken game content as one precise problem each, and that the
 * game copes with the same breaks. Each test gets its own scratch copy of the shipped data,
 * damages it by text replacement, by rewriting a level's JSON or by adding files, then compares
 * the returned problems with the expected file, field pointer and message. Most tests also compare
 * the number of problems, so a break that sets off extra reports fails too. The last two tests
 * feed the damaged data to the game itself or to its level loader.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/checks/content_check.h"
#include "content/levels/level_loader.h"
#include "support/game_world.h"

namespace sr {
namespace {

class ContentCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    // The removal before the copy matters because a recursive copy without an overwrite option
    // fails on files that already exist, such as those left by a crashed run whose id came round
    // again.
    copy =
        std::filesystem::temp_directory_path() / ("spoolrun_check_" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(ShippedData(), copy, std::filesystem::copy_options::recursive);
  }
  void TearDown() override { std::filesystem::remove_all(copy); }
  // Changes only the first occurrence of `from`. The assertion fails the test when the text is
  // absent, but it returns from this helper alone, so the calling test runs on with the file
  // unchanged.
  void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The temporary stream is flushed and closed at the end of this statement, so a check that
    // follows reads the complete text.
    std::ofstream(file) << text;
  }
  // Sets `field` of the first element of the level file that has it; its index, or -1.
  static int SetFirst(const std::filesystem::path& file, const std::string& field,
                      long long value) {
    std::ifstream in(file);
    nlohmann::json level = nlohmann::json::parse(in);
    nlohmann::json& elements = level["elements"];
    for (std::size_t i = 0; i < elements.size(); ++i)
      if (elements[i].contains(field)) {
        elements[i][field] = value;
        // This rewrites the whole file in compact form, with no space after colons. A later
        // Replace on the same file would not find patterns such as "position": [ written with that
        // space.
        std::ofstream(file) << level.dump();
        return static_cast<int>(i);
      }
    return -1;
  }
  std::filesystem::path copy;
};

TEST_F(ContentCheck, ShippedContentHasNoProblems) {
  const auto problems = CheckContent({ShippedData()});
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST_F(ContentCheck, ABrokenCopyIsReportedWithFileAndField) {
  Replace(copy / "game.json", "\"GateMaxEarn\": 500", "\"GateMaxEarn\": \"lots\"");
  // The pointer /elements/0/kind expected below relies on the level's first element being its
  // first Finish.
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
  // Three breaks, three problems: a wrong type, an unknown name and a syntax error must not set
  // off further reports.
  EXPECT_EQ(problems.size(), 3u);
}

TEST_F(ContentCheck, MissingPathsAreProblemsToo) {
  const auto problems = CheckContent({copy / "nothing-here"});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no such file or folder"), std::string::npos);
}

// A pipe is named for what it is, and one among the levels is not opened (which would wait for a
// writer forever).
TEST_F(ContentCheck, PipesAreNamedAndNeverOpened) {
  ASSERT_EQ(::mkfifo((copy / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((copy / "Levels" / "Level_P.json").c_str(), 0600), 0);
  // The first path hands over a pipe directly, the second makes the check find one while going
  // through the folder. The pipe at the top of the copy is reached both ways but adds no third
  // problem, and the problems come in the order of the paths.
  const auto problems = CheckContent({copy / "pipe", copy});
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], (copy / "pipe").string() + ": a named pipe, not a file or folder");
  EXPECT_EQ(problems[1],
            (copy / "Levels" / "Level_P.json").string() + ": /: is not a regular file");
}

// Numbers no double holds and counts that would take gigabytes are one problem each, naming the
// file and the field; the game still builds its scene and plays.
TEST_F(ContentCheck, HugeNumbersAndCountsAreProblemsNotAborts) {
  struct Case {
    const char* file;
    const char* field;
    const char* range;
  };
  const Case cases[] = {
      {"Level_2.json", "ropePieces", "0 to 32"},
      {"Level_1.json", "bars", "1 to 20"},
      {"Level_4.json", "slots", "0 to 32"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // Fifty million fits an int, so it is the field's range that must reject it. The returned
    // index goes into the expected pointer, which keeps the test independent of where the element
    // stands in the level.
    const int at = SetFirst(copy / "Levels" / c.file, c.field, 50000000);
    ASSERT_GE(at, 0) << c.file << " has no " << c.field;
    expected.push_back(std::string(c.file) + ": /elements/" + std::to_string(at) + "/" + c.field +
                       ": 50000000 is out of range (" + c.range + ")");
  }
  // 1e999 is well-formed JSON but exceeds the largest double, about 1.8e308, so the parser itself
  // gives up and the problem sits at the root pointer rather than at the position field.
  Replace(copy / "Levels" / "Level_3.json", "\"position\": [", "\"position\": [1e999, ");
  expected.push_back(
      "Level_3.json: /: malformed JSON ([json.exception.out_of_range.406] number overflow");
  const auto problems = CheckContent({copy});
  for (const std::string& e : expected) {
    int found = 0;
    // Each match adds one, so a problem reported twice fails just as a missing one does.
    for (const auto& p : problems) found += p.find(e) != std::string::npos;
    EXPECT_EQ(found, 1) << e;
  }
  EXPECT_EQ(problems.size(), expected.size());

  Replace(copy / "game.json", "\"GateMaxEarn\": 500", "\"GateMaxEarn\": 1e999");
  // The levels broken above are still in the copy; passing only game.json leaves them out, so the
  // whole result can be compared exactly.
  EXPECT_EQ(CheckContent({copy / "game.json"}),
            std::vector<std::string>{(copy / "game.json").string() +
                                     ": /: malformed JSON ([json.exception.out_of_range.406] "
                                     "number overflow parsing '1e999')"});
  // The capture has to exist before the world, so that messages logged while it is built and
  // started are counted.
  LogCapture log;
  GameWorld world(nullptr, copy);
  world.Start();
  world.Frames(60);
  EXPECT_GE(log.Count("malformed JSON"), 1);
}

// Levels that would break the game (a run that never ends, or one that builds thousands of roads)
// are one problem each, naming the file and the field, and the game's loader refuses them too.
TEST_F(ContentCheck, LevelsThatBreakTheGameAreRefusedByCheckAndByTheGame) {
  const std::filesystem::path fixtures =
      std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "tests" / "content" / "fixtures";
  std::string spinners;
  // The bound is inclusive, so this writes 2001 spinners; with the LevelEnd in front the level has
  // 2002 elements, the number in the expected message.
  for (int i = 0; i <= 2000; ++i)
    spinners += std::string(i ? ", " : "") + R"({"kind": "Spinner", "position": [8, 0, 5]})";
  std::ofstream(copy / "Levels" / "Level_Crowded.json")
      << R"({"elements": [{"kind": "LevelEnd", "position": [0, 0, 100]}, )" << spinners << "]}";
  struct Case {
    std::filesystem::path file;
    const char* problem;
  };
  const Case cases[] = {
      {fixtures / "Levels" / "Level_TwoLevelEnds.json",
       "Level_TwoLevelEnds.json: /elements/2: a level holds exactly one LevelEnd; this one has 2"},
      {fixtures / "Levels" / "Level_NoLevelEnd.json",
       "Level_NoLevelEnd.json: /elements: a level holds exactly one LevelEnd; this one has none"},
      {fixtures / "Levels" / "Level_NoElements.json",
       "Level_NoElements.json: /elements: expected at least 1 entry, got 0"},
      {fixtures / "Levels" / "Level_DuplicateKey.json",
       "Level_DuplicateKey.json: /elements: given twice in one object; only the last would count"},
      {copy / "Levels" / "Level_Crowded.json",
       "Level_Crowded.json: /elements: expected at most 2000 entries, got 2002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    const auto problems = CheckContent({c.file});
    ASSERT_EQ(problems.size(), 1u) << problems[0];
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];

    std::string why;
    const std::string name = c.file.stem().string();
    // The loader takes a data root and a name without extension below it:
    // fixtures/Levels/Level_NoElements.json becomes the root fixtures and the name
    // Levels/Level_NoElements. It must refuse the level with the same wording as the check.
    EXPECT_FALSE(ReadLevelAsset("Levels/" + name, c.file.parent_path().parent_path(), why));
    EXPECT_NE(why.find(c.problem), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace sr
