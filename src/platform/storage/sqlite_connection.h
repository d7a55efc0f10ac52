// One open SQLite database, closed when dropped, with the few calls the store makes on it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/storage/sqlite_statement.h"

struct sqlite3;

namespace sr {

class SqliteConnection {
 public:
  SqliteConnection() = default;
  ~SqliteConnection();
  SqliteConnection(SqliteConnection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  SqliteConnection& operator=(SqliteConnection&& other) noexcept;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Opens `name` (a path, or a "file:" URI with SQLITE_OPEN_URI) with `flags` and a busy timeout;
  // on failure returns a closed connection and sets `error`.
  [[nodiscard]] static SqliteConnection Open(const std::string& name, int flags,
                                             std::string& error);

  [[nodiscard]] sqlite3* get() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }
  // Closes the database now.
  void Close();
  // Closes the database and reports whether that worked (for a close that must checkpoint).
  [[nodiscard]] bool CloseChecked();

  // A persistent prepared statement, or a null one with `error` set.
  [[nodiscard]] SqliteStatement Prepare(const char* sql, std::string& error) const;
  // The single integer a pragma query answers, or false with `error` set.
  [[nodiscard]] bool QueryInt(const char* sql, std::int64_t& out, std::string& error) const;

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

}  // namespace sr
