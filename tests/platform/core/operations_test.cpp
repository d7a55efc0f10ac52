#include <gtest/gtest.h>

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
  EXPECT_FALSE(CallOperation(o, "Nope"));
  EXPECT_EQ(a.fired + b.fired, 2);
  EXPECT_FLOAT_EQ(a.last, 2.5f);
}

}  // namespace
}  // namespace sr
