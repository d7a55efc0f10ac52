// Lighthouse 11 (tests/web/lighthouse, installed by ./dev with npm ci) on the served site in
// headless Chromium, as a phone: every PWA audit passes, Accessibility scores at least 95 and Best
// practices 100. SPOOLRUN_WEB_SITE names the built site folder.
"use strict";
const assert = require("node:assert");
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const { test, before, after } = require("node:test");
const { Chromium } = require("./chromium");
const { startServer } = require("./site_server");

const site = process.env.SPOOLRUN_WEB_SITE;
const entry = path.join(__dirname, "lighthouse", "node_modules", "lighthouse", "core", "index.js");
let server, chromium, profile, port;

before(async () => {
  assert.ok(site, "SPOOLRUN_WEB_SITE must name the built site folder");
  assert.ok(fs.existsSync(entry), "Lighthouse is not installed (./dev test installs it)");
  server = await startServer(site);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "spoolrun-lighthouse-"));
  chromium = spawn(Chromium.command(), [...Chromium.flags(profile), "--remote-debugging-port=0", "about:blank"],
                   { stdio: ["ignore", "ignore", "pipe"] });
  port = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("Chromium did not start:\n" + text)), 20000);
    chromium.stderr.on("data", (d) => {
      text += d;
      const m = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
  });
});

after(async () => {
  if (chromium && chromium.exitCode === null) {
    const exited = new Promise((resolve) => chromium.on("exit", resolve));
    chromium.kill("SIGTERM");
    await exited;
  }
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
  if (server) await server.stop();
});

test("Lighthouse: PWA all pass, accessibility at least 95, best practices 100", async () => {
  const { default: lighthouse } = await import(pathToFileURL(entry).href);
  const result = await lighthouse(server.url, {
    port, output: "json", logLevel: "error", formFactor: "mobile", throttlingMethod: "provided",
    // The game draws every frame on the CPU here, so the page never goes quiet: waiting for that
    // would only run the clock out.
    maxWaitForLoad: 15000,
    onlyCategories: ["pwa", "accessibility", "best-practices"],
  });
  const { categories, audits } = result.lhr;
  const failing = (category) => category.auditRefs
    .map((ref) => audits[ref.id])
    .filter((a) => a.scoreDisplayMode !== "manual" && a.scoreDisplayMode !== "notApplicable" &&
                   a.scoreDisplayMode !== "informative" && a.score !== null && a.score < 1)
    .map((a) => `${a.id} (${a.title})`);
  const score = (id) => Math.round(categories[id].score * 100);
  console.log(`Lighthouse ${result.lhr.lighthouseVersion}: accessibility ${score("accessibility")}, ` +
              `best practices ${score("best-practices")}, PWA ${score("pwa")}`);
  for (const id of ["pwa", "accessibility", "best-practices"])
    if (failing(categories[id]).length) console.log(`  ${id} fails: ${failing(categories[id]).join("; ")}`);
  assert.deepStrictEqual(failing(categories.pwa), []);
  assert.ok(score("accessibility") >= 95);
  assert.strictEqual(score("best-practices"), 100);
});
