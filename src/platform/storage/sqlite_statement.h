// One prepared SQLite statement, finalized when dropped.
#pragma once

#include <string_view>
#include <utility>

struct sqlite3_stmt;

namespace sr {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept
      : statement_(std::exchange(other.statement_, nullptr)) {}
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  [[nodiscard]] sqlite3_stmt* get() const { return statement_; }
  explicit operator bool() const { return statement_ != nullptr; }

  // The text of `column` in the current row of `statement`; empty for NULL.
  [[nodiscard]] static std::string_view Text(sqlite3_stmt* statement, int column);
  [[nodiscard]] std::string_view Text(int column) const { return Text(statement_, column); }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace sr
