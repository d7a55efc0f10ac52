// The browser build in headless Chromium: it loads, a touch drag starts and steers a run, the
// picture shows the track and the HUD, progress survives a reload, and after the first visit the
// page plays with the server gone. SPOOLRUN_WEB_SITE names the built site folder.
"use strict";
const assert = require("node:assert");
const { test } = require("node:test");
const { pageSession, sleep } = require("./page_session");

const kWidth = 412, kHeight = 732;
const page = pageSession({ width: kWidth, height: kHeight, pixelRatio: 2 });
const { status, waitForGame } = page;

// A finger lands mid-screen, slides right across a quarter of the width and lifts, a few frames
// apart; a second finger taps meanwhile and must change nothing.
async function dragRight() {
  const x = kWidth / 2, y = kHeight * 0.6;
  await page.browser.touch("touchStart", [{ x, y, id: 1 }]);
  await sleep(100);
  for (let i = 1; i <= 8; ++i) {
    await page.browser.touch("touchMove", [{ x: x + i * 12, y, id: 1 }]);
    if (i === 4) await page.browser.touch("touchStart", [{ x: x + i * 12, y, id: 1 }, { x: 40, y: 80, id: 2 }]);
    if (i === 5) await page.browser.touch("touchEnd", [{ x: x + i * 12, y, id: 1 }]);
    await sleep(50);
  }
  await page.browser.touch("touchEnd", []);
  await sleep(100);
}

test("the page loads and waits at the start screen", async () => {
  await page.browser.goto(page.server.url);
  await waitForGame();
  const s = await status();
  assert.strictEqual(s.level, 1);
  assert.strictEqual(s.state, "pause");
  // Drawn at the device's pixel ratio (the render scale, which may lower it on a slow machine, set
  // aside), and following the phone when it turns.
  await page.browser.eval("spoolrun.renderScale(false)");
  await page.browser.until(`canvas.width === ${kWidth * 2}`, 5000, "the canvas to take every device pixel");
  assert.deepStrictEqual(await page.browser.eval("[canvas.width, canvas.height]"), [kWidth * 2, kHeight * 2]);
  const turn = (width, height) => page.browser.send("Emulation.setDeviceMetricsOverride",
                                               { width, height, deviceScaleFactor: 2, mobile: true });
  await turn(kHeight, kWidth);
  await page.browser.until(`canvas.width === ${kHeight * 2} && canvas.height === ${kWidth * 2}`, 5000,
                      "the canvas to follow the turn");
  await turn(kWidth, kHeight);
  await page.browser.until(`canvas.width === ${kWidth * 2}`, 5000, "the canvas to turn back");
});

test("a touch drag starts the level and steers the runner", async () => {
  await dragRight();
  const s = await status();
  assert.strictEqual(s.state, "play");
  assert.ok(s.runnerX > 0.1, `the runner should have moved right, x = ${s.runnerX}`);
  // The first touch started the sound, and the run makes some.
  await page.browser.until("Module.spoolrunAudio && Module.spoolrunAudio.context.state === 'running'",
                      5000, "Web Audio to start");
  await page.browser.until("Module.spoolrunAudio.peak > 0.01", 10000, "the run to be heard");
  assert.strictEqual(await page.browser.eval("Module.spoolrunAudio.worklet"), true, "played by an audio worklet");
  // Neither the drag nor a pinch scrolls or zooms the page.
  const y = kHeight / 2;
  await page.browser.touch("touchStart", [{ x: 150, y, id: 3 }, { x: 260, y, id: 4 }]);
  for (let i = 1; i <= 5; ++i) {
    await page.browser.touch("touchMove", [{ x: 150 - 20 * i, y: y - 20 * i, id: 3 }, { x: 260 + 20 * i, y: y + 20 * i, id: 4 }]);
    await sleep(20);
  }
  await page.browser.touch("touchEnd", []);
  await sleep(100);
  assert.deepStrictEqual(await page.browser.eval("[scrollX, scrollY, visualViewport.scale]"), [0, 0, 1]);
});

// Pixel statistics of a screenshot, worked out in the page, which decodes PNG itself.
async function screenStats() {
  return page.inScreenshot(`
    const px = g.getImageData(0, 0, image.width, image.height).data;
    let topWhite = 0, dark = 0;
    const colours = new Map();
    const n = image.width * image.height;
    for (let i = 0; i < n; ++i) {
      const r = px[4 * i], gr = px[4 * i + 1], b = px[4 * i + 2];
      if (r > 235 && gr > 235 && b > 235 && i < n * 0.25) ++topWhite;
      if (r + gr + b < 60) ++dark;
      const key = (r >> 5) * 64 + (gr >> 5) * 8 + (b >> 5);
      colours.set(key, (colours.get(key) || 0) + 1);
    }
    const counts = [...colours.values()];
    const common = counts.filter((v) => v > n * 0.003).length;
    return { width: image.width, largest: Math.max(...counts) / n, dark: dark / n,
             topWhite: topWhite / n, common };`);
}

// The sky, the track and the runner fill the picture in several colours, none of them nearly all
// and hardly any black, and the HUD's white texts sit at the top.
function assertTrackAndHud(stats) {
  const text = JSON.stringify(stats);
  assert.strictEqual(stats.width, kWidth * 2);
  assert.ok(stats.largest < 0.85, `one colour covers nearly all the picture: ${text}`);
  assert.ok(stats.dark < 0.2, `much of the picture is black: ${text}`);
  assert.ok(stats.common >= 5, `too few colours for track, runner and HUD: ${text}`);
  assert.ok(stats.topWhite > 0.0005, `no HUD text at the top: ${text}`);
}

test("a screenshot shows the track and the HUD, also after the GPU context was lost", async () => {
  await sleep(500);
  assertTrackAndHud(await screenStats());
  await page.browser.eval(`(() => {
    const lose = canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 200);
  })()`);
  await sleep(800);
  assertTrackAndHud(await screenStats());
});

test("progress survives a reload", async () => {
  await page.browser.eval("spoolrun.advance(60 * 60)");
  assert.strictEqual((await status()).state, "win");
  await page.browser.until("!spoolrun.saving()", 10000, "the save to finish");
  await page.browser.reload();
  await waitForGame();
  const s = await status();
  assert.deepStrictEqual([s.level, s.state], [2, "pause"]);
});

test("after the first visit the page plays with the server stopped", async () => {
  await page.browser.until("navigator.serviceWorker.controller !== null", 10000, "the service worker");
  await page.server.stop();
  await page.browser.reload();
  await waitForGame();
  assert.strictEqual((await status()).level, 2);
  await dragRight();
  assert.strictEqual((await status()).state, "play");
});

test("a damaged store is reported, played around and left as it was", async () => {
  const junk = "not a settings store";
  await page.browser.eval(`new Promise((resolve, reject) => {
    for (const name of ["settings.db-wal", "settings.db-shm"]) {
      try { FS.unlink("/profile/" + name); } catch (e) {}
    }
    FS.writeFile("/profile/settings.db", ${JSON.stringify(junk)});
    FS.syncfs(false, (e) => (e ? reject(e) : resolve(true)));
  })`);
  page.browser.console.length = 0;
  await page.browser.reload();
  await waitForGame();
  assert.deepStrictEqual([(await status()).level, (await status()).state], [1, "pause"]);
  assert.ok(page.browser.console.some((line) => /settings\.db is damaged/.test(line)),
            `no report of the damaged store:\n${page.browser.console.join("\n")}`);
  await dragRight();
  await page.browser.eval("spoolrun.advance(60 * 60)");
  assert.strictEqual((await status()).state, "win");
  await page.browser.until("!spoolrun.saving()", 10000, "the save to finish");
  assert.strictEqual(await page.browser.eval(`FS.readFile("/profile/settings.db", { encoding: "utf8" })`), junk);
});
