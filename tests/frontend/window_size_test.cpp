#include <gtest/gtest.h>

#include "desktop/window_size.h"

namespace sr {
namespace {

TEST(FirstWindowSize, PhoneShapedAtLeast540By960WhereItFitsAndNeverPastTheDisplay) {
  struct Case {
    int usableWidth, usableHeight;
    WindowSize size;
  };
  for (const Case c : {Case{1920, 1050, {540, 960}},     // a common landscape monitor
                       Case{1280, 1024, {540, 960}},     // a square-ish one
                       Case{2560, 1400, {669, 1190}},    // tall: most of the height
                       Case{1366, 728, {387, 688}},      // too short for 960: all it has
                       Case{600, 1880, {599, 1066}}}) {  // narrow portrait: the width decides
    SCOPED_TRACE(testing::Message() << c.usableWidth << " x " << c.usableHeight);
    const WindowSize size = FirstWindowSize(c.usableWidth, c.usableHeight);
    EXPECT_EQ(size, c.size);
    EXPECT_LE(size.width, c.usableWidth);
    EXPECT_LT(size.height, c.usableHeight);
  }
}

}  // namespace
}  // namespace sr
