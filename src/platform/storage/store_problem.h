// What is wrong with a settings store file, how it shows, and what the player can do about it.
#pragma once

#include <string>
#include <utility>

struct sqlite3;

namespace sr {

enum class StoreOpenError : int {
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

class StoreProblem {
 public:
  StoreOpenError kind = StoreOpenError::None;
  std::string text;
  std::string remedy;  // what the player can do, when the cause tells; else a general advice

  StoreProblem() = default;
  StoreProblem(StoreOpenError k, std::string t, std::string r = {})
      : kind(k), text(std::move(t)), remedy(std::move(r)) {}
  explicit operator bool() const { return kind != StoreOpenError::None; }

  // The last error of `db` (or `rc` without one), classed as damage or as a file out of reach.
  [[nodiscard]] static StoreProblem FromSqlite(sqlite3* db, int rc);
  // What the player can do about a store that cannot be opened or written, from SQLite's error
  // code and the system's error number behind it; empty when neither tells.
  [[nodiscard]] static std::string Remedy(int code, int osError);
};

}  // namespace sr
