// Runs the page's server (src/web/serve.js) on a free localhost port for a test.
"use strict";
const { spawn } = require("child_process");
const path = require("path");

async function startServer(site) {
  const script = path.join(__dirname, "..", "..", "src", "web", "serve.js");
  const proc = spawn(process.execPath, [script, site, "--port", "0"], { stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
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
    async stop() {
      if (proc.exitCode === null) proc.kill("SIGTERM");
      await exited;
    },
  };
}

module.exports = { startServer };
