/*
 * Scans a store's log with plain file reads and gathers what its committed transactions contain.
 * One checksum runs from the header through the frames, so they must be read in order, and the
 * first that fails ends the scan. Page numbers wait in a local list until a commit frame passes
 * them to the result; frames after the last commit therefore leave no trace in it.
 */
#include "platform/storage/write_ahead_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/storage/big_endian.h"
#include "platform/storage/store_files.h"

namespace sr {

namespace {

// A 32-bit word of the log, in the byte order its magic number names.
std::uint32_t LogWord(const unsigned char* p, bool bigEndian) {
  // Only the words fed to the checksum follow this order; header fields, frame fields and the
  // stored sums are read through BigEndian whatever the magic says.
  return bigEndian ? BigEndian(p, 4)
                   : std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                         std::uint32_t{p[3]} << 24;
}

// SQLite's running checksum of the log, carried on over `bytes` (a multiple of 8) from `sum`.
void ChainLogChecksum(const unsigned char* p, std::size_t bytes, bool bigEndian,
                      std::uint32_t sum[2]) {
  for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
    // The order matters, as the second sum takes in the first one just updated: from 0, 0 the
    // words 1 and 2 give 1, then 3. Unsigned overflow wraps, which the checksum relies on.
    sum[0] += LogWord(p + i, bigEndian) + sum[1];
    sum[1] += LogWord(p + i + 4, bigEndian) + sum[0];
  }
}

}  // namespace

WriteAheadLog WriteAheadLog::Read(const std::filesystem::path& file) {
  WriteAheadLog log;
  // O_NONBLOCK keeps the open from waiting for a writer should the path be a FIFO.
  const int fd = ::open(StoreFiles::LogOf(file).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return log;
  constexpr std::uint32_t kMagic = 0x377f0682, kVersion = 3007000;
  constexpr std::size_t kHeaderBytes = 32, kFrameHeaderBytes = 24;
  unsigned char header[kHeaderBytes];
  if (::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)) {
    const std::uint32_t magic = BigEndian(header, 4);
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = BigEndian(header + 8, 4);
    std::uint32_t sum[2] = {0, 0};
    ChainLogChecksum(header, 24, bigEndian, sum);
    // The magic's lowest bit only selects the byte order, so it is masked off here. A power of two
    // shares no bit with the number below it: 4096 & 4095 is 0. An invalid header leaves the frame
    // buffer empty and the loop unentered.
    const bool valid = (magic & ~1u) == kMagic && BigEndian(header + 4, 4) == kVersion &&
                       pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 &&
                       sum[0] == BigEndian(header + 24, 4) && sum[1] == BigEndian(header + 28, 4);
    std::vector<unsigned char> frame(valid ? kFrameHeaderBytes + pageSize : 0);
    std::vector<std::uint32_t> written;  // pages of the frames since the last commit
    off_t firstPage = -1;                // page 1 among them
    for (off_t at = kHeaderBytes; valid; at += static_cast<off_t>(frame.size())) {
      // A frame cut short by the end of the file ends the scan like a failed check.
      if (::pread(fd, frame.data(), frame.size(), at) != static_cast<ssize_t>(frame.size())) break;
      const std::uint32_t page = BigEndian(frame.data(), 4);
      if (page == 0 || std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;
      // The frame's salts and stored sums, bytes 8 to 23, stay out of the sum; only the first 8
      // bytes and the page go in.
      ChainLogChecksum(frame.data(), 8, bigEndian, sum);
      ChainLogChecksum(frame.data() + kFrameHeaderBytes, pageSize, bigEndian, sum);
      if (sum[0] != BigEndian(frame.data() + 16, 4) || sum[1] != BigEndian(frame.data() + 20, 4))
        break;
      written.push_back(page);
      if (page == 1) firstPage = at + static_cast<off_t>(kFrameHeaderBytes);
      // A commit frame carries the database's page count after it.
      if (const std::uint32_t pages = BigEndian(frame.data() + 4, 4); pages != 0) {
        log.pageSize_ = pageSize;
        log.pages_ = pages;
        log.held_.insert(log.held_.end(), written.begin(), written.end());
        written.clear();
        if (firstPage >= 0) log.firstPage_ = firstPage;
      }
    }
  }
  ::close(fd);
  // Sorting comes first because unique drops only neighbouring repeats: 2, 5, 2 becomes 2, 2, 5
  // and then 2, 5.
  std::sort(log.held_.begin(), log.held_.end());
  log.held_.erase(std::unique(log.held_.begin(), log.held_.end()), log.held_.end());
  return log;
}

}  // namespace sr
