/*
 * Finalizes the held statement on drop or reassignment and reads text columns as views into
 * SQLite's memory.
 */
#include "platform/storage/sqlite_statement.h"

#include <sqlite3.h>

namespace sr {

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

std::string_view SqliteStatement::Text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) return {};
  // Sized after the text call, which may convert the column; the view lasts until the next step or
  // finalize.
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace sr
