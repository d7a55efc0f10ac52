// The layout of a settings store file: its marker, its version, its tables and how a value is kept.
#pragma once

#include <cstdint>
#include <cstring>

namespace sr {

struct StoreSchema {
  // Marks our files among SQLite databases: a database with any other schema lacks it.
  static constexpr std::int32_t kApplicationId = 0x53705231;
  static constexpr int kVersion = 1;

  // The value column has no declared type, so SQLite keeps what was bound: ints and float bit
  // patterns as INTEGER (a float survives bit for bit, NaN payloads and -0 included), strings as
  // TEXT.
  static constexpr const char* kCreateSql =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "PRAGMA application_id=1399870001;"
      "PRAGMA user_version=1;"
      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
      " WITHOUT ROWID;";

  // The store's own record of its commits, one row: a number drawn when the store is made and the
  // count of commits since, raised by every commit. A log whose commits carry another number, or a
  // lower count than the file holds, was not written on this file and is never applied. Stores
  // made before the record have it added when they are next opened for writing.
  static constexpr const char* kRecordSql =
      "CREATE TABLE IF NOT EXISTS store(id INTEGER NOT NULL, commits INTEGER NOT NULL);";

  // The type column.
  enum ValueType : int { kInt = 0, kFloat = 1, kString = 2 };

  // std::bit_cast, which emscripten's standard library lacks: floats are kept as their bits.
  template <class To, class From>
  static To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
  }
};
static_assert(StoreSchema::kApplicationId == 1399870001);

}  // namespace sr
