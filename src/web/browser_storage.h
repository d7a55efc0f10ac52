// The player's profile in the browser. Settings are rows of the browser's database (IndexedDB),
// one per key: a commit writes the rows that changed since the last one, in one small
// transaction, and one that fails is said on the page and tried again. The profile folder (the
// services' logs, and the settings file of earlier versions) is kept in browser storage too,
// read once at the start and written back when the page is hidden. One tab owns the profile (a
// lock of the browser's): another tab says so on the page and plays without saving, and takes
// the profile over once the owner is gone if nothing was stored meanwhile.
#pragma once

#include <string_view>

#include "platform/storage/settings_store.h"

namespace sr {

class BrowserStorage {
 public:
  static constexpr const char* kProfileFolder = "/profile";

  // How the page keeps progress.
  enum class Keeping : int {
    Saving,       // this tab owns the profile and writes every commit
    OtherTab,     // another tab owns it: this one plays from the stored rows without saving (until
                  // it takes the profile over)
    NoStorage,    // the browser keeps no storage for the page: progress lasts as long as the page
  };

  // Mounts and reads the profile folder, takes the profile's lock if no other tab holds it and
  // reads the settings rows; then hands each row to the exported `spoolrun_web_storage_row` and
  // calls `spoolrun_web_storage_ready` with the Keeping and whether the database was new.
  static void Load();

  // Stage a row, its removal, or the removal of every row for the next commit (kept in the page's
  // copy of the rows only, by a tab that does not save).
  static void Put(std::string_view key, const SettingsStore::Value& value);
  static void Remove(std::string_view key);
  static void Clear();
  // Writes what was staged in one transaction, after the one under way if any. A failed one is
  // said on the page and tried again (and reopens the database when the browser dropped it).
  static void Commit();
  // True while a commit is under way, for at most a second: the host runs and shows nothing new
  // meanwhile, so that what the player sees next (a won level's panel) is already stored.
  [[nodiscard]] static bool Holding();

  // This page saves nothing from now on, whatever it owns (the settings of an earlier version
  // are damaged and left as they were).
  static void KeepNothing();
  // Writes the profile folder back (the logs; saving only).
  static void SaveFolder();
  // Shows `text` on the page until the next note or a save that succeeds; empty hides it.
  static void Note(std::string_view text);
};

}  // namespace sr
