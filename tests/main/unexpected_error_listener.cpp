#include "main/unexpected_error_listener.h"

#include <string>

#include "platform/core/log.h"

namespace sr {

namespace {
// Reported where it happens, so the failure sits beside the step that logged it.
void FailOnError(LogLevel level, std::string_view line) {
  if (level != LogLevel::Error) return;
  ADD_FAILURE() << "unexpected error log line: " << line
                << "\n(a test that expects it captures it with LogCapture)";
}
}  // namespace

void UnexpectedErrorListener::OnTestProgramStart(const ::testing::UnitTest&) {
  SetLogObserver(FailOnError);
}

void UnexpectedErrorListener::OnTestProgramEnd(const ::testing::UnitTest&) {
  SetLogObserver(nullptr);
}

}  // namespace sr
