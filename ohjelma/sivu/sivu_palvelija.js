// The page's service worker: keeps the page's files so that after the first visit the game starts and plays
// without the network. Its store is named by the build, so a new build's worker fetches the new files and drops
// the old store. The results stay in IndexedDB, as without it.
'use strict';

const kVarasto = 'rimputin-@RIMPUTIN_SIVUN_VERSIO@';
// './' is index.html as any static web server gives it for the folder.
const kTiedostot = ['./', 'rimputin.js', 'rimputin.wasm', 'manifest.webmanifest', 'rimputin.svg'];

self.addEventListener('install', (tapahtuma) => {
    // Past the browser's own cache, so that a new worker keeps the new build's files and not stale ones.
    tapahtuma.waitUntil(caches.open(kVarasto)
        .then((varasto) => varasto.addAll(kTiedostot.map((t) => new Request(t, { cache: 'reload' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (tapahtuma) => {
    tapahtuma.waitUntil(caches.keys()
        .then((nimet) => Promise.all(nimet.filter((n) => n.startsWith('rimputin-') && n !== kVarasto)
            .map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (tapahtuma) => {
    const pyynto = tapahtuma.request;
    const osoite = new URL(pyynto.url);
    const kansio = new URL(self.registration.scope).pathname;
    // The server's API is never kept: its answers are the day's, and its runs go to the server or wait on the page.
    if (pyynto.method !== 'GET' || osoite.origin !== location.origin || osoite.pathname.startsWith('/api/')) {
        return;
    }
    // The page under any query (?seed=N) and as index.html is the one page kept as './'.
    const sivu = pyynto.mode === 'navigate' && (osoite.pathname === kansio || osoite.pathname === kansio + 'index.html');
    const avain = sivu ? './' : pyynto;
    tapahtuma.respondWith(caches.open(kVarasto)
        .then((varasto) => varasto.match(avain))
        .then((tallessa) => tallessa || fetch(pyynto)));
});
