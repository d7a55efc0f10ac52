// Runs the page's server (src/web/serve.js) on a free localhost port for a test; with `log`, keeps
// what it sent: { status, name, bytes } per response, bytes being the body's (gzipped when sent so).
"use strict";
const { spawn } = require("child_process");
const path = require("path");

async function startServer(site, { log = false, port = 0 } = {}) {
  const script = path.join(__dirname, "..", "..", "src", "web", "serve.js");
  const args = [script, site, "--port", String(port)];
  if (log) args.push("--log");
  const proc = spawn(process.execPath, args, { stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  const sent = [];
  let pending = "";
  proc.stdout.on("data", (d) => {
    pending += d;
    for (let end; (end = pending.indexOf("\n")) >= 0; pending = pending.slice(end + 1)) {
      const m = /^spoolrun: sent (\d+) (\S+) (\d+)$/.exec(pending.slice(0, end));
      if (m) sent.push({ status: Number(m[1]), name: m[2], bytes: Number(m[3]) });
    }
  });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the server did not start:\n" + output)), 10000);
    const read = (d) => {
      output += d;
      const m = /open (http:\/\/localhost:\d+\/)/.exec(output);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    };
    proc.stdout.on("data", read);
    proc.stderr.on("data", read);
    proc.on("exit", () => reject(new Error("the server exited:\n" + output)));
  });
  const exited = new Promise((resolve) => proc.on("exit", resolve));
  return {
    url,
    port: Number(new URL(url).port),
    sent,
    async stop() {
      if (proc.exitCode === null) proc.kill("SIGTERM");
      await exited;
    },
  };
}

module.exports = { startServer };
