// Headless Chromium driven over its DevTools protocol through a pipe: no driver library, no port.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

class Chromium {
  // The command line of a headless Chromium on a profile folder of its own; the browser is the
  // chromium on PATH or SPOOLRUN_CHROMIUM.
  static command() {
    return process.env.SPOOLRUN_CHROMIUM || "chromium";
  }

  static flags(profile) {
    const args = [
      "--headless=new", `--user-data-dir=${profile}`,
      "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--disable-quic",
      // No GPU on a CI machine: the page composited in software, WebGL2 on SwiftShader (the CPU).
      // Starting a GPU process only to emulate one delays the first paint by a second.
      "--disable-gpu", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--disable-dev-shm-usage",
    ];
    // Chromium's sandbox cannot start as root.
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
    return args;
  }

  // Starts the browser with a fresh profile folder (kept for the whole run: reloads keep storage).
  static async launch({ width = 412, height = 732, pixelRatio = 2 } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "spoolrun-chromium-"));
    const args = [...Chromium.flags(profile), "--remote-debugging-pipe", `--window-size=${width},${height}`,
                  "about:blank"];
    const proc = spawn(Chromium.command(), args,
                       { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const browser = new Chromium(proc, profile);
    await browser.attach({ width, height, pixelRatio });
    return browser;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.log = [];
    this.exited = new Promise((resolve) => proc.on("exit", resolve));
    proc.stderr.on("data", (d) => this.log.push(String(d)));
    let buffer = Buffer.alloc(0);
    proc.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1)) {
        this.dispatch(JSON.parse(buffer.subarray(0, end).toString("utf8")));
      }
    });
    proc.on("exit", () => {
      for (const { reject } of this.pending.values()) reject(new Error("Chromium exited"));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiter) return;
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const l of [...this.listeners]) l(message);
  }

  // One protocol call; on the page's session unless `session` is null (the browser itself).
  send(method, params = {}, session = this.session) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (session) message.sessionId = session;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // The next event named `method` for which `match` holds, within `ms`.
  waitFor(method, match = () => true, ms = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners = this.listeners.filter((l) => l !== listener);
        reject(new Error(`no ${method} within ${ms} ms`));
      }, ms);
      const listener = (m) => {
        if (m.method !== method || !match(m.params)) return;
        clearTimeout(timer);
        this.listeners = this.listeners.filter((l) => l !== listener);
        resolve(m.params);
      };
      this.listeners.push(listener);
    });
  }

  async attach({ width, height, pixelRatio }) {
    const { targetInfos } = await this.send("Target.getTargets", {}, null);
    const page = targetInfos.find((t) => t.type === "page");
    const { sessionId } = await this.send("Target.attachToTarget",
                                          { targetId: page.targetId, flatten: true }, null);
    this.session = sessionId;
    this.console = [];
    this.listeners.push((m) => {
      if (m.method === "Runtime.consoleAPICalled")
        this.console.push(m.params.args.map((a) => a.value ?? a.description).join(" "));
      if (m.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + JSON.stringify(m.params.exceptionDetails.exception?.description));
    });
    await this.send("Page.enable");
    await this.send("Runtime.enable");
    // A phone: portrait, touch, a pixel ratio above 1.
    await this.send("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor: pixelRatio, mobile: true });
    await this.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  }

  async goto(url) {
    const loaded = this.waitFor("Page.loadEventFired");
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async reload() {
    const loaded = this.waitFor("Page.loadEventFired");
    await this.send("Page.reload", { ignoreCache: false });
    await loaded;
  }

  // The value of `expression` in the page (promises are awaited).
  async eval(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Polls `expression` until it is truthy; its value.
  async until(expression, ms = 30000, what = expression) {
    const end = Date.now() + ms;
    for (;;) {
      const value = await this.eval(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}; console:\n${this.console.join("\n")}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  touch(type, points) {
    return this.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  }

  async close() {
    try {
      await this.send("Browser.close", {}, null);
    } catch {}
    const timer = setTimeout(() => this.proc.kill("SIGKILL"), 5000);
    await this.exited;
    clearTimeout(timer);
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

module.exports = { Chromium };
