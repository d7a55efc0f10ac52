// Keeps the game's files so that it starts and plays with no network after the first visit.
// Every file but the page and this worker is named after a hash of its content, so a name never
// changes its bytes: a new build's worker takes the files it shares with the last one from the
// caches (or the browser's HTTP cache) and downloads only those that changed. The page itself is
// asked of the network first, so a returning player gets a new build at the next start, and comes
// from the cache when the network fails or is slow.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "spoolrun-" + VERSION;
const PAGE = "./";
const FILES = @FILES@;
const kPageWaitMs = 4000;

// A file of this build from any of our caches (an earlier build's holds the unchanged ones), else
// from the network through the HTTP cache, where the page's own download of it sits.
async function keep(cache, url) {
  if (await cache.match(url)) return;
  const kept = await caches.match(url);
  if (kept && url !== PAGE) return cache.put(url, kept);
  const response = await fetch(url, { cache: url === PAGE ? "no-cache" : "default" });
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return cache.put(url, response);
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all([PAGE, ...FILES].map((url) => keep(cache, url))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("spoolrun-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page from the network (a 304 when unchanged), or the kept one when that fails or takes
// longer than kPageWaitMs.
async function page(request) {
  const kept = () => caches.open(CACHE).then((cache) => cache.match(PAGE));
  const network = fetch(request, { cache: "no-cache" }).then((r) => (r.ok ? r : Promise.reject(r.status)));
  const late = new Promise((resolve) => setTimeout(resolve, kPageWaitMs)).then(kept);
  try {
    return await Promise.race([network, late.then((r) => r || network)]);
  } catch {
    return (await kept()) || Response.error();
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  if (request.mode === "navigate" || url.pathname.endsWith("/index.html")) {
    event.respondWith(page(request));
    return;
  }
  event.respondWith(caches.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)));
});
