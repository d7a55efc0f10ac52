// Settings kept in one SQLite file per player profile. Open loads every row into memory and reads
// are served from there; every write is committed durably before the call returns.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/memory_settings_store.h"
#include "platform/storage/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sr {

class SqliteSettingsStore final : public SettingsStore {
 public:
  enum class OpenError : int {
    None,
    // The file is not a readable settings store (not ours, cut short, failing reads); it was left
    // byte-identical.
    Damaged,
    // The file or its folder could not be opened or made: permissions, a lock held by another
    // program, a full disk, a link to nothing, a folder where a file should be. Nothing was
    // written.
    CannotOpen,
    // The file was read but cannot be written (read-only file, folder or medium): the store holds
    // the stored values and keeps changes in memory only.
    ReadOnly,
  };

  // What is wrong with a file, and how it shows.
  struct Problem {
    OpenError kind = OpenError::None;
    std::string text;
    std::string remedy;  // what the player can do, when the cause tells; else a general advice
    Problem() = default;
    Problem(OpenError k, std::string t, std::string r = {})
        : kind(k), text(std::move(t)), remedy(std::move(r)) {}
    explicit operator bool() const { return kind != OpenError::None; }
  };

  struct OpenResult {
    std::unique_ptr<SqliteSettingsStore> store;  // set when the open worked, read-only included
    OpenError error = OpenError::None;
    // One line naming the file, what is wrong and what the player can do; empty when all is well.
    std::string message;
    explicit operator bool() const { return store != nullptr; }
  };

  // Opens the store at `file`, or creates an empty one (and its folders) when nothing is there.
  // An existing file is first checked read-only and is never written to unless it passes.
  // Creating is safe against other processes doing the same: the new store is made under a name
  // of its own and moved into place only if the place is still free; no file this call did not
  // make is ever removed or replaced. Temporary stores that an earlier start left when it was
  // stopped while creating are removed first (only those, by their exact names, once no running
  // process makes them). A log beside the file that does not belong to it (another store's, or
  // one older than the file) is never applied: it is moved aside under a name of its own, with
  // a warning.
  [[nodiscard]] static OpenResult Open(const std::filesystem::path& file);

  ~SqliteSettingsStore() override;

  [[nodiscard]] const Value* Find(std::string_view key) const override { return cache_.Find(key); }
  // Each write outside a batch is one durable commit (none when it changes nothing). A commit that
  // fails keeps its values in memory; they are written again with the next commit that succeeds,
  // and at close.
  void Set(std::string_view key, Value value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  // Every value the store holds.
  [[nodiscard]] const MemorySettingsStore& values() const { return cache_; }
  // True when changes stay in memory because the file cannot be written.
  [[nodiscard]] bool readOnly() const { return db_ == nullptr; }
  // Changes that are in memory only: their commit failed and waits for the next one.
  [[nodiscard]] bool unsaved() const { return clearPending_ || !pending_.empty(); }

  // Rows whose values this store ever loads: a stored text longer than this is a bad row.
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
  static constexpr std::size_t kMaxRows = 100000;
  // Commits (of one page each, as a single value's) between two checkpoints of the log; the log is
  // sized for them when the store opens and keeps that length while it is open.
  static constexpr int kCheckpointFrames = 128;
  // The end of the name a log that does not belong to its file is moved to ("settings.db-wal"
  // becomes "settings.db-wal.set-aside", then "...set-aside-2" and so on).
  static constexpr std::string_view kSetAsideSuffix = ".set-aside";

 // What one read of a file (alone, or with its log) found; defined beside the store.
  struct Reading;

 protected:
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;

 private:
  explicit SqliteSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
  // Checks the file (and its log, when it holds commits) read-only and loads its rows; returns
  // what is wrong, if anything.
  [[nodiscard]] Problem LoadChecked();
  // Takes what `reading` loaded.
  void Adopt(Reading& reading);
  // Moves a log that does not belong to the file aside; empty, or why it could not be moved.
  [[nodiscard]] std::string SetLogAside(const std::string& why);
  // Reopens the checked file for writing and prepares the write statements; returns the problem.
  [[nodiscard]] Problem OpenForWriting();
  // Marks `key` as changed since the last commit.
  void Changed(std::string_view key);
  // Writes every change since the last successful commit in one transaction, outside a batch.
  void Commit();
  // Runs a bound statement to completion and clears its bindings; returns the error or empty.
  [[nodiscard]] std::string Run(sqlite3_stmt* statement, int bindResult = 0);
  [[nodiscard]] std::string WriteRow(const std::string& key);
  // Logs a failed commit once per run of failures, and the success that ends the run.
  void NoteCommit(const std::string& error);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  bool failing_ = false;
  int batchDepth_ = 0;
  // Keys written since the last successful commit, and whether all rows are to go first.
  std::vector<std::string> pending_;
  bool clearPending_ = false;
  MemorySettingsStore cache_;
};

}  // namespace sr
