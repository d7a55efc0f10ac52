/*
 * Loads a settings store through SQLite without writing to it, and judges whether a log belongs to
 * its file. A read goes through the length check, the open, quick_check, the marker and the
 * version before it takes the record and the rows, and a failure on the way ends it with the cause
 * in `problem`. If SQLite cannot set up shared memory, the file is opened again as immutable,
 * without its log, and checked anew. A bad row does not stop the read. Foreign then compares a
 * read without the log to one with it.
 */
#include "platform/storage/store_reading.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/storage/sqlite_connection.h"
#include "platform/storage/store_length_check.h"
#include "platform/storage/store_schema.h"

namespace sr {

namespace {

namespace fs = std::filesystem;

// "file:" URI of `file` opened as immutable: read as it stands, without locks, shared memory or
// its log (SQLite applies no log to an immutable file).
std::string ImmutableUri(const fs::path& file) {
  std::string uri = "file:";
  for (const unsigned char c : fs::absolute(file).string()) {
    // Other bytes are escaped, since a bare '?' or '#' would end the path early and '%' would
    // start an escape: a space becomes %20. The unsigned char keeps bytes above 127 at two hex
    // digits, which `escaped` has room for.
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

// Sets `problem` only on failure, so the caller must clear it before a second run. `code` changes
// only when SQLite itself fails; findings of the check leave it as it was, which is how Read tells
// the two apart.
void QuickCheck(sqlite3* db, StoreProblem& problem, int& code) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
  SqliteStatement st(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) {
    problem = StoreProblem::FromSqlite(db, rc);
    code = sqlite3_extended_errcode(db);
  } else if (st.Text(0) != "ok") {
    problem = {StoreOpenError::Damaged, "integrity check: " + std::string(st.Text(0))};
  }
}

}  // namespace

void StoreReading::Read(const fs::path& file, const WriteAheadLog& log, bool withLog,
                        StoreReading& out) {
  using E = StoreOpenError;
  // Without the log, pages that only the log holds count as missing.
  if (StoreProblem length = StoreLengthCheck::Check(file, withLog ? &log : nullptr)) {
    out.problem = length;
    return;
  }
  std::string error;
  // Read-only, so that nothing SQLite might do on open (recovery, "repair") touches a bad file.
  SqliteConnection db = withLog
                            ? SqliteConnection::Open(file, SQLITE_OPEN_READONLY, error)
                            : SqliteConnection::Open(ImmutableUri(file),
                                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
  if (!db) {
    out.problem = {E::CannotOpen, error};
    return;
  }
  StoreProblem problem;
  int code = SQLITE_OK;
  QuickCheck(db.get(), problem, code);
  // A code still SQLITE_OK means the check ran and found damage itself, so opening the file
  // another way cannot help.
  if (problem.kind == E::Damaged && code == SQLITE_OK) {
    out.problem = problem;
    return;
  }
  // Not for a lock (busy): the other program may be writing.
  const bool noSharedMemory = (code & 0xff) == SQLITE_CANTOPEN ||
                              (code & 0xff) == SQLITE_READONLY || code == SQLITE_IOERR_SHMOPEN ||
                              code == SQLITE_IOERR_SHMSIZE;
  // R_OK shows that the file itself can be read and only its companions are in the way.
  if (problem && withLog && noSharedMemory && ::access(file.c_str(), R_OK) == 0) {
    // A read-only folder or medium: SQLite cannot make the shared-memory file a reader of a
    // logged store needs, so the file is read as it stands, without locks.
    db = SqliteConnection::Open(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
    if (!db) {
      // The first failure is the one reported, as it names the cause that led here.
      out.problem = problem;
      return;
    }
    // Set before the second check: if that passes, ReadOnly stays and the reading is usable; if it
    // fails, its problem replaces this one.
    out.problem = {
        E::ReadOnly,
        "no lock files can be made beside it: " + problem.text +
            (log.committed() ? "; its latest changes, still in its log, are not read" : ""),
        problem.remedy};
    problem = {};
    QuickCheck(db.get(), problem, code);
  }
  if (problem) {
    out.problem = problem;
    return;
  }

  std::int64_t applicationId = 0;
  std::int64_t version = 0;
  if (!db.QueryInt("PRAGMA application_id", applicationId, error)) {
    // FromSqlite takes the code from the connection, so the SQLITE_ERROR passed here goes unused.
    out.problem = StoreProblem::FromSqlite(db.get(), SQLITE_ERROR);
    return;
  }
  // Comes before the version, which means nothing in a database that is not a settings store.
  if (applicationId != StoreSchema::kApplicationId) {
    out.problem = {E::Damaged, "it lacks the settings store marker"};
    return;
  }
  if (!db.QueryInt("PRAGMA user_version", version, error)) {
    out.problem = StoreProblem::FromSqlite(db.get(), SQLITE_ERROR);
    return;
  }
  if (version != StoreSchema::kVersion) {
    out.problem = {E::Damaged, "unknown store version " + std::to_string(version)};
    return;
  }
  // The record; a store made before it has none.
  {
    sqlite3_stmt* raw = nullptr;
    // A failed prepare, as when the table does not exist, is no problem: hasRecord just stays
    // false.
    if (sqlite3_prepare_v2(db.get(), "SELECT id, commits FROM store", -1, &raw, nullptr) ==
        SQLITE_OK) {
      SqliteStatement record(raw);
      if (sqlite3_step(record.get()) == SQLITE_ROW &&
          sqlite3_column_type(record.get(), 0) == SQLITE_INTEGER &&
          sqlite3_column_type(record.get(), 1) == SQLITE_INTEGER) {
        out.hasRecord = true;
        out.id = sqlite3_column_int64(record.get(), 0);
        out.commits = sqlite3_column_int64(record.get(), 1);
      }
    }
  }

  SqliteStatement rows = db.Prepare("SELECT key, type, value FROM settings", error);
  if (!rows) {
    out.problem = StoreProblem::FromSqlite(db.get(), SQLITE_ERROR);
    return;
  }
  std::size_t count = 0;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    // Row 100001 trips this and is not loaded; exactly 100000 rows are fine. The break leaves rc
    // at SQLITE_ROW, which the test after the loop must therefore accept.
    if (++count > kMaxRows) {
      out.tooManyRows = true;
      break;
    }
    const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
    // The type is asked first because reading a number or blob as text would convert it. The view
    // lasts only until the next step.
    const std::string_view key = textKey ? SqliteStatement::Text(row, 0) : std::string_view();
    const int valueType = sqlite3_column_type(row, 2);
    const bool integerValue = valueType == SQLITE_INTEGER;
    const std::int64_t number = integerValue ? sqlite3_column_int64(row, 2) : 0;
    // -1 matches none of the value types, so such a row ends among the bad ones.
    const std::int64_t type =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    using Value = SettingsStore::Value;
    if (!textKey || key.size() > kMaxTextBytes) {
      out.bad.emplace_back("a row whose key is not a short text");
    } else if (type == StoreSchema::kInt && integerValue && number >= INT32_MIN &&
               number <= INT32_MAX) {
      // The range test comes before the cast, so 2147483648 makes a bad row instead of wrapping to
      // a negative number.
      out.values.Set(key, Value(static_cast<std::int32_t>(number)));
    } else if (type == StoreSchema::kFloat && integerValue && number >= 0 && number <= UINT32_MAX) {
      // The integer is the float's bit pattern, not its value: 1065353216 (0x3F800000) loads as
      // 1.0.
      out.values.Set(key, Value(StoreSchema::BitCast<float>(static_cast<std::uint32_t>(number))));
    } else if (type == StoreSchema::kString && valueType == SQLITE_TEXT &&
               static_cast<std::size_t>(sqlite3_column_bytes(row, 2)) <= kMaxTextBytes) {
      out.values.Set(key, Value(std::string(SqliteStatement::Text(row, 2))));
    } else {
      // Cut to 200 bytes, as a key may be as long as kMaxTextBytes.
      out.bad.push_back("\"" + std::string(key.substr(0, 200)) + "\"");
    }
  }
  // Rows read before the failure stay in out.values, so a caller must look at `problem` before
  // using them.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) out.problem = StoreProblem::FromSqlite(db.get(), rc);
}

std::string StoreReading::Foreign(const StoreReading& alone, const StoreReading& pair) {
  if (!alone.hasRecord) return {};  // a store made before the record: nothing to tell by
  if (!pair.hasRecord) return "comes from a store without this one's record";
  // The ids come first, since commit counts compare only within one store.
  if (pair.id != alone.id) return "belongs to another store";
  // With 7 commits in the file alone, a pair reading 5 is refused, while 7 or more passes.
  if (pair.commits < alone.commits)
    return "is older than the file (" + std::to_string(pair.commits) + " commits against " +
           std::to_string(alone.commits) + ")";
  return {};
}

}  // namespace sr
