// Start-up measurements: when SPOOLRUN_STARTUP_MARKS names a file descriptor, a program writes a
// line "<what> <ns>" to it at each mark, the time on the monotonic clock, so that a benchmark that
// started it knows how long it took from exec to its first frame. Without it, marks do nothing.
#pragma once

namespace sr {

void StartupMark(const char* what);

}  // namespace sr
