#include "platform/storage/sqlite_settings_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/store_creator.h"
#include "platform/storage/store_files.h"
#include "platform/storage/store_reading.h"
#include "platform/storage/store_schema.h"
#include "platform/storage/write_ahead_log.h"
#include "platform/storage/write_ahead_log_sizer.h"

namespace sr {

namespace {

namespace fs = std::filesystem;

// A default-constructed string_view has a null data pointer, which SQLite would bind as NULL.
const char* TextPointer(std::string_view s) {
  return s.data() ? s.data() : "";
}

}  // namespace

SqliteSettingsStore::OpenResult SqliteSettingsStore::Open(const fs::path& file) {
  OpenResult result;
  const std::string name = "settings file " + file.string();
  auto fail = [&](const Problem& problem) {
    result.error = problem.kind;
    result.store.reset();
    if (problem.kind == OpenError::Damaged)
      result.message = name + " is damaged or not a settings store (" + problem.text +
                       "); it was left untouched. Progress is not saved this run: move the file "
                       "away (or restore a copy) to play on a fresh store";
    else
      result.message =
          name + " cannot be opened (" + problem.text +
          "); it was left untouched and progress is not saved this run. " +
          (problem.remedy.empty()
               ? "Check the file's permissions, free disk space and other programs using it"
               : problem.remedy);
    return std::move(result);
  };

  StoreCreator::RemoveLeftovers(file);
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(file, ec);
  if (fs::is_symlink(link) && !fs::exists(file, ec)) {
    std::error_code readError;
    const fs::path target = fs::read_symlink(file, readError);
    return fail({OpenError::CannotOpen,
                 "it is a link to " + target.string() + ", which does not exist",
                 "Remove the link or restore what it points to"});
  }
  if (Problem companion = StoreFiles::CheckCompanions(file)) return fail(companion);
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) {
    bool created = false;
    if (Problem error = StoreCreator::Create(file, created)) {
      error.text = "it could not be created: " + error.text;
      return fail(error);
    }
  } else if (ec) {
    return fail({OpenError::CannotOpen, "it could not be looked at: " + ec.message(),
                 Problem::Remedy(0, ec.value())});
  } else if (status.type() == fs::file_type::directory) {
    return fail({OpenError::CannotOpen, "it is a folder, not a file",
                 "Move the folder away to play on a fresh store"});
  } else if (status.type() != fs::file_type::regular) {
    return fail({OpenError::CannotOpen, "it is not a regular file",
                 "Move it away to play on a fresh store"});
  }

  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file));
  Problem loaded = store->LoadChecked();
  if (loaded && loaded.kind != OpenError::ReadOnly) return fail(loaded);
  if (!loaded) loaded = store->OpenForWriting();
  result.store = std::move(store);
  if (loaded) {
    result.error = OpenError::ReadOnly;
    result.message =
        name + " cannot be written (" + loaded.text +
        "): playing from the stored progress, but nothing is saved this run. " +
        (loaded.remedy.empty() ? "Make the file and its folder writable to save" : loaded.remedy);
  }
  return result;
}

void SqliteSettingsStore::Adopt(StoreReading& reading) {
  cache_.Take(reading.values);
  if (reading.tooManyRows)
    LogWarning("settings file " + file_.string() + " holds more than " +
               std::to_string(StoreReading::kMaxRows) + " rows; the rest are ignored");
  // One bad row loses its own value only.
  const std::vector<std::string>& bad = reading.bad;
  if (bad.empty()) return;
  std::string keys;
  for (std::size_t i = 0; i < bad.size() && i < 5; ++i) keys += (i ? ", " : "") + bad[i];
  if (bad.size() > 5) keys += " and " + std::to_string(bad.size() - 5) + " more";
  LogWarning("settings file " + file_.string() + ": the row" + (bad.size() > 1 ? "s" : "") +
             " of " + keys + " hold" + (bad.size() > 1 ? "" : "s") + " no valid value and " +
             (bad.size() > 1 ? "are" : "is") + " left out; the other values are read");
}

std::string SqliteSettingsStore::SetLogAside(const std::string& why) {
  const fs::path log = StoreFiles::LogOf(file_);
  fs::path aside;
  bool moved = false;
  for (int n = 1; n <= 100 && !moved; ++n) {
    aside = log;
    aside += std::string(kSetAsideSuffix) + (n > 1 ? "-" + std::to_string(n) : "");
    moved = StoreFiles::MoveIntoFreePlace(log, aside);
    if (!moved && errno != EEXIST) break;
  }
  if (!moved) return std::strerror(errno);
  StoreFiles::SyncFolder(file_.parent_path());
  LogWarning("settings file " + file_.string() + ": its log " + log.filename().string() + " " +
             why + "; it was not applied and was moved to " + aside.string());
  return {};
}

SqliteSettingsStore::Problem SqliteSettingsStore::LoadChecked() {
  const WriteAheadLog log = WriteAheadLog::Read(file_);
  StoreReading pair;
  if (!log.committed()) {
    StoreReading::Read(file_, log, true, pair);
    if (pair.usable()) Adopt(pair);
    return pair.problem;
  }
  // The file alone first: a commit or checkpoint of another connection between the two reads
  // only makes the pair newer.
  StoreReading alone;
  StoreReading::Read(file_, log, false, alone);
  StoreReading::Read(file_, log, true, pair);
  std::string why;
  if (pair.usable()) {
    // A file that does not read alone (a checkpoint cut off) has nothing to tell the log by; a
    // pair read without the log (read-only medium) applies none.
    if (!alone.usable() || pair.problem.kind == OpenError::ReadOnly ||
        (why = StoreReading::Foreign(alone, pair)).empty()) {
      Adopt(pair);
      return pair.problem;
    }
  } else if (alone.usable() && pair.problem.kind == OpenError::Damaged) {
    why = "does not fit it (" + pair.problem.text + ")";
  } else {
    return pair.problem;
  }
  Adopt(alone);
  if (std::string stuck = SetLogAside(why); !stuck.empty())
    return {OpenError::ReadOnly,
            "its log " + StoreFiles::LogOf(file_).filename().string() + " " + why +
                " and could not be moved away: " + stuck,
            "Move " + StoreFiles::LogOf(file_).string() + " away to save"};
  return alone.problem;
}

SqliteSettingsStore::Problem SqliteSettingsStore::OpenForWriting() {
  std::string error;
  auto problem = [&](sqlite3* db, const std::string& text) {
    return Problem{
        OpenError::ReadOnly, text,
        Problem::Remedy(db ? sqlite3_extended_errcode(db) : 0, db ? sqlite3_system_errno(db) : 0)};
  };
  SqliteConnection db = SqliteConnection::Open(file_, SQLITE_OPEN_READWRITE, error);
  if (!db) return {OpenError::ReadOnly, error, Problem::Remedy(SQLITE_CANTOPEN, errno)};
  if (sqlite3_db_readonly(db.get(), "main") != 0)
    return {OpenError::ReadOnly, "the file is write-protected",
            "Make the file and its folder writable to save"};
  {
    SqliteStatement mode = db.Prepare("PRAGMA journal_mode=WAL", error);
    if (!mode) return problem(db.get(), error);
    if (sqlite3_step(mode.get()) != SQLITE_ROW || mode.Text(0) != "wal")
      return problem(db.get(), "could not switch to write-ahead logging: " +
                                   std::string(sqlite3_errmsg(db.get())));
  }
  // FULL syncs the log on every commit: a write has reached the disk when the call returns.
  if (sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return problem(db.get(), sqlite3_errmsg(db.get()));
  // A checkpoint every few commits copies the log into the file; the commit after it starts the
  // log again from its beginning, so the log keeps one length for as long as the store is open.
  if (sqlite3_wal_autocheckpoint(db.get(), kCheckpointFrames) != SQLITE_OK)
    return problem(db.get(), sqlite3_errmsg(db.get()));
  // A store made before the record gets it now.
  {
    const std::string sql = std::string("BEGIN IMMEDIATE;") + StoreSchema::kRecordSql +
                            "INSERT INTO store SELECT " +
                            std::to_string(StoreCreator::FreshStoreId()) +
                            ", 0 WHERE NOT EXISTS (SELECT 1 FROM store); COMMIT;";
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      Problem p = problem(db.get(), sqlite3_errmsg(db.get()));
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return p;
    }
  }
  WriteAheadLogSizer::Size(db, kCheckpointFrames);

  SqliteStatement upsert = db.Prepare(
      "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
      " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
      error);
  SqliteStatement remove =
      upsert ? db.Prepare("DELETE FROM settings WHERE key = ?1", error) : SqliteStatement();
  SqliteStatement removeAll =
      remove ? db.Prepare("DELETE FROM settings", error) : SqliteStatement();
  SqliteStatement begin = removeAll ? db.Prepare("BEGIN IMMEDIATE", error) : SqliteStatement();
  SqliteStatement commit = begin ? db.Prepare("COMMIT", error) : SqliteStatement();
  SqliteStatement rollback = commit ? db.Prepare("ROLLBACK", error) : SqliteStatement();
  SqliteStatement count =
      rollback ? db.Prepare("UPDATE store SET commits = commits + 1", error) : SqliteStatement();
  if (!count) return problem(db.get(), error);

  upsert_ = std::move(upsert);
  delete_ = std::move(remove);
  deleteAll_ = std::move(removeAll);
  begin_ = std::move(begin);
  commit_ = std::move(commit);
  rollback_ = std::move(rollback);
  count_ = std::move(count);
  db_ = std::move(db);
  return {};
}

SqliteSettingsStore::~SqliteSettingsStore() {
  batchDepth_ = 0;
  Commit();
  if (unsaved() && db_)
    LogError("settings file " + file_.string() +
             ": changes kept in memory could not be saved before closing and are lost");
}

void SqliteSettingsStore::Changed(std::string_view key) {
  for (const std::string& k : pending_)
    if (k == key) return;
  pending_.emplace_back(key);
}

void SqliteSettingsStore::Set(std::string_view key, Value value) {
  // Writing what is stored already (the money counter does on every scene load) commits nothing.
  if (!unsaved() && cache_.Holds(key, value)) return;
  cache_.Set(key, std::move(value));
  Changed(key);
  Commit();
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  Changed(key);
  Commit();
}

void SqliteSettingsStore::DeleteAll() {
  cache_.DeleteAll();
  pending_.clear();
  clearPending_ = true;
  Commit();
}

void SqliteSettingsStore::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  Commit();
}

std::string SqliteSettingsStore::WriteRow(const std::string& key) {
  const Value* value = cache_.Find(key);
  if (!value)
    return Run(delete_.get(), sqlite3_bind_text64(delete_.get(), 1, key.data(), key.size(),
                                                  SQLITE_STATIC, SQLITE_UTF8));
  int rc =
      sqlite3_bind_text64(upsert_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const auto* i = std::get_if<std::int32_t>(value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_.get(), 2, StoreSchema::kInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_.get(), 3, *i);
  } else if (const auto* f = std::get_if<float>(value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_.get(), 2, StoreSchema::kFloat);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_int64(upsert_.get(), 3, StoreSchema::BitCast<std::uint32_t>(*f));
  } else {
    const std::string& s = std::get<std::string>(*value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_.get(), 2, StoreSchema::kString);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(upsert_.get(), 3, TextPointer(s), s.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
  }
  return Run(upsert_.get(), rc);
}

void SqliteSettingsStore::Commit() {
  if (batchDepth_ > 0 || readOnly() || !unsaved()) return;
  std::string error = Run(begin_.get());
  if (error.empty() && clearPending_) error = Run(deleteAll_.get());
  for (std::size_t i = 0; error.empty() && i < pending_.size(); ++i) error = WriteRow(pending_[i]);
  if (error.empty()) error = Run(count_.get());
  if (error.empty()) error = Run(commit_.get());
  if (!error.empty() && !sqlite3_get_autocommit(db_.get())) (void)Run(rollback_.get());
  if (error.empty()) {
    pending_.clear();
    clearPending_ = false;
  }
  NoteCommit(error);
}

std::string SqliteSettingsStore::Run(sqlite3_stmt* statement, int bindResult) {
  std::string error;
  if (bindResult != SQLITE_OK) {
    error = sqlite3_errstr(bindResult);
  } else if (sqlite3_step(statement) != SQLITE_DONE) {
    error = sqlite3_errmsg(db_.get());
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
}

void SqliteSettingsStore::NoteCommit(const std::string& error) {
  if (error.empty()) {
    if (failing_)
      LogInfo("settings file " + file_.string() + ": the changes kept in memory are saved now");
    failing_ = false;
    return;
  }
  // One message per run of failures, not one per write.
  if (!failing_) {
    std::string keys;
    for (std::size_t i = 0; i < pending_.size() && i < 3; ++i)
      keys += std::string(i ? ", " : " ") + "\"" + pending_[i] + "\"";
    if (pending_.size() > 3) keys += " and " + std::to_string(pending_.size() - 3) + " more";
    LogError("settings file " + file_.string() + ": could not " +
             (clearPending_ ? std::string("clear the store") + (keys.empty() ? "" : " and save")
                            : "save") +
             keys + " (" + error +
             "); changes are kept in memory only until a write succeeds, and written then");
  }
  failing_ = true;
}

}  // namespace sr
