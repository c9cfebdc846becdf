// Offline play after the first visit, one build at a time. make_site.py stamps the build and
// its file list in here, so every build brings a new worker. The worker keeps exactly the files
// of its build, checked against the list (type and size), in a cache named after the build: an answer that is not ours (a captive portal's
// sign-in page, a file of another build) is never kept, and a page never mixes two builds.
// A new build waits until the page, between battles, asks for it.
const BUILD = '@BUILD@';
const FILES = '@FILES@';
const CACHE = 'brickfire-' + BUILD;
const PAGE = 'index.html';

// A file named after its build can only hold that build, so the HTTP cache may answer for it
// (the first visit then downloads nothing twice); the page and the rest go past it.
const BUILD_NAMED = /^brickfire-[0-9a-f]{12}\./;

async function fetchChecked(file) {
  const cache = BUILD_NAMED.test(file.name) ? 'default' : 'no-store';
  const response = await fetch(file.name, {cache, redirect: 'error'});
  const type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
  if (!response.ok || response.type !== 'basic' || type !== file.type) {
    throw new Error(file.name + ': not the file of build ' + BUILD + ' (HTTP ' + response.status +
                    ', ' + (type || 'no type') + ')');
  }
  const body = await response.arrayBuffer();
  if (body.byteLength !== file.size) {
    throw new Error(file.name + ': ' + body.byteLength + ' bytes, the build has ' + file.size);
  }
  return new Response(body, {headers: {'Content-Type': file.type}});
}

self.addEventListener('install', (event) => {
  // All or nothing: a file that fails its check fails the install, and the build in use stays.
  event.waitUntil((async () => {
    const checked = await Promise.all(FILES.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((file, i) => cache.put(file.name, checked[i])));
  })().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CACHE && name.startsWith('brickfire')) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page's one tap on "new version ready".
self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : '';
  if (name === '') name = PAGE;
  if (!FILES.some((file) => file.name === name)) return;  // not ours to keep: the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    if (hit) return hit;
    // Only while the cache is being made anew; the answer is checked as the install checks it.
    const file = FILES.find((f) => f.name === name);
    const fresh = await fetchChecked(file);
    await cache.put(name, fresh.clone());
    return fresh;
  })().catch(() => Response.error()));
});
