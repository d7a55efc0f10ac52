#include "platform/storage/sqlite_settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/core/log.h"

namespace sr {

namespace {

namespace fs = std::filesystem;

// Marks our files among SQLite databases: a database with any other schema lacks it.
constexpr std::int32_t kApplicationId = 0x53705231;
constexpr int kSchemaVersion = 1;

// The value column has no declared type, so SQLite keeps what was bound: ints and float bit
// patterns as INTEGER (a float survives bit for bit, NaN payloads and -0 included), strings as
// TEXT.
constexpr const char* kCreateSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "PRAGMA application_id=1399870001;"
    "PRAGMA user_version=1;"
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";
static_assert(kApplicationId == 1399870001);

// std::bit_cast, which emscripten's standard library lacks.
template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

enum ValueType : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string ErrorOf(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Opens `file` with `flags`; on failure returns null and sets `error`.
Db OpenDb(const fs::path& file, int flags, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    error = ErrorOf(raw, rc);
    return nullptr;
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return db;
}

Statement PrepareSql(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  return Statement(raw);
}

// The single integer a pragma query answers, or false with `error` set.
bool QueryInt(sqlite3* db, const char* sql, std::int64_t& out, std::string& error) {
  Statement st = PrepareSql(db, sql, error);
  if (!st) return false;
  if (sqlite3_step(st.get()) != SQLITE_ROW) {
    error = sqlite3_errmsg(db);
    return false;
  }
  out = sqlite3_column_int64(st.get(), 0);
  return true;
}

std::string_view ColumnText(sqlite3_stmt* st, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (!text) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(st, column))};
}

// A default-constructed string_view has a null data pointer, which SQLite would bind as NULL.
const char* TextPointer(std::string_view s) {
  return s.data() ? s.data() : "";
}

// Makes a rename in `folder` survive a power cut.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Builds an empty store next to `file` and renames it into place, so that a crash never leaves a
// half-made file that the next start would take for a damaged one.
std::string CreateFresh(const fs::path& file) {
  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return "could not create folder " + folder.string() + ": " + ec.message();
  }
  fs::path temp = file;
  temp += ".new";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path leftover = temp;
    leftover += suffix;
    fs::remove(leftover, ec);
  }
  std::string error;
  {
    Db db = OpenDb(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db) return "could not create " + temp.string() + ": " + error;
    char* message = nullptr;
    if (sqlite3_exec(db.get(), kCreateSql, nullptr, nullptr, &message) != SQLITE_OK) {
      error = message ? message : "unknown error";
      sqlite3_free(message);
      return "could not set up " + temp.string() + ": " + error;
    }
    // Closing the last connection checkpoints the log into the file and removes it.
    if (sqlite3_close(db.release()) != SQLITE_OK) return "could not finish " + temp.string();
  }
  fs::rename(temp, file, ec);
  if (ec) return "could not move " + temp.string() + " into place: " + ec.message();
  SyncFolder(folder);
  return {};
}

}  // namespace

SqliteSettingsStore::OpenResult SqliteSettingsStore::Open(const fs::path& file) {
  OpenResult result;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) {
    if (std::string error = CreateFresh(file); !error.empty()) {
      result.error = OpenError::Io;
      result.message = "settings file " + file.string() + " could not be created (" + error + ")";
      return result;
    }
  } else if (ec) {
    result.error = OpenError::Io;
    result.message = "settings file " + file.string() + " could not be read (" + ec.message() + ")";
    return result;
  } else if (status.type() != fs::file_type::regular) {
    result.error = OpenError::Damaged;
    result.message =
        "settings file " + file.string() +
        " is damaged or not a settings store (not a regular file); it was left untouched";
    return result;
  }

  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file));
  if (std::string problem = store->LoadChecked(); !problem.empty()) {
    result.error = OpenError::Damaged;
    result.message = "settings file " + file.string() + " is damaged or not a settings store (" +
                     problem + "); it was left untouched";
    return result;
  }
  if (std::string problem = store->OpenForWriting(); !problem.empty()) {
    result.error = OpenError::Io;
    result.message =
        "settings file " + file.string() + " could not be opened for writing (" + problem + ")";
    return result;
  }
  result.store = std::move(store);
  return result;
}

std::string SqliteSettingsStore::LoadChecked() {
  // Read-only, so that nothing SQLite might do on open (recovery, "repair") touches a bad file.
  std::string error;
  Db db = OpenDb(file_, SQLITE_OPEN_READONLY, error);
  if (!db) return error;

  {
    Statement check = PrepareSql(db.get(), "PRAGMA quick_check", error);
    if (!check) return error;
    if (sqlite3_step(check.get()) != SQLITE_ROW) return sqlite3_errmsg(db.get());
    if (std::string_view verdict = ColumnText(check.get(), 0); verdict != "ok")
      return "integrity check: " + std::string(verdict);
  }
  std::int64_t applicationId = 0;
  std::int64_t version = 0;
  if (!QueryInt(db.get(), "PRAGMA application_id", applicationId, error)) return error;
  if (applicationId != kApplicationId) return "it lacks the settings store marker";
  if (!QueryInt(db.get(), "PRAGMA user_version", version, error)) return error;
  if (version != kSchemaVersion) return "unknown store version " + std::to_string(version);

  Statement rows = PrepareSql(db.get(), "SELECT key, type, value FROM settings", error);
  if (!rows) return error;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return "a row has a key that is not text";
    const std::string_view key = ColumnText(row, 0);
    const bool integerValue = sqlite3_column_type(row, 2) == SQLITE_INTEGER;
    const std::int64_t number = integerValue ? sqlite3_column_int64(row, 2) : 0;
    const std::int64_t type =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    if (type == kInt && integerValue && number >= INT32_MIN && number <= INT32_MAX) {
      cache_.Set(key, Value(static_cast<std::int32_t>(number)));
    } else if (type == kFloat && integerValue && number >= 0 && number <= UINT32_MAX) {
      cache_.Set(key, Value(BitCast<float>(static_cast<std::uint32_t>(number))));
    } else if (type == kString && sqlite3_column_type(row, 2) == SQLITE_TEXT) {
      cache_.Set(key, Value(std::string(ColumnText(row, 2))));
    } else {
      return "the row of key \"" + std::string(key) + "\" holds no valid value";
    }
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db.get());
  return {};
}

std::string SqliteSettingsStore::OpenForWriting() {
  std::string error;
  Db db = OpenDb(file_, SQLITE_OPEN_READWRITE, error);
  if (!db) return error;
  if (sqlite3_db_readonly(db.get(), "main") != 0) return "the file is write-protected";
  {
    Statement mode = PrepareSql(db.get(), "PRAGMA journal_mode=WAL", error);
    if (!mode) return error;
    if (sqlite3_step(mode.get()) != SQLITE_ROW || ColumnText(mode.get(), 0) != "wal")
      return "could not switch to write-ahead logging";
  }
  // FULL syncs the log on every commit: a write has reached the disk when the call returns.
  if (sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db.get());

  Statement upsert = PrepareSql(db.get(),
                                "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
                                " ON CONFLICT(key) DO UPDATE SET type = excluded.type,"
                                " value = excluded.value",
                                error);
  Statement remove =
      upsert ? PrepareSql(db.get(), "DELETE FROM settings WHERE key = ?1", error) : nullptr;
  Statement removeAll = remove ? PrepareSql(db.get(), "DELETE FROM settings", error) : nullptr;
  if (!removeAll) return error;

  upsert_ = upsert.release();
  delete_ = remove.release();
  deleteAll_ = removeAll.release();
  db_ = db.release();
  return {};
}

SqliteSettingsStore::~SqliteSettingsStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  sqlite3_close_v2(db_);
}

void SqliteSettingsStore::Set(std::string_view key, Value value) {
  int rc =
      sqlite3_bind_text64(upsert_, 1, TextPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kFloat);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, BitCast<std::uint32_t>(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kString);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(upsert_, 3, s.c_str(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  NoteWrite(Run(upsert_, rc), "save", &key);
  cache_.Set(key, std::move(value));
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  const int rc =
      sqlite3_bind_text64(delete_, 1, TextPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  NoteWrite(Run(delete_, rc), "delete", &key);
  cache_.DeleteKey(key);
}

void SqliteSettingsStore::DeleteAll() {
  NoteWrite(Run(deleteAll_, SQLITE_OK), "clear the store", nullptr);
  cache_.DeleteAll();
}

std::string SqliteSettingsStore::Run(sqlite3_stmt* statement, int bindResult) {
  std::string error;
  if (bindResult != SQLITE_OK) {
    error = sqlite3_errstr(bindResult);
  } else if (sqlite3_step(statement) != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
}

void SqliteSettingsStore::NoteWrite(const std::string& error, const char* action,
                                    const std::string_view* key) {
  if (error.empty()) {
    failing_ = false;
    return;
  }
  // One message per run of failures, not one per write.
  if (!failing_) {
    std::string subject = key ? " \"" + std::string(*key) + "\"" : std::string();
    LogError("settings file " + file_.string() + ": could not " + action + subject + " (" + error +
             "); changes are kept in memory only until a write succeeds");
  }
  failing_ = true;
}

}  // namespace sr
