// Save benchmark of the browser build in headless Chromium: how long the game takes to store a won
// level (from the start of the frame of the win until every row it wrote is committed) and the
// time of that transaction, beside the floor: one IndexedDB transaction of one row with the same
// durability, on the same page and disk. Seven repetitions, interleaved; min / median / max and
// the load average.
//   node save_bench.js SITE
"use strict";
const os = require("os");
const { Chromium } = require("../../tests/web/chromium");
const { startServer } = require("../../tests/web/site_server");

const [site] = process.argv.slice(2);
const kWidth = 270, kHeight = 480, kRepetitions = 7;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A fresh profile at level 1, ready to play.
async function freshGame(browser, url) {
  await browser.eval(`new Promise((resolve) => {
    if (window.Module && Module.spoolrunStore && Module.spoolrunStore.db) Module.spoolrunStore.db.close();
    const request = indexedDB.deleteDatabase("spoolrun");
    request.onsuccess = request.onerror = request.onblocked = () => resolve(true);
  })`);
  await browser.goto(url);
  await browser.until("spoolrun.ready && Module.spoolrunStore.owner", 60000, "the game to start");
}

// Milliseconds from the start of the frame that wins until its rows are stored, and the time of
// its last transaction.
async function saveOfAWin(browser) {
  // Space starts the run (P first closes a pause panel).
  const press = async (code, key, keyCode) => {
    for (const type of ["keyDown", "keyUp"]) {
      await browser.send("Input.dispatchKeyEvent", { type, code, key, windowsVirtualKeyCode: keyCode });
      await sleep(40);
    }
  };
  for (const end = Date.now() + 10000; ;) {
    const s = await browser.eval("spoolrun.status()");
    if (s.state === "play") break;
    if (Date.now() > end) throw new Error("the run did not start: " + JSON.stringify(s));
    if (s.paused) await press("KeyP", "p", 80);
    else await press("Space", " ", 32);
    await sleep(150);
  }
  // Frame by frame, each in a task of its own as on the page; the frame that wins is timed with
  // the commits it starts.
  for (let i = 0; i < 60 * 60; ++i) {
    const win = await browser.eval(`(() => {
      const S = Module.spoolrunStore, saves = S.saves, start = performance.now();
      spoolrun.advance(1);
      if (spoolrun.status().state !== "win") return null;
      return new Promise((resolve) => {
        const wait = () => {
          if (Module.spoolrunSaving) { setTimeout(wait, 0); return; }
          resolve({ ms: performance.now() - start, longest: S.lastMs, transactions: S.saves - saves });
        };
        wait();
      });
    })()`);
    if (win) return win;
  }
  throw new Error("the level was not won");
}

// One row in one transaction of a database of its own, as strict as the game's commits.
function floorTransaction(browser, n) {
  return browser.eval(`new Promise((resolve, reject) => {
    const request = indexedDB.open("spoolrun-floor", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("rows");
    request.onsuccess = () => {
      const db = request.result;
      const start = performance.now();
      const tx = db.transaction("rows", "readwrite", { durability: "strict" });
      tx.objectStore("rows").put({ t: 1, n: ${n}, s: new Uint8Array(0) }, "Currency");
      tx.oncomplete = () => { db.close(); resolve(performance.now() - start); };
      tx.onabort = () => reject(tx.error);
    };
    request.onerror = () => reject(request.error);
  })`);
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return `${s[0].toFixed(1)} / ${s[s.length >> 1].toFixed(1)} / ${s[s.length - 1].toFixed(1)} ms`;
};

(async () => {
  const server = await startServer(site);
  const browser = await Chromium.launch({ width: kWidth, height: kHeight, pixelRatio: 2 });
  const wins = [], longest = [], floors = [];
  let transactions = 0;
  try {
    await browser.goto(server.url);
    for (let i = 0; i < kRepetitions; ++i) {
      await freshGame(browser, server.url);
      floors.push(await floorTransaction(browser, i));
      const win = await saveOfAWin(browser);
      wins.push(win.ms);
      longest.push(win.longest);
      transactions = win.transactions;
      floors.push(await floorTransaction(browser, i + 100));
    }
  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(`web saves, headless Chromium, ${kRepetitions} repetitions interleaved (min / median / max), load average ${os.loadavg().map((l) => l.toFixed(2)).join(" ")}:`);
  console.log(`  a won level stored (${transactions} transactions):      ${stats(wins)}`);
  console.log(`  its last transaction:                    ${stats(longest)}`);
  console.log(`  floor: one row in one transaction:       ${stats(floors)}`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
