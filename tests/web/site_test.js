// The site as players meet it over the network, counted in the bytes the server sends: the splash
// is painted before any of the game's files is needed, a first visit downloads every file once
// (the service worker's copy included), a return visit downloads nothing; after a rebuild that
// changed one file a running page offers it between levels (never mid-run) and a returning player
// runs it at the next start, each having downloaded only that file (and the small page and worker
// that name it), and the new build then starts offline.
// SPOOLRUN_WEB_SITE names the built site, SPOOLRUN_WEB_PROGRAM the linked program it was laid out
// from.
"use strict";
const assert = require("node:assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { test, before, after } = require("node:test");
const { Chromium } = require("./chromium");
const { startServer } = require("./site_server");
const { siteFiles, siteVersion } = require("./site_files");

const site = process.env.SPOOLRUN_WEB_SITE;
const program = process.env.SPOOLRUN_WEB_PROGRAM;
const root = path.join(__dirname, "..", "..");
let work, live, server, browser;

before(async () => {
  assert.ok(site && program, "SPOOLRUN_WEB_SITE and SPOOLRUN_WEB_PROGRAM must name the build");
  work = fs.mkdtempSync(path.join(os.tmpdir(), "spoolrun-site-"));
  fs.cpSync(site, path.join(work, "v1"), { recursive: true, preserveTimestamps: true });
  live = path.join(work, "live");
  fs.symlinkSync(path.join(work, "v1"), live);
  server = await startServer(live, { log: true });
  browser = await Chromium.launch({ width: 390, height: 844, pixelRatio: 3 });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitForGame() {
  await browser.until("spoolrun.ready || spoolrun.failed", 60000, "the game to start");
  assert.strictEqual(await browser.eval("spoolrun.failed"), null);
}

// The worker of `version` controls the page and holds its files.
function workerOf(version) {
  return browser.until(`navigator.serviceWorker.controller !== null &&
    navigator.serviceWorker.getRegistration().then((r) => !!r && !r.installing && !r.waiting)
      .then((settled) => settled && caches.has("spoolrun-${version}"))`, 30000, `the worker of ${version}`);
}

// What the server sent with a body since `from`: names and bytes.
function downloads(from) {
  const sent = server.sent.slice(from).filter((s) => s.status === 200);
  return { names: sent.map((s) => s.name), bytes: sent.reduce((sum, s) => sum + s.bytes, 0) };
}

test("a first visit paints its splash at once and downloads each file once", async () => {
  await browser.goto(server.url);
  // Nothing holds the first paint: the splash is in the page itself.
  await browser.until(`performance.getEntriesByName("first-contentful-paint").length > 0`, 10000,
                      "the first paint");
  const paint = await browser.eval(`(() => {
    const fcp = performance.getEntriesByName("first-contentful-paint")[0];
    const blocking = performance.getEntriesByType("resource").filter((r) => r.renderBlockingStatus === "blocking");
    return { fcp: fcp ? fcp.startTime : null, blocking: blocking.map((r) => r.name),
             splash: !!document.getElementById("splash") || spoolrun.ready };
  })()`);
  await waitForGame();
  const readyAt = await browser.eval("spoolrun.readyAt");
  console.log(`first contentful paint ${Math.round(paint.fcp)} ms, ready ${Math.round(readyAt)} ms`);
  assert.ok(paint.splash);
  assert.deepStrictEqual(paint.blocking, []);
  assert.ok(paint.fcp !== null && paint.fcp < readyAt, "the splash shows before the game");

  await workerOf(siteVersion(site));
  await sleep(300);
  const got = downloads(0);
  const sizes = siteFiles(site);
  const expected = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log(`first visit: ${got.bytes} bytes downloaded, the site's files ${expected} bytes`);
  const twice = got.names.filter((n, i) => got.names.indexOf(n) !== i);
  assert.deepStrictEqual(twice, [], "downloaded more than once");
  assert.ok(Math.abs(got.bytes - expected) <= 0.05 * expected,
            `${got.bytes} bytes for a site of ${expected}: ${JSON.stringify(got.names)}`);
});

test("a return visit downloads nothing", async () => {
  const from = server.sent.length;
  await browser.reload();
  await waitForGame();
  await sleep(300);
  const got = downloads(from);
  console.log(`return visit: ${got.bytes} bytes in ${server.sent.length - from} requests`);
  assert.deepStrictEqual(got.names, []);
});

// A rebuild whose code changed and nothing else: the linked program with one more custom section
// in its wasm, laid out as the build lays out a site.
function rebuildWithNewWasm(name = "v2") {
  const stage = path.join(work, `stage-${name}`);
  fs.mkdirSync(stage);
  for (const ext of ["js", "wasm", "data"])
    fs.copyFileSync(path.join(program, `spoolrun.${ext}`), path.join(stage, `spoolrun.${ext}`));
  const section = Buffer.from("spoolrun-rebuilt");
  const payload = Buffer.from(name);
  fs.appendFileSync(path.join(stage, "spoolrun.wasm"),
                    Buffer.concat([Buffer.from([0, section.length + 1 + payload.length, section.length]), section, payload]));
  const next = path.join(work, name);
  fs.cpSync(path.join(work, "v1"), next, { recursive: true, preserveTimestamps: true });
  execFileSync("cmake", [`-DSTAGE=${stage}`, `-DSITE=${next}`, `-DPAGE=${path.join(root, "src", "web", "page")}`,
                         "-P", path.join(root, "cmake", "web_site.cmake")]);
  return next;
}

test("after a rebuild a running page offers it between levels, never mid-run, downloading only what changed", async () => {
  const v2 = rebuildWithNewWasm();
  const changed = Object.keys(siteFiles(v2)).filter((n) => !(n in siteFiles(site)) || n === "index.html" || n === "sw.js");
  assert.strictEqual(changed.filter((n) => n.endsWith(".wasm")).length, 1);
  fs.rmSync(live);
  fs.symlinkSync(v2, live);

  // Mid-run: the page learns of the new build and keeps it to itself.
  const from = server.sent.length;
  const x = 195, y = 500;
  await browser.touch("touchStart", [{ x, y, id: 1 }]);
  for (let i = 1; i <= 6; ++i) {
    await sleep(50);
    await browser.touch("touchMove", [{ x: x + 10 * i, y, id: 1 }]);
  }
  await browser.touch("touchEnd", []);
  await browser.until("spoolrun.status().state === 'play'", 5000, "the run to start");
  assert.strictEqual(await browser.eval("spoolrun.lookForUpdate()"), siteVersion(v2));
  await sleep(1500);
  assert.strictEqual(await browser.eval("document.getElementById('update').hidden"), true, "offered mid-run");

  // The level over, the offer shows; a tap restarts into the new build.
  await browser.eval("spoolrun.advance(60 * 60)");
  await browser.until("!document.getElementById('update').hidden", 5000, "the offer between levels");
  const at = await browser.eval(`(() => { const r = document.getElementById("update").getBoundingClientRect();
                                          return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
  const loaded = browser.waitFor("Page.loadEventFired");
  await browser.touch("touchStart", [{ x: at[0], y: at[1], id: 2 }]);
  await browser.touch("touchEnd", []);
  await loaded;
  await waitForGame();
  assert.strictEqual(await browser.eval("spoolrun.version"), siteVersion(v2), "the new build runs");
  await workerOf(siteVersion(v2));
  await sleep(300);
  const got = downloads(from);
  console.log(`after the rebuild: ${got.bytes} bytes: ${got.names.join(" ")}`);
  // sw.js twice: the look for the new build, then the new worker.
  assert.deepStrictEqual([...got.names].sort(), [...changed.map((n) => "/" + n), "/sw.js"].sort());
});

test("a returning player gets a new build at the next start", async () => {
  const v3 = rebuildWithNewWasm("v3");
  const before = siteFiles(path.join(work, "v2"));
  const changed = Object.keys(siteFiles(v3)).filter((n) => !(n in before) || n === "index.html" || n === "sw.js");
  fs.rmSync(live);
  fs.symlinkSync(v3, live);
  const from = server.sent.length;
  await browser.reload();
  await waitForGame();
  assert.strictEqual(await browser.eval("spoolrun.version"), siteVersion(v3));
  await workerOf(siteVersion(v3));
  await sleep(300);
  assert.deepStrictEqual([...downloads(from).names].sort(), changed.map((n) => "/" + n).sort());
});

test("after the update the new build starts with the server gone", async () => {
  await server.stop();
  await browser.reload();
  await waitForGame();
  assert.strictEqual(await browser.eval("spoolrun.version"), siteVersion(path.join(work, "v3")));
});
