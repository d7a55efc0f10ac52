#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace sr {
namespace {

// Every test program runs with the listener of tests/main: an error line no capture takes fails
// the test; a captured one, or a warning, does not.
TEST(TestListener, AnUncapturedErrorLineFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(LogError("the level file is gone"),
                          "unexpected error log line: the level file is gone");
  LogWarning("a warning is no failure");
  LogCapture capture;
  LogError("expected here");
  EXPECT_EQ(capture.Count("expected here"), 1);
}

}  // namespace
}  // namespace sr
