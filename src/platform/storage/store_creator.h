// Makes a fresh, empty settings store safely against other processes doing the same, and clears
// what an earlier start stopped while making one left behind.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/storage/store_problem.h"

namespace sr {

class StoreCreator {
 public:
  // Builds an empty store under a name of its own and moves it into place if the place is still
  // free, so a crash never leaves a half-made file that the next start would take for a damaged
  // one, and two first starts at once never touch each other's files. `created` is false when
  // another process made the store first (which is fine). The temporary store is locked while it
  // is made, so that another start knows it is not left over.
  [[nodiscard]] static StoreProblem Create(const std::filesystem::path& file, bool& created);
  // Removes the temporary stores (and their logs) that a start stopped while creating `file` left
  // in its folder: only names Create makes, and only once no running process makes them (the
  // maker holds a lock on the temporary store while it works, and its process is gone).
  static void RemoveLeftovers(const std::filesystem::path& file);
  // A number no other store draws, for the store's record.
  [[nodiscard]] static std::int64_t FreshStoreId();
};

}  // namespace sr
