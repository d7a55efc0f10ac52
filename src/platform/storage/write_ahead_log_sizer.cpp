#include "platform/storage/write_ahead_log_sizer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace sr {

void WriteAheadLogSizer::Size(const SqliteConnection& connection, int checkpointFrames) {
  sqlite3* db = connection.get();
  std::string error;
  std::int64_t pageSize = 0;
  if (!connection.QueryInt("PRAGMA page_size", pageSize, error) || pageSize <= 0) return;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  sqlite3_file* log = nullptr;
  sqlite3_int64 size = 0;
  // The header, and frames for a checkpoint's worth of commits and a few pages over.
  const sqlite3_int64 steady = 32 + (checkpointFrames + 8) * (pageSize + 24);
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
      log->pMethods && log->pMethods->xFileSize(log, &size) == SQLITE_OK && size < steady) {
    // In pieces no larger than a page can be: SQLite's own writes never are.
    const std::vector<char> zeros(65536);
    int rc = SQLITE_OK;
    for (; rc == SQLITE_OK && size < steady; size += static_cast<sqlite3_int64>(zeros.size())) {
      const auto piece = static_cast<int>(std::min<sqlite3_int64>(steady - size, 65536));
      rc = log->pMethods->xWrite(log, zeros.data(), piece, size);
    }
    if (rc == SQLITE_OK) log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace sr
