// Offline play after the first visit: every file of the site is answered from the network when
// it can be (so a new build shows at once) and from the cache when it cannot.
const CACHE = 'brickfire';
// What a start needs; the icons (large, and read only when the game is added to a home
// screen) are kept as they are fetched.
const FILES = ['./', 'index.html', 'brickfire.js', 'brickfire.wasm', 'brickfire.data',
               'manifest.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, {ignoreSearch: true}).then((hit) => hit || Response.error())));
});
