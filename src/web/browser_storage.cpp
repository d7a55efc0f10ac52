/*
 * Ties the profile folder to Emscripten's IDBFS, whose files stay in memory until syncfs copies
 * them. Load copies from the browser's storage and Save copies back to it, with overlapping saves
 * folded into one follow-up.
 */
#include "web/browser_storage.h"

#include <emscripten.h>

namespace sr {

namespace {

// clang-format off
EM_JS(void, MountAndLoad, (const char* folder), {
  const path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(err) {
    if (err) console.error("spoolrun: browser storage unavailable (" + err + "); progress will not be kept");
    Module["_spoolrun_web_storage_ready"](err ? 0 : 1);
  });
});

EM_JS(void, WriteBack, (), {
  if (Module.spoolrunSaving) {
    Module.spoolrunSaveAgain = true;
    return;
  }
  Module.spoolrunSaving = true;
  FS.syncfs(false, function done(err) {
    if (err) console.error("spoolrun: could not save progress in browser storage (" + err + ")");
    if (Module.spoolrunSaveAgain) {
      // Cleared before the follow-up starts, so a save requested during it gets another round.
      Module.spoolrunSaveAgain = false;
      FS.syncfs(false, done);
      return;
    }
    Module.spoolrunSaving = false;
  });
});
// clang-format on

}  // namespace

void BrowserStorage::Load() {
  MountAndLoad(kProfileFolder);
}

void BrowserStorage::Save() {
  WriteBack();
}

}  // namespace sr
