// A test file's page: the site's server and a headless Chromium for the whole file (started before
// its first test, stopped after its last), and what its tests ask of the game.
"use strict";
const assert = require("node:assert");
const fs = require("fs");
const { before, after } = require("node:test");
const { Chromium } = require("./chromium");
const { startServer } = require("./site_server");

function pageSession(size) {
  const session = { site: process.env.SPOOLRUN_WEB_SITE, server: null, browser: null };
  before(async () => {
    assert.ok(session.site, "SPOOLRUN_WEB_SITE must name the built site folder");
    session.server = await startServer(session.site);
    session.browser = await Chromium.launch(size);
  });
  after(async () => {
    if (session.browser) await session.browser.close();
    if (session.server) await session.server.stop();
  });
  session.status = () => session.browser.eval("spoolrun.status()");
  session.waitForGame = async () => {
    await session.browser.until("spoolrun.ready || spoolrun.failed", 60000, "the game to start");
    assert.strictEqual(await session.browser.eval("spoolrun.failed"), null);
  };
  // A screenshot (also written to SPOOLRUN_WEB_SCREENSHOT when that is set), worked out in the
  // page, which decodes PNG itself: `body` is a function body that sees `image` and a 2D context
  // `g` holding it, and returns the result.
  session.inScreenshot = async (body) => {
    const { data } = await session.browser.send("Page.captureScreenshot", { format: "png" });
    if (process.env.SPOOLRUN_WEB_SCREENSHOT)
      fs.writeFileSync(process.env.SPOOLRUN_WEB_SCREENSHOT, Buffer.from(data, "base64"));
    return session.browser.eval(`(async () => {
      const image = new Image();
      image.src = "data:image/png;base64,${data}";
      await image.decode();
      const c = new OffscreenCanvas(image.width, image.height);
      const g = c.getContext("2d");
      g.drawImage(image, 0, 0);
      ${body}
    })()`);
  };
  return session;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = { pageSession, sleep };
