// The browser build's saves in headless Chromium: each commit is a small transaction of the rows
// that changed, a won level is stored before its panel shows (so a tab closed right after keeps
// it), one tab owns the profile while a second says so and saves nothing, a save that fails is
// said on the page and tried again, and storage cleared while playing is made anew with every
// row; the settings file of an earlier version is carried over once. SPOOLRUN_WEB_SITE names the
// built site folder, SPOOLRUN_COMMAND the native spoolrun (which writes that earlier file).
"use strict";
const assert = require("node:assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { test, before, after, afterEach } = require("node:test");
const { Chromium } = require("./chromium");
const { startServer } = require("./site_server");

const site = process.env.SPOOLRUN_WEB_SITE;
const kWidth = 412, kHeight = 732;
let server, browser, origin;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const openTabs = new Set();

// A tab of the browser, driven through its own protocol session.
class Tab {
  // A tab that should own the profile waits until it does: the lock of a tab closed just before
  // goes a moment after it.
  static async open(url, owner = true) {
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" }, null);
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true }, null);
    const tab = new Tab(targetId, sessionId);
    openTabs.add(tab);
    tab.console = [];
    browser.listeners.push((m) => {
      if (m.sessionId === sessionId && m.method === "Runtime.consoleAPICalled")
        tab.console.push(m.params.args.map((a) => a.value ?? a.description).join(" "));
    });
    await tab.send("Page.enable");
    await tab.send("Runtime.enable");
    await tab.send("Emulation.setDeviceMetricsOverride",
                   { width: kWidth, height: kHeight, deviceScaleFactor: 2, mobile: true });
    await tab.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await tab.navigate(url);
    if (owner) await tab.until("Module.spoolrunStore.owner", 10000, "the tab to own the profile");
    return tab;
  }

  constructor(targetId, sessionId) {
    this.targetId = targetId;
    this.session = sessionId;
  }

  send(method, params = {}) {
    return browser.send(method, params, this.session);
  }

  loaded() {
    return new Promise((resolve) => {
      const listener = (m) => {
        if (m.sessionId !== this.session || m.method !== "Page.loadEventFired") return;
        browser.listeners = browser.listeners.filter((l) => l !== listener);
        resolve();
      };
      browser.listeners.push(listener);
    });
  }

  async navigate(url) {
    const loaded = this.loaded();
    await this.send("Page.navigate", { url });
    await loaded;
    await this.until("spoolrun.ready || spoolrun.failed", 60000, "the game to start");
    assert.strictEqual(await this.eval("spoolrun.failed"), null);
  }

  async reload() {
    const loaded = this.loaded();
    await this.send("Page.reload", {});
    await loaded;
    await this.until("spoolrun.ready || spoolrun.failed", 60000, "the game to start");
    await this.until("Module.spoolrunStore.owner", 10000, "the tab to own the profile");
  }

  // The browser's own, on this tab's session.
  eval(expression) {
    return Chromium.prototype.eval.call(this, expression);
  }
  until(expression, ms = 30000, what = expression) {
    return Chromium.prototype.until.call(this, expression, ms, what);
  }

  status() {
    return this.eval("spoolrun.status()");
  }

  // What the page says about its storage, and how it stands.
  storage() {
    return this.eval(`(() => {
      const S = Module.spoolrunStore, note = document.getElementById("spoolrun-storage");
      return { owner: S.owner, saving: !!Module.spoolrunSaving, saves: S.saves, lastMs: S.lastMs,
               failed: S.failed, note: note ? note.textContent : null };
    })()`);
  }

  // The rows of the browser's settings database, by key.
  rows() {
    return this.eval(`new Promise((resolve, reject) => {
      const request = indexedDB.open("spoolrun");
      request.onsuccess = () => {
        const tx = request.result.transaction("settings", "readonly");
        const keys = tx.objectStore("settings").getAllKeys();
        tx.oncomplete = () => { request.result.close(); resolve(keys.result); };
        tx.onabort = () => reject(tx.error);
      };
      request.onerror = () => reject(request.error);
    })`);
  }

  // One key press, as a desktop browser sends it.
  async press(code, key, keyCode) {
    for (const type of ["keyDown", "keyUp"]) {
      await this.send("Input.dispatchKeyEvent", { type, code, key, windowsVirtualKeyCode: keyCode });
      await sleep(40);
    }
  }

  // Space starts the level (P first closes the pause panel that a tab once hidden shows); the run
  // is then played to its win at once.
  async winLevel() {
    const level = (await this.status()).level;
    await this.send("Page.bringToFront");
    for (const end = Date.now() + 10000; ;) {
      const now = await this.status();
      if (now.state === "play") break;
      if (Date.now() > end) throw new Error("the run did not start: " + JSON.stringify(now));
      if (now.paused) await this.press("KeyP", "p", 80);
      else await this.press("Space", " ", 32);
      await sleep(150);
    }
    await this.eval("spoolrun.advance(60 * 60)");
    const s = await this.status();
    assert.deepStrictEqual([s.level, s.state], [level, "win"]);
    return s;
  }

  async close() {
    openTabs.delete(this);
    await browser.send("Target.closeTarget", { targetId: this.targetId }, null);
  }
}

before(async () => {
  assert.ok(site, "SPOOLRUN_WEB_SITE must name the built site folder");
  server = await startServer(site);
  origin = new URL(server.url).origin;
  browser = await Chromium.launch({ width: kWidth, height: kHeight, pixelRatio: 2 });
});

// A test that failed leaves no tab to hold the profile for the next, and each test starts on a
// fresh profile: a run played straight down the track wins the first levels only.
afterEach(async () => {
  for (const tab of [...openTabs]) await tab.close().catch(() => {});
  const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" }, null);
  const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true }, null);
  await browser.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" }, sessionId);
  await browser.send("Target.closeTarget", { targetId }, null);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

test("a won level is stored before its panel shows, so a tab closed right then keeps it", async () => {
  const tab = await Tab.open(server.url);
  assert.strictEqual((await tab.status()).level, 1);
  const won = await tab.winLevel();
  // The first frame drawn after the win shows the level-complete panel: close at once.
  await tab.until(`spoolrun.status().drawn >= ${won.frames}`, 10000, "the panel to be drawn");
  const saved = await tab.storage();
  await tab.close();
  assert.ok(saved.owner && saved.saves > 0 && saved.failed === null, JSON.stringify(saved));

  const next = await Tab.open(server.url);
  assert.deepStrictEqual([(await next.status()).level, (await next.status()).state], [2, "pause"]);
  // One row per stored key, none of them a copy of a file.
  const keys = await next.rows();
  assert.ok(keys.includes("level") && keys.length < 40, JSON.stringify(keys));
  await next.close();
});

test("a second tab says it plays without saving and leaves the first tab's progress alone", async () => {
  const first = await Tab.open(server.url);
  const level = (await first.status()).level;
  const second = await Tab.open(server.url, false);
  const s = await second.storage();
  assert.strictEqual(s.owner, false);
  assert.match(s.note || "", /open in another tab: progress made here is not saved/);
  // The second tab wins two levels, the first one: the stored level is the first tab's.
  await second.winLevel();
  await second.eval("spoolrun.advance(120)");
  assert.strictEqual(await second.eval("!!Module.spoolrunSaving"), false);
  await first.winLevel();
  await first.until("!spoolrun.saving()", 10000, "the first tab's save");
  await first.close();
  await second.until(`(document.getElementById("spoolrun-storage") || {}).textContent ===
                      "Spoolrun was saved in another tab meanwhile: reload to play on from there and save here."`,
                     10000, "the second tab to say it must reload");
  await second.reload();
  assert.deepStrictEqual([(await second.status()).level, (await second.storage()).owner], [level + 1, true]);
  assert.strictEqual((await second.storage()).note, null);
  await second.close();
});

// The browser refuses every write for a while, as it does when its storage is full.
test("a save that fails is said on the page and tried again until it is stored", async () => {
  const tab = await Tab.open(server.url);
  const level = (await tab.status()).level;
  await tab.eval(`(() => {
    const real = IDBDatabase.prototype.transaction;
    window.spoolrunTestRestore = () => { IDBDatabase.prototype.transaction = real; };
    IDBDatabase.prototype.transaction = function (names, mode, options) {
      if (mode === "readwrite") throw new DOMException("the disk is full", "QuotaExceededError");
      return real.call(this, names, mode, options);
    };
  })()`);
  await tab.winLevel();
  const failing = await tab.until(`(() => { const n = document.getElementById("spoolrun-storage");
                                           return n && n.textContent; })()`, 10000, "the failure note");
  assert.match(failing, /Progress could not be saved \(the disk is full\)\. Trying again/);
  assert.strictEqual(await tab.eval("!!Module.spoolrunSaving"), true);
  await tab.eval("spoolrunTestRestore()");
  await tab.until("Module.spoolrunStore.failed === null && !spoolrun.saving()", 10000, "the retry to store it");
  assert.strictEqual((await tab.storage()).note, null);
  await tab.reload();
  assert.strictEqual((await tab.status()).level, level + 1);
  await tab.close();
});

test("storage cleared while playing is made anew with every row", async () => {
  const tab = await Tab.open(server.url);
  const level = (await tab.status()).level;
  const before = (await tab.rows()).sort();
  await tab.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
  await tab.winLevel();
  await tab.until("Module.spoolrunStore.saves > 0 && !spoolrun.saving()", 10000, "the save after the clear");
  const after = (await tab.rows()).sort();
  for (const key of before) assert.ok(after.includes(key), `${key} was lost: ${JSON.stringify(after)}`);
  await tab.reload();
  assert.strictEqual((await tab.status()).level, level + 1);
  await tab.close();
});

// The game once kept its settings as a SQLite file in the profile folder: a browser whose database
// is new takes that file's values once, and the file is then renamed, never read again.
test("the settings file of an earlier version is carried over once", async () => {
  const command = process.env.SPOOLRUN_COMMAND;
  assert.ok(command, "SPOOLRUN_COMMAND must name the native spoolrun");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "spoolrun-earlier-"));
  try {
    execFileSync(command, ["sim", "--profile", profile, "--level", "6", "--frames", "2"], { stdio: "ignore" });
  } catch {}  // two frames win nothing
  const bytes = [...fs.readFileSync(path.join(profile, "settings.db"))];
  fs.rmSync(profile, { recursive: true, force: true });

  const tab = await Tab.open(server.url);
  await tab.eval(`new Promise((resolve, reject) => {
    FS.writeFile("/profile/settings.db", new Uint8Array(${JSON.stringify(bytes)}));
    FS.syncfs(false, (e) => {
      if (e) return reject(e);
      Module.spoolrunStore.db.close();
      const request = indexedDB.deleteDatabase("spoolrun");
      request.onsuccess = () => resolve(true);
      request.onerror = () => reject(request.error);
    });
  })`);
  await tab.reload();
  assert.strictEqual((await tab.status()).level, 7);
  assert.deepStrictEqual(await tab.eval(`["settings.db", "settings.db.imported"].map((n) => {
    try { FS.stat("/profile/" + n); return true; } catch (e) { return false; } })`), [false, true]);
  await tab.until("!spoolrun.saving()", 10000, "the carried values to be stored");
  await tab.reload();
  assert.strictEqual((await tab.status()).level, 7);
  assert.ok((await tab.rows()).includes("level"));
  await tab.close();
});
