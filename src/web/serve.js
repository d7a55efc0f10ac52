// Serves the built page: `node serve.js SITE [--lan] [--port N]`. Listens on localhost unless
// --lan is given; prints the address to open. Files with a gzipped copy beside them go out
// compressed to browsers that take it.
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
};

function parse(argv) {
  const options = { site: null, lan: false, port: null };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === "--lan") options.lan = true;
    else if (a === "--port" && /^\d+$/.test(argv[i + 1] || "")) options.port = Number(argv[++i]);
    else if (!a.startsWith("-") && !options.site) options.site = a;
    else throw new Error("usage: serve.js SITE [--lan] [--port N]");
  }
  if (!options.site) throw new Error("usage: serve.js SITE [--lan] [--port N]");
  return options;
}

function handler(site) {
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
    if (!file.startsWith(site + path.sep) || !type || (req.method !== "GET" && req.method !== "HEAD")) {
      res.writeHead(404).end();
      return;
    }
    const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "") && fs.existsSync(file + ".gz");
    const sent = gzip ? file + ".gz" : file;
    fs.stat(sent, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404).end();
        return;
      }
      const headers = { "Content-Type": type, "Content-Length": stat.size, "Cache-Control": "no-cache",
                        "Vary": "Accept-Encoding" };
      if (gzip) headers["Content-Encoding"] = "gzip";
      res.writeHead(200, headers);
      if (req.method === "HEAD") res.end();
      else fs.createReadStream(sent).pipe(res);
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
  const server = http.createServer(handler(site));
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
