// How the page fits and is played, in headless Chromium: on a phone with a notch and a home bar
// nothing of the game is drawn into the insets; a finger held down and dragged starts the run
// while it is still down; in a desktop browser the window program's keys play the game (Space to
// start, A / D and the arrows to steer, Esc or P to pause, Enter on the panels), and the first won
// level asks the browser to keep the page's storage.
// SPOOLRUN_WEB_SITE names the built site folder.
"use strict";
const assert = require("node:assert");
const { test } = require("node:test");
const { pageSession, sleep } = require("./page_session");

const kWidth = 390, kHeight = 844, kRatio = 2;
const kInsets = { top: 47, right: 0, bottom: 34, left: 0 };
const page = pageSession({ width: kWidth, height: kHeight, pixelRatio: kRatio });
const status = page.status;

async function open() {
  await page.browser.goto(page.server.url);
  await page.waitForGame();
}

test("nothing of the game is drawn under the notch or the home bar", async () => {
  await page.browser.send("Emulation.setSafeAreaInsetsOverride", { insets: kInsets });
  await open();
  await sleep(500);
  // Per band of rows: the share of its most common colour, and of the HUD's white.
  const bands = await page.inScreenshot(`
    const band = (from, to) => {
      const px = g.getImageData(0, from, image.width, to - from).data;
      const counts = new Map();
      let white = 0;
      for (let i = 0; i < px.length; i += 4) {
        const key = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
        if (px[i] > 235 && px[i + 1] > 235 && px[i + 2] > 235) ++white;
      }
      const n = px.length / 4;
      return { plain: Math.max(...counts.values()) / n, white: white / n };
    };
    const top = ${kInsets.top * kRatio}, bottom = image.height - ${kInsets.bottom * kRatio};
    return { notch: band(0, top), home: band(bottom, image.height), hud: band(top, top + 200 * ${kRatio}) };`);
  const text = JSON.stringify(bands);
  assert.ok(bands.notch.plain > 0.99, `drawn under the notch: ${text}`);
  assert.ok(bands.home.plain > 0.99, `drawn under the home bar: ${text}`);
  assert.ok(bands.hud.white > 0.001, `no HUD text just below the notch: ${text}`);
  await page.browser.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, right: 0, bottom: 0, left: 0 } });
});

test("a finger held down and dragged starts the run before it lifts", async () => {
  await open();
  assert.strictEqual((await status()).state, "pause");
  const x = kWidth / 2, y = kHeight * 0.6;
  await page.browser.touch("touchStart", [{ x, y, id: 1 }]);
  for (let i = 1; i <= 10; ++i) {
    await sleep(50);
    await page.browser.touch("touchMove", [{ x: x + i * 10, y, id: 1 }]);
  }
  await sleep(150);
  const s = await status();
  await page.browser.touch("touchEnd", []);
  assert.strictEqual(s.state, "play", "the run started with the finger still down");
  assert.ok(s.runnerX > 0.05, `the same drag steered right, x = ${s.runnerX}`);
});

// One key press as a desktop browser sends it.
const kKeys = {
  Space: [" ", 32], Enter: ["Enter", 13], Escape: ["Escape", 27], KeyA: ["a", 65], KeyD: ["d", 68],
  KeyP: ["p", 80], ArrowLeft: ["ArrowLeft", 37], ArrowDown: ["ArrowDown", 40],
};
function key(type, code) {
  const [name, keyCode] = kKeys[code];
  return page.browser.send("Input.dispatchKeyEvent", { type, code, key: name, windowsVirtualKeyCode: keyCode });
}
async function press(code) {
  await key("keyDown", code);
  await sleep(40);
  await key("keyUp", code);
}
async function hold(code, ms) {
  await key("keyDown", code);
  await sleep(ms);
  await key("keyUp", code);
  await sleep(100);
}

test("in a desktop browser the keys start, steer, pause and press the panels' buttons", async () => {
  await page.browser.send("Emulation.setTouchEmulationEnabled", { enabled: false });
  await page.browser.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await open();
  const level = (await status()).level;
  await press("Space");
  await page.browser.until("spoolrun.status().state === 'play'", 5000, "Space to start the run");

  await hold("KeyD", 500);
  const right = (await status()).runnerX;
  assert.ok(right > 0.1, `D steers right, x = ${right}`);
  await hold("ArrowLeft", 500);
  assert.ok((await status()).runnerX < right - 0.1, "the left arrow steers left");

  await press("Escape");
  await page.browser.until("spoolrun.status().paused", 2000, "Esc to pause");
  const frames = (await status()).frames;
  await sleep(300);
  assert.strictEqual((await status()).frames, frames, "a paused game runs no frames");
  await press("KeyP");
  await page.browser.until(`spoolrun.status().frames > ${frames}`, 2000, "P to resume");

  // The win panel: Enter presses its highlighted button until the next level waits to start.
  await page.browser.eval("spoolrun.advance(60 * 60)");
  assert.strictEqual((await status()).state, "win");
  // The first won level asks the browser to keep the page's storage.
  await page.browser.until("Module.spoolrunStorageKept !== undefined", 5000, "the request to keep storage");
  for (let i = 0; i < 10; ++i) {
    const s = await status();
    if (s.level === level + 1 && s.state === "pause") break;
    await press("Enter");
    await sleep(700);
  }
  assert.deepStrictEqual([(await status()).level, (await status()).state], [level + 1, "pause"]);
});
