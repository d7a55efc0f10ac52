// Serves the built page: `node serve.js SITE [--lan] [--port N] [--log]`. Listens on localhost
// unless --lan is given; prints the address to open. Files with an up-to-date gzipped copy beside
// them go out compressed to browsers that take it. Files named after their content (name.HASH.ext)
// are kept by browsers for a year; the rest are checked each time against their ETag. --log prints
// a line per response with its status and the bytes of its body (the page's checks count them).
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
};
// What the site layout names after a hash of the content: never changes under its name.
const kHashed = /\.[0-9a-f]{16}\.[a-z]+$/;

function parse(argv) {
  const options = { site: null, lan: false, port: null, log: false };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === "--lan") options.lan = true;
    else if (a === "--log") options.log = true;
    else if (a === "--port" && /^\d+$/.test(argv[i + 1] || "")) options.port = Number(argv[++i]);
    else if (!a.startsWith("-") && !options.site) options.site = a;
    else throw new Error("usage: serve.js SITE [--lan] [--port N] [--log]");
  }
  if (!options.site) throw new Error("usage: serve.js SITE [--lan] [--port N] [--log]");
  return options;
}

// The gzipped copy when the browser takes gzip and the copy is not older than the file: a copy
// left from an earlier build is never sent in its place.
function pick(file, acceptEncoding, done) {
  fs.stat(file, (err, plain) => {
    if (err || !plain.isFile()) return done(null);
    if (!/\bgzip\b/.test(acceptEncoding || "")) return done({ path: file, stat: plain, gzip: false });
    fs.stat(file + ".gz", (gzErr, packed) => {
      const fresh = !gzErr && packed.isFile() && packed.mtimeMs >= plain.mtimeMs;
      done(fresh ? { path: file + ".gz", stat: packed, gzip: true } : { path: file, stat: plain, gzip: false });
    });
  });
}

function handler(site, log) {
  return (req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(site, path.normalize(name));
    const type = types[path.extname(file)];
    const send = (status, headers, body) => {
      if (log) console.log(`spoolrun: sent ${status} ${name} ${body ? body.size : 0}`);
      res.writeHead(status, headers);
      if (!body || req.method === "HEAD") res.end();
      else fs.createReadStream(body.path).pipe(res);
    };
    if (!file.startsWith(site + path.sep) || !type || (req.method !== "GET" && req.method !== "HEAD")) {
      send(404, {});
      return;
    }
    pick(file, req.headers["accept-encoding"], (sent) => {
      if (!sent) {
        send(404, {});
        return;
      }
      const { stat } = sent;
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${sent.gzip ? "-gz" : ""}"`;
      const headers = {
        "Content-Type": type, "Vary": "Accept-Encoding", "ETag": etag,
        "Last-Modified": stat.mtime.toUTCString(),
        "Cache-Control": kHashed.test(name) ? "public, max-age=31536000, immutable" : "no-cache",
      };
      if ((req.headers["if-none-match"] || "").split(/\s*,\s*/).includes(etag)) {
        send(304, headers);
        return;
      }
      headers["Content-Length"] = stat.size;
      if (sent.gzip) headers["Content-Encoding"] = "gzip";
      send(200, headers, { path: sent.path, size: stat.size });
    });
  };
}

function lanAddresses() {
  return Object.values(os.networkInterfaces()).flat()
    .filter((a) => a && a.family === "IPv4" && !a.internal).map((a) => a.address);
}

function main() {
  const options = parse(process.argv.slice(2));
  const site = path.resolve(options.site);
  if (!fs.existsSync(path.join(site, "index.html"))) throw new Error("no page in " + site);
  const host = options.lan ? "0.0.0.0" : "127.0.0.1";
  const server = http.createServer(handler(site, options.log));
  // A fixed port keeps the page's origin, and with it the stored progress, from run to run.
  const listen = (port) => server.listen(port, host);
  server.on("error", (err) => {
    if (err.code === "EADDRINUSE" && options.port === null) {
      console.log("spoolrun: port 8080 is taken; using a free one (progress is kept per address)");
      options.port = 0;
      listen(0);
      return;
    }
    console.error("spoolrun: " + err.message);
    process.exit(1);
  });
  server.on("listening", () => {
    const port = server.address().port;
    console.log(`spoolrun: serving ${site}`);
    console.log(`spoolrun: open http://localhost:${port}/`);
    if (options.lan) {
      for (const a of lanAddresses()) console.log(`spoolrun: on a phone on this network: http://${a}:${port}/`);
    }
  });
  listen(options.port === null ? 8080 : options.port);
  // Browsers keep connections open: waiting for them would keep a stopped server running.
  for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(0));
}

try {
  main();
} catch (e) {
  console.error("spoolrun: " + e.message);
  process.exit(2);
}
