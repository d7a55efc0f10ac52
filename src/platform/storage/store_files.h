// The files that stand beside a store file (its log and SQLite's lock files), and the moves and
// syncs that change them safely.
#pragma once

#include <array>
#include <filesystem>

#include "platform/storage/store_problem.h"

namespace sr {

class StoreFiles {
 public:
  // What SQLite appends to a store's name for its log, its shared memory and its rollback journal.
  static constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

  // The write-ahead log of `file`.
  [[nodiscard]] static std::filesystem::path LogOf(const std::filesystem::path& file);
  // What stands where the store keeps its log and lock files, when it is something SQLite cannot
  // use: a folder, a link, or anything but a plain file. Nothing is made or followed.
  [[nodiscard]] static StoreProblem CheckCompanions(const std::filesystem::path& file);
  // Moves `from` to `to` only if `to` does not exist; false with errno EEXIST when it does.
  [[nodiscard]] static bool MoveIntoFreePlace(const std::filesystem::path& from,
                                              const std::filesystem::path& to);
  // Makes a rename in `folder` survive a power cut.
  static void SyncFolder(const std::filesystem::path& folder);
};

}  // namespace sr
