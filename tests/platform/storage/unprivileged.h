// Runs a piece of a test in a child process, as an unprivileged user where file permissions must
// apply even when the tests run as root (root reads and writes past them).
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace sr::test {

// The text `body` returns when run in a child process (for what must not touch the test's own,
// such as resource limits); "the child process failed: ..." when it did not end normally.
inline std::string RunInChild(const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(out[0]);
    const std::string result = body();
    (void)!::write(out[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child process failed: " + result;
  return result;
}

// The same, as an unprivileged user: empty for success, else what failed; "skip: ..." when no
// unprivileged user can be had.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
  return RunInChild([&body]() -> std::string {
    // The id of "nobody" on Debian.
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      return "skip: cannot become an unprivileged user";
    return body();
  });
}

}  // namespace sr::test
