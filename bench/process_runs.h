// Runs a program as a player would start it, timed from just before the spawn: its output thrown
// away, the marks it writes on the pipe SPOOLRUN_STARTUP_MARKS names read as they come (see
// src/apps/startup_marks.h), and its exit waited for.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Run {
  bool ok = false;
  int exitCode = -1;  // the program's exit status, -1 when it did not exit by itself
  double exitMs = 0;
  std::map<std::string, double> marks;  // ms from the spawn
};

// Spawns `argv` with `env` added, its output thrown away and its marks read from a pipe.
inline Run Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int marks[2];
  if (::pipe(marks) != 0) return {};
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  for (const std::string& e : env) environment.push_back(e);
  environment.push_back("SPOOLRUN_STARTUP_MARKS=3");
  std::vector<char*> args, envs;
  std::vector<std::string> a = argv;
  for (std::string& s : a) args.push_back(s.data());
  args.push_back(nullptr);
  for (std::string& s : environment) envs.push_back(s.data());
  envs.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The read end first: it may hold the number the marks go to.
  posix_spawn_file_actions_addclose(&files, marks[0]);
  posix_spawn_file_actions_adddup2(&files, marks[1], 3);
  Run run;
  const long long start = Now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, args[0], &files, nullptr, args.data(), envs.data());
  posix_spawn_file_actions_destroy(&files);
  ::close(marks[1]);
  if (failed) {
    ::close(marks[0]);
    return run;
  }
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(marks[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(marks[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitMs = static_cast<double>(Now() - start) / 1e6;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.ok = run.exitCode == 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const std::size_t space = line.rfind(' ');
    if (space == std::string::npos) continue;
    run.marks[line.substr(0, space)] =
        static_cast<double>(std::stoll(line.substr(space + 1)) - start) / 1e6;
  }
  return run;
}

}  // namespace bench
