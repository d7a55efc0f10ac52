// Benchmark of the browser build in headless Chromium (WebGL2 on SwiftShader, the CPU), beside the
// native build in the same run:
// - the game frame, paired: the same level played whole the same way (reload, start, to two
//   seconds past its end, no drawing, no services) by the wasm in the page and by the native
//   game-frame benchmark, in alternating rounds; per round the mean of five plays after one
//   untimed play, after four seconds of untimed plays in the page;
// - the drawn frame at pixel ratio 3 with the render scale on (at most 2 device pixels per CSS
//   pixel, lower when frames run long) and off (all 3);
// - the first visit: time to the splash and to the game ready, on the local link and under a
//   slow 4G link (1.6 Mbit/s down, 150 ms latency), beside the first paint of a bare page.
// Only the ratios carry over to other machines.
//   node render_bench.js SITE [NATIVE_GAME_FRAME_BENCH]
"use strict";
const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Chromium } = require("../../tests/web/chromium");
const { startServer } = require("../../tests/web/site_server");

const [site, nativeBench] = process.argv.slice(2);
const kRounds = 9, kPlays = 5, kLevel = 1;
const f = (x, d = 1) => x.toFixed(d);
const spread = (values, d = 1) => {
  const v = [...values].sort((a, b) => a - b);
  return `min ${f(v[0], d)} / median ${f(v[Math.floor(v.length / 2)], d)} / max ${f(v[v.length - 1], d)}`;
};

async function withPage(options, body) {
  const server = await startServer(site);
  const browser = await Chromium.launch(options);
  try {
    return await body(browser, server);
  } finally {
    await browser.close();
    await server.stop();
  }
}

async function ready(browser) {
  await browser.until("spoolrun.ready || spoolrun.failed", 120000, "the game to start");
  const failed = await browser.eval("spoolrun.failed");
  if (failed) throw new Error("the game did not start: " + failed);
}

// One run of the native benchmark for the level: its summary line, which it prints also when a
// check of its own (no allocations in played frames) fails.
function nativeRound() {
  const run = spawnSync(nativeBench, [`--benchmark_filter=^BM_PlayLevel/${kLevel}/`], { encoding: "utf8" });
  const m = new RegExp(`^level ${kLevel}: (\\d+) frames, ([0-9.]+) us per frame`, "m").exec(run.stderr || "");
  if (!m) throw new Error("the native benchmark printed no figures:\n" + run.stdout + run.stderr);
  return { us: Number(m[2]), frames: Number(m[1]) };
}

async function webRound(browser) {
  // A fresh store and one untimed play, then the timed ones, as one run of the native benchmark.
  await browser.eval(`spoolrun.timeLevel(${kLevel}, true)`);
  let us = 0, frames = 0;
  for (let i = 0; i < kPlays; ++i) {
    const play = await browser.eval(`spoolrun.timeLevel(${kLevel}, false)`);
    us += play.us;
    frames += play.frames;
  }
  return { us: us / kPlays, frames: frames / kPlays };
}

async function gameFrames() {
  return withPage({ width: 360, height: 640, pixelRatio: 1 }, async (browser, server) => {
    await browser.goto(server.url);
    await ready(browser);
    // The browser compiles the wasm quickly first and optimises what runs hot in the background:
    // plays until that has settled, so that both sides are timed in their steady state.
    await browser.eval(`(() => { const end = performance.now() + 4000;
      while (performance.now() < end) spoolrun.timeLevel(${kLevel}, true); })()`);
    const rounds = [];
    for (let r = 0; r < kRounds; ++r) {
      // Alternating which side goes first, so that neither always meets a cooler machine.
      let web, native;
      if (r % 2 === 0) {
        web = await webRound(browser);
        native = nativeRound();
      } else {
        native = nativeRound();
        web = await webRound(browser);
      }
      rounds.push({ web, native, ratio: web.us / native.us });
    }
    return rounds;
  });
}

async function drawnFrames() {
  return withPage({ width: 360, height: 640, pixelRatio: 3 }, async (browser, server) => {
    await browser.goto(server.url);
    await ready(browser);
    await browser.touch("touchStart", [{ x: 180, y: 320, id: 0 }]);
    await new Promise((r) => setTimeout(r, 50));
    await browser.touch("touchEnd", []);
    await browser.until("spoolrun.status().state === 'play'", 10000, "the run to start");
    await browser.eval("spoolrun.advance(120)");
    const measure = async (on) => {
      await browser.eval(`spoolrun.renderScale(${on})`);
      await new Promise((r) => setTimeout(r, 300));  // the canvas follows at the next frame
      await browser.eval("spoolrun.timeDraws(2)");
      const ms = await browser.eval("spoolrun.timeDraws(8)");
      return { ms, pixels: await browser.eval("[canvas.width, canvas.height]"),
               ratio: (await browser.eval("spoolrun.status()")).pixelRatio };
    };
    // Let the render scale settle on this machine's frame time first.
    await browser.eval("spoolrun.renderScale(true)");
    await new Promise((r) => setTimeout(r, 6000));
    const on = await measure(true);
    const off = await measure(false);
    return { on, off };
  });
}

// A site of one bare page, served the same way.
const bareSite = fs.mkdtempSync(path.join(os.tmpdir(), "spoolrun-bare-"));
fs.writeFileSync(path.join(bareSite, "index.html"),
                 '<!doctype html><html lang="en"><meta charset="utf-8"><title>Spoolrun</title><h1>Spoolrun</h1>');
process.on("exit", () => fs.rmSync(bareSite, { recursive: true, force: true }));

// Per fresh browser: the first paint of the page (its splash) and the game ready, and the first
// paint of the bare page in another fresh browser, the floor of a first paint here.
async function loads(conditions) {
  const splash = [], readyMs = [], bare = [];
  const firstPaint = (browser) => browser.until(
    `performance.getEntriesByName("first-contentful-paint").map((e) => e.startTime)[0]`, 20000, "the first paint");
  const throttle = async (browser) => {
    if (!conditions) return;
    await browser.send("Network.enable");
    await browser.send("Network.emulateNetworkConditions", { offline: false, ...conditions });
  };
  for (let i = 0; i < 3; ++i) {
    await withPage({ width: 390, height: 844, pixelRatio: 3 }, async (browser, server) => {
      await throttle(browser);
      await browser.goto(server.url);
      await ready(browser);
      splash.push(await firstPaint(browser));
      readyMs.push(await browser.eval("spoolrun.readyAt"));
    });
    const server = await startServer(bareSite);
    const browser = await Chromium.launch({ width: 390, height: 844, pixelRatio: 3 });
    try {
      await throttle(browser);
      await browser.goto(server.url);
      bare.push(await firstPaint(browser));
    } finally {
      await browser.close();
      await server.stop();
    }
  }
  return { splash, readyMs, bare };
}

(async () => {
  const load = os.loadavg().map((l) => f(l, 2)).join(" ");
  console.log(`load average at the start: ${load} (${os.cpus().length} cores)`);
  if (nativeBench && fs.existsSync(nativeBench)) {
    const rounds = await gameFrames();
    console.log(`game frame, level ${kLevel} played whole, ${kRounds} alternating rounds of ${kPlays} plays:`);
    rounds.forEach((r, i) => console.log(`  round ${i + 1}: wasm ${f(r.web.us, 2)} us (${f(r.web.frames, 0)} frames), ` +
                                         `native ${f(r.native.us, 2)} us (${f(r.native.frames, 0)} frames), ratio ${f(r.ratio, 2)}`));
    console.log(`  wasm   ${spread(rounds.map((r) => r.web.us), 2)} us`);
    console.log(`  native ${spread(rounds.map((r) => r.native.us), 2)} us`);
    console.log(`  ratio wasm / native: ${spread(rounds.map((r) => r.ratio), 2)}`);
    // The fastest round of each side is the one a busy machine disturbed the least.
    const fastest = (side) => Math.min(...rounds.map((r) => r[side].us));
    console.log(`  ratio of the fastest rounds: ${f(fastest("web") / fastest("native"), 2)}`);
  } else {
    console.log("game frame: no native benchmark given, not paired");
  }
  const draws = await drawnFrames();
  console.log("drawn frame (scene + HUD, GPU finished) at pixel ratio 3, 360 x 640 CSS pixels:");
  for (const [name, d] of [["render scale on ", draws.on], ["render scale off", draws.off]])
    console.log(`  ${name}: ${f(d.ms, 1)} ms at ${d.pixels.join(" x ")} (${f(d.ratio, 2)} per CSS pixel)`);
  const fast = await loads(null);
  const slow = await loads({ latency: 150, downloadThroughput: (1.6e6 / 8), uploadThroughput: (750e3 / 8) });
  console.log("first visit (3 fresh browsers each):");
  for (const [name, l] of [["local link", fast], ["slow 4G   ", slow]])
    console.log(`  ${name}: splash ${spread(l.splash, 0)} ms (a bare page's first paint ${spread(l.bare, 0)} ms), ` +
                `ready ${spread(l.readyMs, 0)} ms`);
  console.log(`load average at the end: ${os.loadavg().map((l) => f(l, 2)).join(" ")}`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
