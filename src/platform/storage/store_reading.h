// One read-only read of a store file, alone or with its log, checked as the store loads it: what
// it holds, the rows that hold no valid value, the store's record, and what is wrong, if anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/memory_settings_store.h"
#include "platform/storage/store_problem.h"
#include "platform/storage/write_ahead_log.h"

namespace sr {

class StoreReading {
 public:
  // Rows whose values a read ever loads: a stored text longer than this is a bad row.
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
  static constexpr std::size_t kMaxRows = 100000;

  // Reads `file` with its log (`withLog`, whose contents are `log`) or alone. Nothing is written.
  static void Read(const std::filesystem::path& file, const WriteAheadLog& log, bool withLog,
                   StoreReading& out);
  // Why a log whose file reads as `alone`, and which reads with it as `pair`, was not written on
  // this file; empty when it was.
  [[nodiscard]] static std::string Foreign(const StoreReading& alone, const StoreReading& pair);

  [[nodiscard]] bool usable() const { return !problem || problem.kind == StoreOpenError::ReadOnly; }

  StoreProblem problem;
  MemorySettingsStore values;
  std::vector<std::string> bad;  // rows that hold no valid value
  bool tooManyRows = false;
  bool hasRecord = false;
  std::int64_t id = 0, commits = 0;
};

}  // namespace sr
