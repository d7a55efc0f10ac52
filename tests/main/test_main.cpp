// The main of every test program: GoogleTest with the listener that fails a test on an unexpected
// error log line.
#include <gtest/gtest.h>

#include "main/unexpected_error_listener.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new sr::UnexpectedErrorListener);
  return RUN_ALL_TESTS();
}
