/*
 * Writes one timestamped line per call straight to a descriptor, bypassing stdio buffers.
 */
#include "apps/startup_marks.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace sr {

void StartupMark(const char* what) {
  // Read once, on the first call. Text that doesn't start with a number leaves -1, which turns
  // marks off.
  static const int fd = [] {
    const char* named = std::getenv("SPOOLRUN_STARTUP_MARKS");
    int n = -1;
    if (named) std::from_chars(named, named + std::strlen(named), n);
    return n;
  }();
  if (fd < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[96];
  // Keeps at most 72 bytes of the name, leaving 24 for the space, the digits and the newline.
  const std::size_t name = std::min(std::strlen(what), sizeof line - 24);
  std::memcpy(line, what, name);
  char* at = line + name;
  *at++ = ' ';
  const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  at = std::to_chars(at, line + sizeof line - 1, ns).ptr;
  *at++ = '\n';
  (void)!::write(fd, line, static_cast<std::size_t>(at - line));
}

}  // namespace sr
