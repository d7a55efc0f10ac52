// Keeps the game's files so that it starts and plays with no network after the first visit. The
// cache's name changes with every build, so a new build replaces the old files as a whole.
"use strict";
const CACHE = "spoolrun-@SPOOLRUN_SITE_VERSION@";
const FILES = ["./", "index.html", "spoolrun.js", "spoolrun.wasm", "spoolrun.data",
               "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("spoolrun-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache; anything else goes to the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
