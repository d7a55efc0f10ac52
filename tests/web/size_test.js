// What a phone downloads on the first visit, as the server sends it (gzipped where it can), stays
// under 2 MB. SPOOLRUN_WEB_SITE names the built site folder.
"use strict";
const assert = require("node:assert");
const { test } = require("node:test");
const { siteFiles } = require("./site_files");

const kLimit = 2 * 1000 * 1000;

test("the first visit downloads less than 2 MB", () => {
  const site = process.env.SPOOLRUN_WEB_SITE;
  assert.ok(site, "SPOOLRUN_WEB_SITE must name the built site folder");
  const sizes = siteFiles(site);
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log(`download: ${total} bytes ${JSON.stringify(sizes)}`);
  const named = (ext) => Object.keys(sizes).find((n) => n.endsWith(ext));
  assert.ok(sizes[named(".wasm")] > 0 && sizes[named(".data")] > 0);
  assert.ok(total < kLimit, `the first visit downloads ${total} bytes`);
});
