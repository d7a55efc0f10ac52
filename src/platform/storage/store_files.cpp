/*
 * Names a store's log, reports anything but plain files where SQLite puts its companions, and
 * moves a finished file into place without overwriting one already there. The move tries up to
 * three ways in turn, from one atomic rename to a checked one, and leaves the cause in errno when
 * it returns false. A rename is sure to outlast a power cut only once its folder is synced, so
 * SyncFolder belongs after the move.
 */
#include "platform/storage/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace sr {

namespace fs = std::filesystem;

fs::path StoreFiles::LogOf(const fs::path& file) {
  fs::path wal = file;
  wal += "-wal";
  return wal;
}

StoreProblem StoreFiles::CheckCompanions(const fs::path& file) {
  using E = StoreOpenError;
  for (const char* suffix : kCompanionSuffixes) {
    fs::path companion = file;
    companion += suffix;
    std::error_code ec;
    // Looks at the link itself; following it would let a link to a plain file pass.
    const fs::file_status status = fs::symlink_status(companion, ec);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular)
      continue;
    const std::string name = companion.filename().string();
    if (status.type() == fs::file_type::directory)
      return {E::CannotOpen, name + ", where the store keeps its log, is a folder",
              "Move the folder " + companion.string() + " away to save"};
    if (status.type() == fs::file_type::symlink) {
      std::error_code readError;
      const fs::path target = fs::read_symlink(companion, readError);
      // Unlike the status above, exists() follows the link, so it tells whether the target is
      // there.
      const bool dangling = !fs::exists(companion, ec);
      return {E::CannotOpen,
              name + ", where the store keeps its log, is a link to " + target.string() +
                  (dangling ? ", which does not exist" : ""),
              "Remove the link " + companion.string() + " to save"};
    }
    return {E::CannotOpen, name + ", where the store keeps its log, is not a plain file",
            "Move " + companion.string() + " away to save"};
  }
  return {};
}

bool StoreFiles::MoveIntoFreePlace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These three say the flag is not supported here, so the next way is tried; any other error,
  // EEXIST included, is final.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  // Without the no-replace move, a second name fails just the same when the place is taken.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  // A file system without links (the browser's) has no second process: a checked move is enough.
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

void StoreFiles::SyncFolder(const fs::path& folder) {
  // An empty folder, as the parent of a bare file name is, means the current one.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace sr
