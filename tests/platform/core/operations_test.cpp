/*
 * Checks that an operation sent by name reaches the behaviours on an object that list it, and that
 * an argument is converted to int without overflow. Receiver routes names through a static table
 * to its methods and records what arrived.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/operations.h"

namespace sr {
namespace {

class Receiver : public Behaviour {
 public:
  int fired = 0;
  float last = 0;
  void Fire() { ++fired; }
  void Take(float v) { last = v; }
  bool CallOperation(std::string_view name, const OpArg& arg) override {
    // One table serves both receivers, since it holds member pointers and gets the object at call
    // time.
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
  EXPECT_EQ(SendOperation(o, "Fire"), 2);
  EXPECT_TRUE(CallOperation(o, "Take", 2.5f));
  // No receiver lists this name, so the call reports false.
  EXPECT_FALSE(CallOperation(o, "Nope"));
  EXPECT_EQ(a.fired + b.fired, 2);
  EXPECT_FLOAT_EQ(a.last, 2.5f);
}

// Content may hand an int operation any float: it truncates, saturates and reads NaN as 0.
TEST(Operations, AFloatGivenToAnIntOperationSaturates) {
  using Table = OperationTable<Receiver>;
  // Far outside the int range, where a plain cast would be undefined behaviour.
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
  for (const auto& c : cases) EXPECT_EQ(Table::AsInt(c.arg), c.expected) << c.arg.index();
}

}  // namespace
}  // namespace sr
