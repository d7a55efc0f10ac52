/*
 * Checks that content mistakes, a bad index or an unset reference, are logged once per owner and
 * field while the caller still gets a usable answer.
 */
#include <gtest/gtest.h>

#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sr {
namespace {

class Owner : public Behaviour {};

TEST(ContentChecks, OutOfRangeReadsLogOnceAndGoOnWithTheNearestEntry) {
  Engine engine;
  Owner& owner = NewObject("Gate").Add<Owner>();
  const std::vector<int> values{10, 20, 30};
  LogCapture log;
  EXPECT_EQ(At(values, 1, owner, "values"), 20);
  EXPECT_EQ(At(values, 7, owner, "values"), 30);
  EXPECT_EQ(At(values, -1, owner, "values"), 10);
  const std::vector<int> empty;
  EXPECT_EQ(At(empty, 0, owner, "empty"), 0);
  // Index 7 logs for "values", -1 on the same field stays silent, and the empty list logs for
  // "empty" and reads as 0.
  ASSERT_EQ(log.Count(LogLevel::Error), 2) << "once per owner and field";
  EXPECT_NE(log.entries()[0].message.find("Gate (Owner): values[7] is out of range (size 3)"),
            std::string::npos);

  Ref<GameObject> missing;
  EXPECT_FALSE(Require(missing, owner, "target"));
  EXPECT_FALSE(Require(missing, owner, "target"));
  EXPECT_EQ(log.Count("target is not set"), 1);
}

}  // namespace
}  // namespace sr
