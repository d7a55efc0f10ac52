#include "platform/core/small_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace sr {
namespace {

// A step with room to spare in the object and one too large for it behave alike: each copy owns
// its captures, a moved-from function is empty, and the captures die with the last holder.
TEST(SmallFunction, SmallAndLargeCapturesCopyMoveAndDieAlike) {
  auto counter = std::make_shared<int>(0);
  std::array<char, 200> bulk{};
  bulk[0] = 2;
  SmallFunction<int(int)> small = [counter](int n) { return *counter += n; };
  SmallFunction<int(int)> large = [counter, bulk](int n) { return *counter += n * bulk[0]; };
  static_assert(sizeof(bulk) > SmallFunction<void()>::kInlineBytes);

  SmallFunction<int(int)> copy = small;
  EXPECT_EQ(small(1), 1);
  EXPECT_EQ(copy(1), 2);
  EXPECT_EQ(large(1), 4);
  SmallFunction<int(int)> moved = std::move(large);
  EXPECT_FALSE(large);  // moving empties the source
  EXPECT_EQ(moved(1), 6);
  EXPECT_EQ(counter.use_count(), 4);
  small = nullptr;
  copy = moved;
  moved = SmallFunction<int(int)>();
  EXPECT_EQ(counter.use_count(), 2);
  EXPECT_EQ(copy(1), 8);
}

TEST(SmallFunction, EmptySourcesMakeAnEmptyFunctionThatThrowsWhenCalled) {
  void (*none)() = nullptr;
  const SmallFunction<void()> fromPointer = none;
  const SmallFunction<void()> fromStd = std::function<void()>();
  const SmallFunction<void()> fromNull = nullptr;
  for (const auto* f : {&fromPointer, &fromStd, &fromNull}) {
    EXPECT_FALSE(*f);
    EXPECT_THROW((*f)(), std::bad_function_call);
  }
  EXPECT_TRUE(SmallFunction<void()>(std::function<void()>([] {})));
}

}  // namespace
}  // namespace sr
