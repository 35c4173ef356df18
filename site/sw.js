// The game offline: this worker keeps every file of one build in a cache of
// its own, filled whole before it takes over (a file that does not come fails
// the install, and the build before stays in use). A new build's worker waits
// until no page of the old one is open, so a page never mixes two builds; it
// then drops the old cache. Saves live in IndexedDB, which this never touches.
// site/offline.py fills in the build's version and its list of files.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'cloudstep-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('cloudstep-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address may carry a query (?lang=): the file is the same.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
