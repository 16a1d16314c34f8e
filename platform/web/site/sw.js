// Keeps the game's files, so that after one visit the page starts and plays
// with the network off. The page's files are fetched at install; an art pack
// is kept when the page first fetches it (a device needs only its own). The
// settings (config.json) are asked of the network first and kept as they come.
'use strict';
const CACHE = 'glacimo-@VERSION@';
const PRECACHED = @PRECACHED@;
const ART_PACKS = @ART_PACKS@;
const FROM_NETWORK_FIRST = ['config.json'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PRECACHED)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('glacimo-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page names the art pack its screen picked: fetched before this worker took the page over, it is kept now.
self.addEventListener('message', (event) => {
  const name = event.data && event.data.keep;
  if (!ART_PACKS.includes(name)) return;
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    if (!(await cache.match(name))) await cache.add(name);
  }));
});

function ownFile(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return url.pathname.slice(scope.pathname.length) || './';
}

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request);
    if (kept) return kept;
    throw error;
  }
}

async function cacheFirst(request, keep) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request, { ignoreSearch: true });
  if (kept) return kept;
  const response = await fetch(request);
  if (keep && response.ok) await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = ownFile(new URL(event.request.url));
  if (name === null) return;  // the gift server and other sites go to the network as they are
  if (FROM_NETWORK_FIRST.includes(name)) {
    event.respondWith(networkFirst(event.request));
  } else {
    event.respondWith(cacheFirst(event.request, ART_PACKS.includes(name) || PRECACHED.includes(name)));
  }
});
