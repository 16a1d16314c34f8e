// Keeps the game's files, so that after one visit the page starts and plays
// with the network off. The page's files are fetched at install; an art pack
// is kept when the page first fetches it (a device needs only its own). The
// settings (config.json) are asked of the network first and kept as they come.
// The build's files go by versioned addresses ("?v=VERSION") whose bytes
// never change, so what the browser fetched for the page is taken from its
// cache rather than downloaded twice.
'use strict';
const CACHE = 'glacimo-@VERSION@';
const VERSION = '@VERSION@';
// The page itself by its plain addresses; the build's files by their versioned ones.
const PAGE = @PAGE@;
const VERSIONED = @VERSIONED@;
const PRECACHED = [...PAGE, ...VERSIONED];
const ART_PACKS = @ART_PACKS@;
const FROM_NETWORK_FIRST = ['config.json'];

self.addEventListener('install', (event) => {
  const requests = [...PAGE.map((name) => new Request(name)),
    ...VERSIONED.map((name) => new Request(name + '?v=' + VERSION, { cache: 'force-cache' }))];
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('glacimo-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page names the packs it fetched (the art pack its screen picked, the sounds): fetched before this worker
// took the page over, they are kept now.
self.addEventListener('message', (event) => {
  const name = event.data && event.data.keep;
  if (!ART_PACKS.includes(name)) return;
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    const request = new Request(name + '?v=' + VERSION, { cache: 'force-cache' });
    if (!(await cache.match(request))) await cache.add(request);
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
