/*
 * Owns one SQLite handle, null when closed: Open yields it, Prepare and QueryInt work through it,
 * and a move or close leaves null behind.
 */
#include "platform/storage/sqlite_connection.h"

#include <sqlite3.h>

namespace sr {

namespace {

constexpr int kBusyTimeoutMs = 2000;

}  // namespace

SqliteConnection::~SqliteConnection() {
  Close();
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
  if (this != &other) {
    Close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

SqliteConnection SqliteConnection::Open(const std::string& name, int flags, std::string& error) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  // Owned before the check, since SQLite usually hands back a handle even when opening fails, and
  // that needs closing too.
  SqliteConnection db(raw);
  if (rc != SQLITE_OK) {
    error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return {};
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return db;
}

void SqliteConnection::Close() {
  // Null is a no-op; while statements are alive, SQLite puts off the real close until the last is
  // finalized.
  sqlite3_close_v2(std::exchange(db_, nullptr));
}

bool SqliteConnection::CloseChecked() {
  // Unlike Close, this fails with SQLITE_BUSY while a statement is unfinalized, so drop statements
  // first.
  return sqlite3_close(std::exchange(db_, nullptr)) == SQLITE_OK;
}

SqliteStatement SqliteConnection::Prepare(const char* sql, std::string& error) const {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return {};
  }
  return SqliteStatement(raw);
}

bool SqliteConnection::QueryInt(const char* sql, std::int64_t& out, std::string& error) const {
  SqliteStatement st = Prepare(sql, error);
  if (!st) return false;
  // A query that yields no row also fails, leaving `out` untouched.
  if (sqlite3_step(st.get()) != SQLITE_ROW) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  out = sqlite3_column_int64(st.get(), 0);
  return true;
}

}  // namespace sr
