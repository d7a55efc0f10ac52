#include "apps/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/services/json_lines_analytics.h"
#include "platform/services/json_lines_app_events.h"
#include "platform/services/json_lines_haptics.h"
#include "platform/storage/profile_store.h"

namespace sr {

namespace {

namespace fs = std::filesystem;

// The files of a profile a run keeps, by name: the store, its log and lock files (and logs set
// aside), and the services' logs.
bool ProfileFileName(const std::string& name) {
  if (name.rfind(kSettingsFileName, 0) == 0) return true;
  for (const std::string_view log :
       {JsonLinesAnalytics::kFileName, JsonLinesAppEvents::kFileName, JsonLinesHaptics::kFileName})
    if (name == log) return true;
  return false;
}

// True when `output` is, or would be, a file of the profile in `folder`: the same file (through
// links, hard links included) as one there, or a name of one in that folder.
bool InProfile(const fs::path& output, const fs::path& folder) {
  std::error_code ec;
  struct stat out {};
  if (::stat(output.c_str(), &out) == 0) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      struct stat file {};
      if (ProfileFileName(it->path().filename().string()) && ::stat(it->path().c_str(), &file) == 0 &&
          file.st_dev == out.st_dev && file.st_ino == out.st_ino)
        return true;
    }
  }
  const fs::path where = fs::weakly_canonical(fs::absolute(output, ec).parent_path(), ec);
  const fs::path profile = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  return where == profile && ProfileFileName(output.filename().string());
}

// Why `output` cannot be written, or empty. Opens it for writing without changing it (or makes it
// and removes it again), so a folder, a pipe, a missing folder or a read-only medium shows now.
std::string WriteProblem(const fs::path& output) {
  std::error_code ec;
  const fs::file_status status = fs::status(output, ec);
  if (status.type() == fs::file_type::directory) return "it is a folder";
  const bool exists = status.type() != fs::file_type::not_found;
  if (exists && status.type() != fs::file_type::regular) return "it is not a regular file";
  const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (!exists) ::unlink(output.c_str());
  return {};
}

}  // namespace

std::string OutputFiles::Check(const CommandLine& cl, const std::optional<fs::path>& profile) {
  const std::pair<const char*, const std::optional<fs::path>*> outputs[] = {
      {"--record", &cl.record},
      {"--report", &cl.report},
      {"--plot", &cl.plot},
      {"--screenshot", &cl.screenshot}};
  for (const auto& [option, path] : outputs) {
    if (!*path) continue;
    const fs::path& output = **path;
    const std::string named = std::string(option) + " " + output.string();
    if (profile && InProfile(output, *profile))
      return named + " is a file of the profile " + profile->string() +
             ", which the run would write over; write it elsewhere";
    if (std::string why = WriteProblem(output); !why.empty())
      return named + " cannot be written (" + why + ")";
  }
  return {};
}

}  // namespace sr
