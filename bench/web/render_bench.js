// Render benchmark of the browser build: time per drawn frame in headless Chromium (WebGL2 on
// SwiftShader, the CPU), beside the native build's figures from the same machine and run: the
// desktop host's frame with drawing (Mesa's CPU rasteriser under Xvfb) and one frame of the game
// itself. Both draw 540 x 960 pixels. Only the ratios carry over to other machines.
//   node render_bench.js SITE [NATIVE_SPOOLRUN] [NATIVE_GAME_FRAME_BENCH]
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Chromium } = require("../../tests/web/chromium");
const { startServer } = require("../../tests/web/site_server");

const [site, nativeGame, nativeBench] = process.argv.slice(2);
const kWidth = 270, kHeight = 480, kRatio = 2;  // 540 x 960 device pixels
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function web() {
  const server = await startServer(site);
  const browser = await Chromium.launch({ width: kWidth, height: kHeight, pixelRatio: kRatio });
  try {
    await browser.goto(server.url);
    await browser.until("spoolrun.ready || spoolrun.failed", 60000, "the game to start");
    // Start the run with a tap and let the track fill with shots.
    await browser.touch("touchStart", [{ x: kWidth / 2, y: kHeight / 2, id: 0 }]);
    await sleep(50);
    await browser.touch("touchEnd", []);
    await browser.until("spoolrun.status().state === 'play'", 10000, "the run to start");
    await browser.eval("spoolrun.advance(120)");
    const start = await browser.eval("[spoolrun.status().frames, performance.now()]");
    await sleep(3000);
    const end = await browser.eval("[spoolrun.status().frames, performance.now()]");
    await browser.eval("spoolrun.timeDraws(20)");
    const drawMs = await browser.eval("spoolrun.timeDraws(120)");
    const gameUs = await browser.eval("spoolrun.timeFrames(600)");
    const pixels = await browser.eval("[canvas.width, canvas.height]");
    return { drawMs, gameUs, fps: ((end[0] - start[0]) * 1000) / (end[1] - start[1]), pixels };
  } finally {
    await browser.close();
    await server.stop();
  }
}

// The desktop host in screenshot mode runs frames back to back; the time of a long run less that
// of a short one is what the extra frames cost, without the start-up.
function nativeDraw() {
  if (!nativeGame || !fs.existsSync(nativeGame)) return null;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "spoolrun-bench-"));
  const run = (frames) => {
    const t0 = process.hrtime.bigint();
    const out = execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1200x24", nativeGame, "play",
      "--profile", profile, "--screenshot", path.join(profile, "shot.png"), "--frames", String(frames)],
      { encoding: "utf8", env: { ...process.env, LIBGL_ALWAYS_SOFTWARE: "1" } });
    if (!/wrote/.test(out)) throw new Error("the desktop host did not draw: " + out);
    return [Number(process.hrtime.bigint() - t0) / 1e6, /\((\d+) x (\d+)\)/.exec(out).slice(1, 3).map(Number)];
  };
  try {
    run(10);
    const [short] = run(60);
    const [long, pixels] = run(420);
    return { frameMs: (long - short) / 360, pixels };
  } catch (e) {
    console.log(`native draw: not measured (${e.message.split("\n")[0]})`);
    return null;
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function nativeGameFrame() {
  if (!nativeBench || !fs.existsSync(nativeBench)) return null;
  const out = execFileSync(nativeBench, ["--benchmark_format=json", "--benchmark_filter=BM_PlayLevel/1/"],
                           { encoding: "utf8" });
  const b = JSON.parse(out).benchmarks[0];
  return b.us_per_frame;  // µs, averaged over the whole of Level_1
}

(async () => {
  const w = await web();
  const nd = nativeDraw();
  const ng = nativeGameFrame();
  const f = (x, d = 1) => x.toFixed(d);
  console.log(`web, headless Chromium, SwiftShader, ${w.pixels.join(" x ")}:`);
  console.log(`  drawn frame (scene + HUD, GPU finished): ${f(w.drawMs, 2)} ms`);
  console.log(`  game frame without drawing (wasm):       ${f(w.gameUs)} us`);
  console.log(`  frames per second on the page:           ${f(w.fps)}`);
  if (nd) {
    console.log(`native desktop host, Mesa llvmpipe under Xvfb, ${nd.pixels.join(" x ")}:`);
    console.log(`  frame with drawing and swap:             ${f(nd.frameMs, 2)} ms`);
    console.log(`  ratio web drawn frame / native:          ${f(w.drawMs / nd.frameMs, 2)}`);
  }
  if (ng) {
    console.log(`native game frame (bench_game_frame_bench): ${f(ng)} us`);
    console.log(`  ratio web game frame / native:           ${f(w.gameUs / ng, 2)}`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
