/*
 * Exercises three small helpers: seeded random ranges, content checks that log a bad index or
 * missing reference once and carry on, and operations called by name through a table. The checks
 * read results directly or count the lines held by a LogCapture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"

namespace sr {
namespace {

TEST(Random, RangesKeepTheirEndsAndRepeatForASeed) {
  Random a(42), b(42);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const int v = a.Range(0, 3);
    ASSERT_EQ(v, b.Range(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    const float f = a.Range(0.0f, 1.0f);
    // Drawn only to keep b in step with a; without it the next integers compared would come from
    // different places in the sequence.
    b.Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    sum += f;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.02);
  EXPECT_EQ(a.Range(5, 5), 5);
  // The upper end is excluded, so -3 is the one value this range holds.
  EXPECT_EQ(a.Range(-3, -2), -3);
}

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
  // With no nearest entry to fall back on, the read yields 0.
  EXPECT_EQ(At(empty, 0, owner, "empty"), 0);
  // Indices 7 and -1 share one line because both concern "values"; the read of "empty" adds the
  // second.
  ASSERT_EQ(log.Count(LogLevel::Error), 2) << "once per owner and field";
  EXPECT_NE(log.entries()[0].message.find("Gate (Owner): values[7] is out of range (size 3)"),
            std::string::npos);

  Ref<GameObject> missing;
  EXPECT_FALSE(Require(missing, owner, "target"));
  EXPECT_FALSE(Require(missing, owner, "target"));
  EXPECT_EQ(log.Count("target is not set"), 1);
}

class Receiver : public Behaviour {
 public:
  int fired = 0;
  float last = 0;
  void Fire() { ++fired; }
  void Take(float v) { last = v; }
  bool CallOperation(std::string_view name, const OpArg& arg) override {
    // Built on the first call and shared by all receivers, which is why the object is passed to
    // Call.
    static const OperationTable<Receiver> table{{"Fire", &Receiver::Fire},
                                                {"Take", &Receiver::Take}};
    return table.Call(*this, name, arg);
  }
};

TEST(Operations, ReachEveryListingBehaviourOnTheObject) {
  Engine engine;
  GameObject& o = NewObject("Rig");
  Receiver& a = o.Add<Receiver>();
  Receiver& b = o.Add<Receiver>();
  // The result counts the behaviours that took the operation, here both receivers.
  EXPECT_EQ(SendOperation(o, "Fire"), 2);
  EXPECT_TRUE(CallOperation(o, "Take", 2.5f));
  EXPECT_FALSE(CallOperation(o, "Nope"));
  EXPECT_EQ(a.fired + b.fired, 2);
  EXPECT_FLOAT_EQ(a.last, 2.5f);
}

// Content may hand an int operation any float: it truncates, saturates and reads NaN as 0.
TEST(Operations, AFloatGivenToAnIntOperationSaturates) {
  using Table = OperationTable<Receiver>;
  const float big = std::numeric_limits<float>::max();
  const struct {
    OpArg arg;
    int expected;
  } cases[] = {{2.9f, 2},
               {-2.9f, -2},
               {big, std::numeric_limits<int>::max()},
               {-big, std::numeric_limits<int>::min()},
               {3e9f, std::numeric_limits<int>::max()},
               {std::nanf(""), 0},
               {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
               {7, 7},
               {std::string("7"), 0}};
  // 2.9 gives 2 and -2.9 gives -2, so the cut is toward zero. 3e9 lies above 2147483647 and stops
  // there, and the string "7" is not parsed.
  for (const auto& c : cases) EXPECT_EQ(Table::AsInt(c.arg), c.expected) << c.arg.index();
}

}  // namespace
}  // namespace sr
