// Finds damage SQLite itself reads past without a word: a store file cut short, missing pages
// that neither it nor its log holds.
#pragma once

#include <filesystem>

#include "platform/storage/store_problem.h"
#include "platform/storage/write_ahead_log.h"

namespace sr {

class StoreLengthCheck {
 public:
  // What is wrong when the database has pages (as its header counts them, or the last commit in
  // `log`) that neither `file` holds whole nor `log` holds. The header is that of the latest
  // page 1 in `log` where it holds one, as SQLite reads it. Null `log`: the file alone.
  [[nodiscard]] static StoreProblem Check(const std::filesystem::path& file,
                                          const WriteAheadLog* log);
};

}  // namespace sr
