#include "platform/services/json_lines_log.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "log_files.h"
#include "platform/core/log.h"
#include "platform/services/json_lines_analytics.h"

namespace sr {
namespace {

namespace fs = std::filesystem;
using test::LogFolder;
using test::ReadJsonLines;

std::vector<std::int64_t> Seqs(const fs::path& file) {
  std::vector<std::int64_t> seqs;
  for (const auto& line : ReadJsonLines(file)) seqs.push_back(line.at("seq").get<std::int64_t>());
  return seqs;
}

TEST(JsonLinesLog, RotatesAtTheSizeLimitKeepingOneOlderFile) {
  LogFolder folder;
  constexpr std::uintmax_t kLimit = 200;
  JsonLinesLog log(folder.path(), "test.jsonl", kLimit);
  std::vector<std::int64_t> firstRotated;
  for (int i = 0; i < 60; ++i) {
    log.Write("tick", {{"i", i}});
    ASSERT_LE(fs::file_size(log.path()), kLimit) << "after line " << i;
    if (firstRotated.empty() && fs::exists(log.rotatedPath()))
      firstRotated = Seqs(log.rotatedPath());
  }
  ASSERT_FALSE(firstRotated.empty());
  EXPECT_EQ(firstRotated.front(), 1);

  // The older file has been replaced since, and the two files hold the newest lines unbroken.
  const auto older = Seqs(log.rotatedPath());
  const auto live = Seqs(log.path());
  EXPECT_GT(older.front(), firstRotated.back());
  ASSERT_FALSE(live.empty());
  EXPECT_EQ(older.back() + 1, live.front());
  EXPECT_EQ(live.back(), 60);
  EXPECT_LE(fs::file_size(log.rotatedPath()), kLimit);
  EXPECT_FALSE(fs::exists(folder.path() / "test.jsonl.2"));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 2);
}

TEST(JsonLinesLog, NumberingGoesOnFromTheLastLineOfAnEarlierRun) {
  LogFolder folder;
  {
    JsonLinesLog log(folder.path(), "test.jsonl");
    for (int i = 0; i < 3; ++i) log.Write("tick", nullptr);
  }
  // A crash cut the last line short: it is skipped for numbering and closed off before the next.
  { std::ofstream(folder.path() / "test.jsonl", std::ios::app) << R"({"seq":4,"call":"ti)"; }
  JsonLinesLog log(folder.path(), "test.jsonl");
  log.Write("tock", nullptr);

  std::ifstream in(log.path());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], R"({"seq":4,"call":"ti)");
  EXPECT_EQ(nlohmann::json::parse(lines[4]), nlohmann::json::parse(R"({"seq":4,"call":"tock"})"));

  // With only the rotated file left, numbering follows it.
  fs::rename(log.path(), log.rotatedPath());
  JsonLinesLog after(folder.path(), "test.jsonl");
  after.Write("tick", nullptr);
  EXPECT_EQ(Seqs(after.path()), std::vector<std::int64_t>{5});
}

// An edited or very old log may end on any number: past the largest (or at none) numbering starts
// again at 1 instead of overflowing.
TEST(JsonLinesLog, NumberingAfterTheLargestSeqOrANonPositiveOneStartsAgainAtOne) {
  for (const char* last : {"9223372036854775807", "18446744073709551615", "0", "-7"}) {
    LogFolder folder;
    {
      std::ofstream(folder.path() / "test.jsonl") << R"({"seq":)" << last << R"(,"call":"x"})"
                                                  << "\n";
    }
    JsonLinesLog log(folder.path(), "test.jsonl");
    log.Write("next", nullptr);
    const auto lines = ReadJsonLines(log.path());
    ASSERT_EQ(lines.size(), 2u) << last;
    EXPECT_EQ(lines[1].at("seq"), 1) << last;
  }
}

TEST(JsonLinesLog, AnUnwritableFolderWarnsOnceAndTheGameGoesOn) {
  LogFolder folder;
  // A plain file where the folder should be: no folder can be made under it, even as root.
  test::WriteText(folder.path() / "blocker", "x");
  const fs::path unwritable = folder.path() / "blocker" / "profile";
  LogCapture capture;
  JsonLinesAnalytics analytics(unwritable);
  for (int level = 1; level <= 3; ++level) analytics.LevelStarted(level);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_EQ(capture.Count((unwritable / "analytics.jsonl").string()), 1);
  EXPECT_FALSE(fs::exists(unwritable));
}

TEST(JsonLinesLog, ALogMadeToRotateIntoAnUnrenamableSpotStartsAfresh) {
  LogFolder folder;
  JsonLinesLog log(folder.path(), "test.jsonl", 120);
  // A non-empty folder in place of the rotated file makes the rename fail.
  fs::create_directories(log.rotatedPath() / "held");
  LogCapture capture;
  for (int i = 0; i < 30; ++i) {
    log.Write("tick", {{"i", i}});
    ASSERT_LE(fs::file_size(log.path()), 120u);
  }
  EXPECT_EQ(capture.Count("cannot rotate"), 1);
  EXPECT_EQ(Seqs(log.path()).back(), 30);
}

TEST(JsonLinesLog, BadTextIsReplacedNotThrown) {
  LogFolder folder;
  JsonLinesLog log(folder.path(), "test.jsonl");
  LogCapture capture;
  log.Write("event", {{"name", std::string("bad \xff byte")}});
  EXPECT_EQ(capture.entries().size(), 0u);
  const auto lines = ReadJsonLines(log.path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("name"), "bad \xEF\xBF\xBD byte");
}

TEST(JsonLinesLog, DecimalKeepsTheShortestTextOfAFloat) {
  EXPECT_EQ(JsonLinesLog::Decimal(0.1f), 0.1);
  EXPECT_EQ(JsonLinesLog::Decimal(0.22f), 0.22);
  EXPECT_EQ(JsonLinesLog::Decimal(-3.0f), -3.0);
  EXPECT_EQ(static_cast<float>(JsonLinesLog::Decimal(1.0f / 3)), 1.0f / 3);
}

}  // namespace
}  // namespace sr
