// The page's server (src/web/serve.js) on a small site of its own: what it caches for how long,
// ETags answered with 304, gzipped copies sent only while they are not older than their file, and
// nothing outside the site.
"use strict";
const assert = require("node:assert");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { test, before, after } = require("node:test");
const { startServer } = require("./site_server");

let dir, server;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "spoolrun-serve-"));
  fs.writeFileSync(path.join(dir, "index.html"), "<!doctype html><title>t</title>");
  fs.writeFileSync(path.join(dir, "spoolrun.0123456789abcdef.js"), "console.log('new');");
  fs.writeFileSync(path.join(dir, "spoolrun.0123456789abcdef.js.gz"), zlib.gzipSync("console.log('new');"));
  server = await startServer(dir);
});

after(async () => {
  if (server) await server.stop();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

function get(name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(new URL(name, server.url), { headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

test("hashed files are kept for good, the rest revalidated by ETag", async () => {
  const hashed = await get("spoolrun.0123456789abcdef.js");
  assert.match(hashed.headers["cache-control"], /max-age=31536000, immutable/);
  const page = await get("/");
  assert.strictEqual(page.headers["cache-control"], "no-cache");
  assert.ok(page.headers.etag);
  const again = await get("/", { "If-None-Match": page.headers.etag });
  assert.strictEqual(again.status, 304);
  assert.strictEqual(again.body.length, 0);
});

test("a gzipped copy older than its file is never sent", async () => {
  const name = "spoolrun.0123456789abcdef.js";
  const fresh = await get(name, { "Accept-Encoding": "gzip" });
  assert.strictEqual(fresh.headers["content-encoding"], "gzip");
  assert.strictEqual(zlib.gunzipSync(fresh.body).toString(), "console.log('new');");
  // The file is written again after its copy: the copy is stale.
  const later = new Date(Date.now() + 5000);
  fs.utimesSync(path.join(dir, name), later, later);
  const stale = await get(name, { "Accept-Encoding": "gzip" });
  assert.strictEqual(stale.headers["content-encoding"], undefined);
  assert.strictEqual(stale.body.toString(), "console.log('new');");
});

test("nothing outside the site and no unknown types", async () => {
  for (const name of ["/../serve_test.js", "/%2e%2e/etc/passwd", "/index.html.gz", "/nothing.html"])
    assert.strictEqual((await get(name)).status, 404, name);
});
