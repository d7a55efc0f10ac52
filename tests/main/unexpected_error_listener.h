// A GoogleTest listener that fails the running test on an error-level log line that no LogCapture
// took: a test that expects an error captures it and checks it.
#pragma once

#include <gtest/gtest.h>

namespace sr {

class UnexpectedErrorListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest& unit) override;
  void OnTestProgramEnd(const ::testing::UnitTest& unit) override;
};

}  // namespace sr
