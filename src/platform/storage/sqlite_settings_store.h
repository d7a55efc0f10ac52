// Settings kept in one SQLite file per player profile. Open loads every row into memory and reads
// are served from there; every write is committed durably before the call returns.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/storage/memory_settings_store.h"
#include "platform/storage/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sr {

class SqliteSettingsStore final : public SettingsStore {
 public:
  enum class OpenError : int {
    None,
    // The file exists but is not a readable settings store; it was not written to.
    Damaged,
    // The file or its folder could not be created, or the store could not be opened for writing.
    Io,
  };

  struct OpenResult {
    std::unique_ptr<SqliteSettingsStore> store;  // null unless the open worked
    OpenError error = OpenError::None;
    std::string message;  // one line naming the file; empty when the open worked
    explicit operator bool() const { return store != nullptr; }
  };

  // Opens the store at `file`, or creates an empty one (and its folders) when the file is missing.
  // An existing file is first checked read-only and is never written to unless it passes.
  [[nodiscard]] static OpenResult Open(const std::filesystem::path& file);

  ~SqliteSettingsStore() override;

  [[nodiscard]] const Value* Find(std::string_view key) const override { return cache_.Find(key); }
  void Set(std::string_view key, Value value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }

 private:
  explicit SqliteSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
  // Checks the file read-only and loads its rows; returns what is wrong, or empty.
  [[nodiscard]] std::string LoadChecked();
  // Reopens the checked file for writing and prepares the write statements; returns the problem.
  [[nodiscard]] std::string OpenForWriting();
  // Runs a bound write statement to completion and clears its bindings; returns the error or empty.
  [[nodiscard]] std::string Run(sqlite3_stmt* statement, int bindResult);
  // Logs a failed write once per run of failures; a success ends the run.
  void NoteWrite(const std::string& error, const char* action, const std::string_view* key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool failing_ = false;
  MemorySettingsStore cache_;
};

}  // namespace sr
