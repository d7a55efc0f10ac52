// The files of a built site as a first visit fetches them: the page, the worker and every file the
// worker lists, each with the bytes the server sends for it (its gzipped copy where there is one).
"use strict";
const fs = require("fs");
const path = require("path");

function siteFiles(site) {
  const worker = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  const listed = JSON.parse(/const FILES = (\[[^\]]*\])/.exec(worker)[1]);
  const sizes = {};
  for (const name of ["index.html", "sw.js", ...listed]) {
    const file = path.join(site, name);
    sizes[name] = fs.statSync(fs.existsSync(file + ".gz") ? file + ".gz" : file).size;
  }
  return sizes;
}

// The build's version, which the page shows as spoolrun.version.
function siteVersion(site) {
  return /const VERSION = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(site, "sw.js"), "utf8"))[1];
}

module.exports = { siteFiles, siteVersion };
