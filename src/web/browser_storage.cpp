#include "web/browser_storage.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace sr {

namespace {

// clang-format off
// The page's storage state lives in Module.spoolrunStore: the database, whether this tab owns the
// profile, every row as stored (to write all again when the browser drops the database), the rows
// staged for the next commit, and the commit under way. Keys and texts travel as strings of one
// character per byte, so any bytes a key or text holds come back as they were.
EM_JS(void, StartLoading, (const char* folder), {
  const S = Module.spoolrunStore = {
    db: null, owner: false, rows: new Map(), pending: new Map(), clear: false,
    inFlight: false, since: 0, failed: null, retry: null, saves: 0, lastMs: 0, note: null,
    loaded: new Map(), never: false,
  };
  const note = (text) => {
    let el = document.getElementById("spoolrun-storage");
    if (!text) { if (el) el.remove(); S.note = null; return; }
    if (!el) {
      el = document.createElement("div");
      el.id = "spoolrun-storage";
      // Below the HUD's top row, clear of the notch, where the track shows only sky.
      el.style.cssText = "position:fixed;left:50%;transform:translateX(-50%);width:max-content;" +
        "max-width:88%;top:calc(env(safe-area-inset-top,0px) + 76px);padding:.5em .9em;" +
        "border-radius:12px;z-index:10;font:bold 14px sans-serif;color:#fff;background:#000b;" +
        "text-align:center;pointer-events:none";
      document.body.appendChild(el);
    }
    el.textContent = text;
    S.note = text;
  };
  S.show = note;
  const saving = () => !!S.owner && (S.inFlight || S.clear || S.pending.size > 0);
  S.update = () => { Module.spoolrunSaving = saving(); };
  // Opens the database; `fresh` when the browser had none (first visit, or storage cleared).
  S.open = () => new Promise((resolve, reject) => {
    let fresh = false;
    const request = indexedDB.open("spoolrun", 1);
    request.onupgradeneeded = () => { fresh = true; request.result.createObjectStore("settings"); };
    request.onsuccess = () => {
      const db = request.result;
      // The browser closes it when the player clears the site's storage: reopened at the next commit.
      db.onclose = () => { if (S.db === db) S.db = null; };
      db.onversionchange = () => db.close();
      resolve({ db: db, fresh: fresh });
    };
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error("the browser's database is held open elsewhere"));
  });
  S.commit = () => {
    if (!S.owner || S.inFlight || (!S.clear && S.pending.size === 0)) { S.update(); return; }
    if (!S.since) S.since = performance.now();
    if (!S.db) {
      S.inFlight = true;
      S.open().then((opened) => {
        S.db = opened.db;
        S.inFlight = false;
        // A database made anew lost every row, not only the changed ones.
        if (opened.fresh) { S.clear = true; S.pending = new Map(S.rows); }
        S.commit();
      }, (e) => S.failedWith(new Map(), false, e));
      S.update();
      return;
    }
    const batch = S.pending, clear = S.clear;
    S.pending = new Map();
    S.clear = false;
    S.inFlight = true;
    const started = performance.now();
    let tx;
    try {
      tx = S.db.transaction("settings", "readwrite", { durability: "strict" });
      const store = tx.objectStore("settings");
      if (clear) store.clear();
      batch.forEach((row, key) => { if (row) store.put(row, key); else store.delete(key); });
    } catch (e) {
      S.db = null;
      S.failedWith(batch, clear, e);
      return;
    }
    tx.oncomplete = () => {
      S.inFlight = false;
      S.saves++;
      S.lastMs = performance.now() - started;
      // The hold lasts from the first unsaved change until all is stored, a second at most.
      if (!S.clear && S.pending.size === 0) S.since = 0;
      if (S.failed !== null) { S.failed = null; note(null); }
      S.commit();
    };
    tx.onerror = (e) => e.preventDefault();
    tx.onabort = () => S.failedWith(batch, clear, tx.error || new Error("the save was cut off"));
    S.update();
  };
  // Gives a failed commit's rows back (a newer write of a key wins) and tries again soon.
  S.failedWith = (batch, clear, error) => {
    S.inFlight = false;
    S.since = 0;
    batch.forEach((row, key) => { if (!S.pending.has(key)) S.pending.set(key, row); });
    S.clear = S.clear || clear;
    S.failed = String(error && error.message || error);
    console.error("spoolrun: could not save progress in browser storage (" + S.failed + "); trying again");
    note("Progress could not be saved (" + S.failed + "). Trying again…");
    if (S.retry === null) S.retry = setTimeout(() => { S.retry = null; S.commit(); }, 2000);
    S.update();
  };

  const sameRow = (a, b) => {
    if (!a || !b || a.t !== b.t || a.n !== b.n || (a.s || []).length !== (b.s || []).length) return false;
    for (let i = 0; i < (a.s || []).length; ++i) if (a.s[i] !== b.s[i]) return false;
    return true;
  };
  // A tab that did not own the profile gets it once the owning tab is gone. If nothing was stored
  // since it read the rows, its own state is the profile's next one: every row is written and it
  // saves from now on. Else it says to reload, and lets the lock go to a tab that does.
  S.promote = () => S.open().then((opened) => new Promise((resolve) => {
    S.db = opened.db;
    const tx = S.db.transaction("settings", "readonly");
    const keys = tx.objectStore("settings").getAllKeys(), values = tx.objectStore("settings").getAll();
    tx.oncomplete = () => {
      let same = keys.result.length === S.loaded.size;
      for (let i = 0; same && i < keys.result.length; ++i) same = sameRow(S.loaded.get(keys.result[i]), values.result[i]);
      if (!same || S.never) {
        if (!S.never) note("Spoolrun was saved in another tab meanwhile: reload to play on from there and save here.");
        resolve(false);
        return;
      }
      S.owner = true;
      S.clear = true;
      S.pending = new Map(S.rows);
      note(null);
      S.commit();
      resolve(true);
    };
    tx.onabort = () => resolve(false);
  }), () => false);

  const path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  const folderRead = new Promise((resolve) => FS.syncfs(true, (err) => {
    if (err) console.error("spoolrun: the profile folder could not be read from browser storage (" + err + ")");
    resolve();
  }));
  // The lock is held for as long as the page lives; without the lock API (a page served over
  // plain HTTP to another machine) each tab counts as the owner.
  const owned = new Promise((resolve) => {
    if (!navigator.locks) { resolve(true); return; }
    navigator.locks.request("spoolrun-profile", { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => resolve(true));
  });
  const rows = S.open().then((opened) => new Promise((resolve, reject) => {
    const db = opened.db, fresh = opened.fresh;
    S.db = db;
    const tx = db.transaction("settings", "readonly");
    const store = tx.objectStore("settings");
    const keys = store.getAllKeys(), values = store.getAll();
    tx.oncomplete = () => resolve({ fresh: fresh, keys: keys.result, values: values.result });
    tx.onabort = () => reject(tx.error);
  }));
  Promise.all([folderRead, owned, rows.catch((e) => e)]).then((results) => {
    const owner = results[1], read = results[2];
    const ready = Module["_spoolrun_web_storage_ready"];
    if (read instanceof Error || read === undefined || !read.keys) {
      console.error("spoolrun: browser storage unavailable (" + read + "); progress will not be kept");
      note("This browser keeps no storage for the game: progress lasts until the page is closed.");
      ready(2, 0);
      return;
    }
    const bytes = (s) => { const b = new Uint8Array(s.length); for (let i = 0; i < s.length; ++i) b[i] = s.charCodeAt(i); return b; };
    for (let i = 0; i < read.keys.length; ++i) {
      const key = read.keys[i], row = read.values[i];
      if (typeof key !== "string" || !row || typeof row !== "object") continue;
      S.rows.set(key, row);
      const k = bytes(key), t = row.s instanceof Uint8Array ? row.s : new Uint8Array(0);
      const at = Module["_spoolrun_web_storage_buffer"](k.length + t.length);
      HEAPU8.set(k, at);
      HEAPU8.set(t, at + k.length);
      Module["_spoolrun_web_storage_row"](row.t | 0, Number(row.n) || 0, k.length, t.length);
    }
    S.loaded = new Map(S.rows);
    S.owner = owner;
    if (!owner) {
      note("Spoolrun is open in another tab: progress made here is not saved.");
      navigator.locks.request("spoolrun-profile", () =>
        S.promote().then((promoted) => promoted ? new Promise(() => {}) : undefined));
    }
    ready(owner ? 0 : 1, read.fresh ? 1 : 0);
  });
});

// Every write reaches the rows as the page holds them; only the owner stages it for a commit.
EM_JS(void, StageRow, (const char* key, int keyBytes, int type, double number, const char* text,
                       int textBytes), {
  const S = Module.spoolrunStore;
  if (!S) return;
  let k = "";
  for (let i = 0; i < keyBytes; ++i) k += String.fromCharCode(HEAPU8[key + i]);
  const row = type < 0 ? null : { t: type, n: number, s: HEAPU8.slice(text, text + textBytes) };
  if (row) S.rows.set(k, row); else S.rows.delete(k);
  if (S.owner) S.pending.set(k, row);
});

EM_JS(void, StageClear, (), {
  const S = Module.spoolrunStore;
  if (!S) return;
  S.rows.clear();
  if (!S.owner) return;
  S.pending.clear();
  S.clear = true;
});

EM_JS(void, StopSaving, (), {
  const S = Module.spoolrunStore;
  if (!S) return;
  S.owner = false;
  S.never = true;
  S.pending.clear();
  S.clear = false;
  S.update();
});

EM_JS(void, CommitRows, (), {
  if (Module.spoolrunStore) Module.spoolrunStore.commit();
});

EM_JS(int, IsHolding, (), {
  const S = Module.spoolrunStore;
  return S && S.owner && S.failed === null && S.since > 0 && performance.now() - S.since < 1000 &&
         (S.inFlight || S.clear || S.pending.size > 0) ? 1 : 0;
});

EM_JS(void, SyncFolder, (), {
  const S = Module.spoolrunStore;
  if (!S || !S.owner) return;
  FS.syncfs(false, (err) => {
    if (err) console.error("spoolrun: the profile folder could not be written to browser storage (" + err + ")");
  });
});

EM_JS(void, ShowNote, (const char* text), {
  if (Module.spoolrunStore) Module.spoolrunStore.show(UTF8ToString(text));
});
// clang-format on

enum RowType : int { kRemoved = -1, kInt = 0, kFloat = 1, kText = 2 };

}  // namespace

void BrowserStorage::Load() {
  StartLoading(kProfileFolder);
}

void BrowserStorage::Put(std::string_view key, const SettingsStore::Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    StageRow(key.data(), static_cast<int>(key.size()), kInt, *i, nullptr, 0);
  } else if (const auto* f = std::get_if<float>(&value)) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, f, sizeof bits);
    StageRow(key.data(), static_cast<int>(key.size()), kFloat, bits, nullptr, 0);
  } else {
    const std::string& s = std::get<std::string>(value);
    StageRow(key.data(), static_cast<int>(key.size()), kText, 0, s.data(),
             static_cast<int>(s.size()));
  }
}

void BrowserStorage::Remove(std::string_view key) {
  StageRow(key.data(), static_cast<int>(key.size()), kRemoved, 0, nullptr, 0);
}

void BrowserStorage::Clear() {
  StageClear();
}

void BrowserStorage::Commit() {
  CommitRows();
}

bool BrowserStorage::Holding() {
  return IsHolding() != 0;
}

void BrowserStorage::KeepNothing() {
  StopSaving();
}

void BrowserStorage::SaveFolder() {
  SyncFolder();
}

void BrowserStorage::Note(std::string_view text) {
  const std::string copy(text);
  ShowNote(copy.c_str());
}

}  // namespace sr
