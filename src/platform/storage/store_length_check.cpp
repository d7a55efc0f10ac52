/*
 * Compares the pages a database should have with the whole pages its file and log hold. The header
 * comes from the log's page 1 if the log has a commit and holds that page, else from the file. It
 * gives the page size and, without a log of the same page size, the page count. Pages past the
 * file's end count as present only if the log holds them, so commits not yet copied into the file
 * are no damage.
 */
#include "platform/storage/store_length_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/storage/big_endian.h"
#include "platform/storage/store_files.h"

namespace sr {

StoreProblem StoreLengthCheck::Check(const std::filesystem::path& file, const WriteAheadLog* log) {
  using E = StoreOpenError;
  // O_NONBLOCK keeps the open from waiting for a writer should a FIFO stand here.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int why = errno;
    return {E::CannotOpen, std::string("it cannot be read: ") + std::strerror(why),
            StoreProblem::Remedy(0, why)};
  }
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  ::close(fd);
  const bool logCounts = log && log->committed();
  unsigned char header[100];
  ssize_t got = -1;
  {
    const bool fromLog = logCounts && log->firstPage() >= 0;
    const int from =
        fromLog ? ::open(StoreFiles::LogOf(file).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)
                : ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (from >= 0 && statted)
      got = ::pread(from, header, sizeof header, fromLog ? log->firstPage() : 0);
    const int why = errno;
    if (from >= 0) ::close(from);
    if (got < 0) return {E::Damaged, std::string("reading it fails: ") + std::strerror(why)};
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // SQLite drops the log of an empty file unread.
  if (size == 0) return {E::Damaged, "it is empty"};
  // The 16 bytes include the literal's closing zero byte, which is part of the signature.
  if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
    return {E::Damaged, "it is not an SQLite database"};
  std::uint32_t pageSize = BigEndian(header + 16, 2);
  // Two bytes cannot hold 65536, so the format writes 1 for it.
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return {E::Damaged, "its header gives an impossible page size"};
  const bool inLog = logCounts && log->pageSize() == pageSize;
  // SQLite trusts the header's count only while the change counter matches the one beside it;
  // else the file's length counts, a page begun counting as a page.
  const std::uint32_t changes = BigEndian(header + 24, 4);
  // Counted by length, 10000 bytes at 4096 a page round up to 3 pages, while `whole` below is 2,
  // so the begun page counts as missing.
  std::uint64_t pages = changes == BigEndian(header + 92, 4) && BigEndian(header + 28, 4) != 0
                            ? BigEndian(header + 28, 4)
                            : (size + pageSize - 1) / pageSize;
  if (inLog) pages = log->pages();
  const std::uint64_t whole = size / pageSize;
  if (pages > whole) {
    std::uint64_t heldPast = 0;
    if (inLog) {
      // Counts the held pages above `whole` and up to `pages`, which needs held() ascending and
      // without repeats: with whole 2, pages 5 and held 1, 3, 4, 5 it finds 3, just enough.
      const auto past = std::upper_bound(log->held().begin(), log->held().end(), whole);
      heldPast =
          static_cast<std::uint64_t>(std::upper_bound(past, log->held().end(), pages) - past);
    }
    if (heldPast < pages - whole) {
      if (size % pageSize != 0 && pages == (size + pageSize - 1) / pageSize)
        return {E::Damaged, "it is cut short: " + std::to_string(size) +
                                " bytes are not a whole number of " + std::to_string(pageSize) +
                                "-byte pages"};
      return {E::Damaged, "it is cut short: " + std::to_string(size) + " of the " +
                              std::to_string(pages * pageSize) + " bytes its " +
                              (inLog ? "log" : "header") + " counts"};
    }
  }
  return {};
}

}  // namespace sr
