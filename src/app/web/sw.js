// The page's service worker: the game plays offline after a first visit. The build writes this
// build's name and the files of its shell (the page, the loader, the wasm, the packed first
// screens, the manifest, the icons) in place of the two marks below.
//
// - The shell is kept when the worker installs; a new build installs beside the old one, takes
//   over at once and deletes the old build's caches (the content with them: a new build may
//   paint it anew).
// - The versioned files (v/) and the content (levels, photos, thumbnails, sounds, emoji) come
//   from the cache first: what was played once plays offline; the page asks for the next few
//   levels ahead (prefetch) and they are kept the same way.
// - The page itself is asked of the network first, so a new build is seen at once, and taken
//   from the cache offline.
const BUILD = "TANDREL_BUILD";
const SHELL = /*TANDREL_SHELL*/[];
const SHELL_CACHE = "tandrel-shell-" + BUILD;
const CONTENT_CACHE = "tandrel-content-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(SHELL_CACHE)
      .then((cache) => cache.addAll(SHELL))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("tandrel-") &&
                                                         name !== SHELL_CACHE && name !== CONTENT_CACHE)
                                       .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// From the cache, else from the network (kept when it answers well).
async function cacheFirst(request, cacheName) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(request, {ignoreSearch: true});
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok && response.status === 200) await cache.put(request, response.clone());
  return response;
}

// From the network (kept), else from the cache.
async function networkFirst(request) {
  const cache = await caches.open(SHELL_CACHE);
  try {
    const response = await fetch(request);
    if (response.ok && response.status === 200) await cache.put(request, response.clone());
    return response;
  } catch (e) {
    const kept = await cache.match(request, {ignoreSearch: true}) ||
                 (request.mode === "navigate" ? await cache.match("./") : undefined);
    if (kept) return kept;
    throw e;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const path = url.pathname.substring(new URL(self.registration.scope).pathname.length);
  if (path.startsWith("v/")) {
    event.respondWith(cacheFirst(request, SHELL_CACHE));
  } else if (path.startsWith("content/")) {
    event.respondWith(cacheFirst(request, path.startsWith("content/Icons/") ? SHELL_CACHE : CONTENT_CACHE));
  } else {
    event.respondWith(networkFirst(request));
  }
});
