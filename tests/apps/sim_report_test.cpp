#include "apps/sim_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sr {
namespace {

SimReport ReportOf(const std::vector<std::string>& ends) {
  SimReport report;
  for (const std::string& end : ends) {
    LevelRecord r;
    r.level = static_cast<int>(report.levels.size()) + 1;
    r.end = end;
    report.levels.push_back(r);
  }
  return report;
}

// A level's `won` is true only for a won level; the summary counts those.
TEST(SimReport, OnlyAWonLevelIsMarkedWon) {
  const std::vector<std::string> ends{"won", "lost", "timeout", "unfinished", "error"};
  const auto doc = nlohmann::json::parse(ReportOf(ends).Json());
  ASSERT_EQ(doc["levels"].size(), ends.size());
  for (std::size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(doc["levels"][i]["end"], ends[i]);
    EXPECT_EQ(doc["levels"][i]["won"], ends[i] == "won") << ends[i];
  }
  EXPECT_EQ(doc["summary"]["won"], 1);
  EXPECT_EQ(doc["summary"]["levels"], 5);
}

// A sim that played no level has not won them all.
TEST(SimReport, AllWonNeedsALevelAndEveryLevelWon) {
  struct Case {
    std::vector<std::string> ends;
    bool allWon;
  } cases[] = {{{}, false},
               {{"won"}, true},
               {{"won", "won"}, true},
               {{"won", "lost"}, false},
               {{"timeout", "won"}, false},
               {{"won", "unfinished"}, false},
               {{"error"}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(ReportOf(c.ends).AllWon(), c.allWon) << ::testing::PrintToString(c.ends);
}

}  // namespace
}  // namespace sr
