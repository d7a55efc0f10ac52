// What the write-ahead log beside a store file holds, read before any connection may apply it.
// By hand: SQLite applies a log unasked and tells neither if it holds commits nor which pages.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sr {

// Frames count while their salts match the header's and SQLite's running checksum holds, and only
// up to the last one that ends a transaction. A killed run leaves such a log, whose pages may be
// newer than the file's own or missing from it; a log of zeros (as the store sizes it) or of
// frames from an earlier round holds no commit, however long it is.
class WriteAheadLog {
 public:
  // Reads the log of `file`; a missing or unreadable log holds no commit.
  [[nodiscard]] static WriteAheadLog Read(const std::filesystem::path& file);

  [[nodiscard]] bool committed() const { return pages_ != 0; }
  [[nodiscard]] std::uint32_t pageSize() const { return pageSize_; }
  // Pages the database has after the last commit; 0: no commit.
  [[nodiscard]] std::uint32_t pages() const { return pages_; }
  // Pages the commits wrote, sorted, each once.
  [[nodiscard]] const std::vector<std::uint32_t>& held() const { return held_; }
  // Where the latest committed copy of page 1 starts in the log; -1 when no commit holds it.
  [[nodiscard]] off_t firstPage() const { return firstPage_; }

 private:
  std::uint32_t pageSize_ = 0;
  std::uint32_t pages_ = 0;
  std::vector<std::uint32_t> held_;
  off_t firstPage_ = -1;
};

}  // namespace sr
