// Gives a store's write-ahead log, once when the store opens, the length it keeps in steady use:
// syncing a file whose length changed also commits the file system's own journal, which doubles
// a commit's cost.
#pragma once

#include "platform/storage/sqlite_connection.h"

namespace sr {

class WriteAheadLogSizer {
 public:
  // Sizes the log of `connection` (open, in write-ahead mode) for `checkpointFrames` commits of a
  // page each and a few pages over, in zeros written and synced once, so that commits overwrite
  // bytes the log already has. SQLite reads zeros as no frames (every frame is checked by salt and
  // checksum). Only bytes past the log's end are written, under the write lock, so no frame any
  // connection wrote or reads is touched. Best effort: a log left short only makes the first
  // commits of a run slower.
  static void Size(const SqliteConnection& connection, int checkpointFrames);
};

}  // namespace sr
