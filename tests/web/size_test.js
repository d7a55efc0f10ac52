// What a phone downloads on the first visit, as the server sends it (gzipped where it can), stays
// under 2 MB. SPOOLRUN_WEB_SITE names the built site folder.
"use strict";
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { test } = require("node:test");

const kLimit = 2 * 1000 * 1000;

test("the first visit downloads less than 2 MB", () => {
  const site = process.env.SPOOLRUN_WEB_SITE;
  assert.ok(site, "SPOOLRUN_WEB_SITE must name the built site folder");
  const sw = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  const files = JSON.parse(/const FILES = (\[[^\]]*\])/.exec(sw)[1]).map((f) => (f === "./" ? "index.html" : f));
  files.push("sw.js");
  let total = 0;
  const sizes = {};
  for (const f of new Set(files)) {
    const file = path.join(site, f);
    const sent = fs.existsSync(file + ".gz") ? file + ".gz" : file;
    sizes[f] = fs.statSync(sent).size;
    total += sizes[f];
  }
  console.log(`download: ${total} bytes ${JSON.stringify(sizes)}`);
  assert.ok(sizes["spoolrun.wasm"] > 0 && sizes["spoolrun.data"] > 0);
  assert.ok(total < kLimit, `the first visit downloads ${total} bytes`);
});
