// The profile folder in the browser: a folder kept in IndexedDB, read in once before the game
// starts and written back after each batch of stored writes and whenever the page is hidden.
#pragma once

namespace sr {

class BrowserStorage {
 public:
  static constexpr const char* kProfileFolder = "/profile";

  // Mounts the folder and reads it in; then calls the exported `spoolrun_web_storage_ready` with
  // 1, or with 0 when the browser keeps no storage for the page (the game then runs on what the
  // folder holds, and progress lasts only as long as the page).
  static void Load();
  // Writes the folder back. A request while a write runs is done once that write has finished.
  static void Save();
};

}  // namespace sr
