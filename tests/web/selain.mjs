// Shared pieces of the browser tests: a static web server on 127.0.0.1, Debian's Chromium driven through
// playwright-core, keys sent as the keyboard sends them, the canvas read pixel by pixel, and a player that
// reads the maze from those pixels and holds the arrow keys along a shortest way to the goal.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { after, before } from 'node:test';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

// ---- The page served as any static web server would: the files as they are, no compression ----

const TYYPIT = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };

// Serves the folder on a free port of 127.0.0.1; resolves to { osoite, sulje }.
export function palvele(kansio) {
    const palvelin = createServer(async (pyynto, vastaus) => {
        let polku = normalize(decodeURIComponent(new URL(pyynto.url, 'http://x').pathname));
        if (polku.endsWith('/')) {
            polku += 'index.html';
        }
        try {
            const sisalto = await readFile(join(kansio, polku));
            vastaus.writeHead(200, { 'Content-Type': TYYPIT[extname(polku)] ?? 'application/octet-stream' });
            vastaus.end(sisalto);
        } catch {
            vastaus.writeHead(404);
            vastaus.end();
        }
    });
    return new Promise((valmis, virhe) => {
        palvelin.once('error', virhe);
        palvelin.listen(0, '127.0.0.1', () => {
            const osoite = `http://127.0.0.1:${palvelin.address().port}/`;
            valmis({ osoite, sulje: () => new Promise((r) => palvelin.close(r)) });
        });
    });
}

// ---- The browser ----

// Debian's Chromium, headless, with a profile folder of its own: the same folder again is the same browser
// after a restart. Without the network flags it tries to reach Google's hosts, which this machine refuses.
// `laite` may set another screen: a viewport, a deviceScaleFactor, a phone's hasTouch and isMobile.
export async function kaynnista(profiili, laite = {}) {
    const selain = await chromium.launchPersistentContext(profiili, {
        executablePath: '/usr/bin/chromium',
        headless: true,
        viewport: { width: 1000, height: 700 },
        locale: 'fi-FI',  // the game speaks the browser's language: the pictures are the Finnish ones
        ...laite,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'],
    });
    return selain;
}

// Opens the page in a tab and waits until the game shows its first picture.
export async function avaa(selain, osoite, sivu) {
    sivu = sivu ?? (selain.pages()[0] || (await selain.newPage()));
    sivu.virheet = [];
    sivu.on('pageerror', (e) => sivu.virheet.push(e.message));
    await sivu.goto(osoite);
    await sivu.waitForFunction(() => window.Module && Module.ensimmainenKuva > 0, null, { timeout: 15000 });
    sivu.cdp = await selain.newCDPSession(sivu);
    return sivu;
}

// ---- Keys: raw key events, as a keyboard sends them (Playwright's own typing cannot send "ä") ----

const NAPPAIMET = {
    Enter: { code: 'Enter', vk: 13, text: '\r' },
    Escape: { code: 'Escape', vk: 27 },
    Backspace: { code: 'Backspace', vk: 8 },
    ArrowLeft: { code: 'ArrowLeft', vk: 37 },
    ArrowUp: { code: 'ArrowUp', vk: 38 },
    ArrowRight: { code: 'ArrowRight', vk: 39 },
    ArrowDown: { code: 'ArrowDown', vk: 40 },
};

// The key of a character on a Finnish keyboard: letters and digits on their own keys, ä, ö and å on the
// keys Windows calls VK_OEM_7, VK_OEM_3 and VK_OEM_6.
function merkin_nappain(merkki) {
    const pieni = merkki.toLowerCase();
    const oma = { 'ä': ['Quote', 222], 'ö': ['Semicolon', 192], 'å': ['BracketLeft', 221], ' ': ['Space', 32] }[pieni];
    if (oma) {
        return { code: oma[0], vk: oma[1], text: merkki };
    }
    const iso = pieni.toUpperCase();
    const koodi = /[a-z]/.test(pieni) ? 'Key' + iso : /[0-9]/.test(pieni) ? 'Digit' + pieni : '';
    return { code: koodi, vk: iso.charCodeAt(0), text: merkki };
}

async function tapahtuma(sivu, laji, n, avain) {
    await sivu.cdp.send('Input.dispatchKeyEvent', {
        type: laji, key: avain, code: n.code, windowsVirtualKeyCode: n.vk, nativeVirtualKeyCode: n.vk,
        ...(laji === 'keyDown' && n.text ? { text: n.text, unmodifiedText: n.text } : {}),
    });
}

export async function alas(sivu, nimi) {
    await tapahtuma(sivu, 'keyDown', NAPPAIMET[nimi], nimi);
}
export async function ylos(sivu, nimi) {
    await tapahtuma(sivu, 'keyUp', NAPPAIMET[nimi], nimi);
}
export async function paina(sivu, nimi) {
    await alas(sivu, nimi);
    await ylos(sivu, nimi);
}
export async function kirjoita(sivu, teksti) {
    for (const merkki of teksti) {
        const n = merkin_nappain(merkki);
        await tapahtuma(sivu, 'keyDown', n, merkki);
        await tapahtuma(sivu, 'keyUp', n, merkki);
    }
}

// ---- The canvas ----

// A rectangle of the canvas (the whole canvas without arguments) as 0xRRGGBB numbers, row by row; at(x, y)
// takes canvas coordinates.
export async function pikselit(sivu, x0 = 0, y0 = 0, w = 800, h = 600) {
    const base64 = await sivu.evaluate(([x0, y0, w, h]) => {
        const d = Module.canvas.getContext('2d').getImageData(x0, y0, w, h).data;
        let bitit = '';
        for (let i = 0; i < d.length; i += 0x8000) {
            bitit += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        }
        return btoa(bitit);
    }, [x0, y0, w, h]);
    const rgba = Buffer.from(base64, 'base64');
    const p = new Uint32Array(w * h);
    for (let i = 0; i < p.length; ++i) {
        p[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    }
    return { leveys: w, korkeus: h, p, at: (x, y) => p[(y - y0) * w + (x - x0)] };
}

// The colours at the given canvas points (a few looks of a player cost far less than the whole picture).
export async function pisteet(sivu, lista) {
    return sivu.evaluate((lista) => {
        const d = Module.canvas.getContext('2d').getImageData(0, 0, 800, 600).data;
        return lista.map(([x, y]) => (d[4 * (y * 800 + x)] << 16) | (d[4 * (y * 800 + x) + 1] << 8) | d[4 * (y * 800 + x) + 2]);
    }, lista);
}

// Waits until `ehto()` (which may be async) holds, looking every 50 ms; after `sekuntia` fails with `mita`.
export async function odota(mita, ehto, sekuntia = 10) {
    const loppu = Date.now() + sekuntia * 1000;
    for (;;) {
        const tulos = await ehto();
        if (tulos) {
            return tulos;
        }
        if (Date.now() > loppu) {
            throw new Error(`gave up after ${sekuntia} s: ${mita}`);
        }
        await new Promise((r) => setTimeout(r, 50));
    }
}

// Waits until the canvas shows a picture for which `ehto(picture)` holds; returns that picture.
export async function odota_kuvaa(sivu, mita, ehto, sekuntia = 10) {
    let kuva = null;
    await odota(mita, async () => ehto((kuva = await pikselit(sivu))), sekuntia);
    return kuva;
}

// ---- The maze, read from the picture: 25 x 17 cells of 32 pixels from y 30 ("Sokkelo, pieni") ----

const W = 25, H = 17, RUUTU = 32, YLA = 30;
const VARIT = { seina: [0, 0, 20], tyhja: [255, 255, 255], jalki: [255, 255, 100], ukkeli: [255, 0, 0],
                maali: [0, 255, 0], maali2: [0, 0, 255] };
const NUOLET = [[-1, 0, 'ArrowLeft'], [1, 0, 'ArrowRight'], [0, -1, 'ArrowUp'], [0, 1, 'ArrowDown']];

const KESKET = [];  // every cell's centre, column by column
for (let x = 0; x < W; ++x) {
    for (let y = 0; y < H; ++y) {
        KESKET.push([x * RUUTU + RUUTU / 2, YLA + y * RUUTU + RUUTU / 2]);
    }
}

// The kind of every cell: the colour nearest to the one at the cell's centre.
export async function kentta(sivu) {
    const varit = await pisteet(sivu, KESKET);
    const k = new Map();
    KESKET.forEach(([kx, ky], i) => {
        const v = varit[i];
        const rgb = [v >> 16, (v >> 8) & 255, v & 255];
        let paras = null, ero = Infinity;
        for (const [nimi, c] of Object.entries(VARIT)) {
            const e = (rgb[0] - c[0]) ** 2 + (rgb[1] - c[1]) ** 2 + (rgb[2] - c[2]) ** 2;
            if (e < ero) {
                [paras, ero] = [nimi, e];
            }
        }
        k.set(`${(kx - RUUTU / 2) / RUUTU},${(ky - YLA - RUUTU / 2) / RUUTU}`, paras);
    });
    return k;
}

// The player's cell and the goal's, each when exactly one shows.
export function paikat(k) {
    const loyda = (...lajit) => [...k].filter(([, v]) => lajit.includes(v)).map(([p]) => p.split(',').map(Number));
    const pelaaja = loyda('ukkeli'), maali = loyda('maali', 'maali2');
    return { pelaaja: pelaaja.length === 1 ? pelaaja[0] : null, maali: maali.length === 1 ? maali[0] : null };
}

// The first straight run of a shortest way: its arrow key, its end cell, and whether a wall follows its end
// (a run that ends at a wall stops there by itself).
export function suunnitelma(k, alku, loppu) {
    const avain = (p) => `${p[0]},${p[1]}`;
    const mista = new Map([[avain(alku), null]]);
    const jono = [alku];
    while (jono.length) {
        const p = jono.shift();
        for (const [dx, dy] of NUOLET) {
            const q = [p[0] + dx, p[1] + dy];
            if (k.has(avain(q)) && k.get(avain(q)) !== 'seina' && !mista.has(avain(q))) {
                mista.set(avain(q), p);
                jono.push(q);
            }
        }
    }
    if (!mista.has(avain(loppu))) {
        return null;
    }
    const polku = [loppu];
    while (avain(polku[polku.length - 1]) !== avain(alku)) {
        polku.push(mista.get(avain(polku[polku.length - 1])));
    }
    polku.reverse();
    const d = [polku[1][0] - polku[0][0], polku[1][1] - polku[0][1]];
    let n = 1;
    while (n + 1 < polku.length && polku[n + 1][0] - polku[n][0] === d[0] && polku[n + 1][1] - polku[n][1] === d[1]) {
        ++n;
    }
    const jalkeen = avain([polku[n][0] + d[0], polku[n][1] + d[1]]);
    const nuoli = NUOLET.find(([dx, dy]) => dx === d[0] && dy === d[1])[2];
    return { nuoli, paate: polku[n], matka: n, seina: (k.get(jalkeen) ?? 'seina') === 'seina' };
}

// The arrow along which the most open cells lie straight ahead of cell p, and how many.
export function pisin_suora(k, p) {
    let paras = { nuoli: null, pituus: 0 };
    for (const [dx, dy, nuoli] of NUOLET) {
        let n = 0;
        while (['tyhja', 'jalki', 'maali', 'maali2'].includes(k.get(`${p[0] + (n + 1) * dx},${p[1] + (n + 1) * dy}`))) {
            ++n;
        }
        if (n > paras.pituus) {
            paras = { nuoli, pituus: n };
        }
    }
    return paras;
}

// The arrows held on the keyboard; another `ohjaus` holds them its own way (a finger on the screen).
const NAPPAIMISTO = { alas, ylos };

// Plays the maze on the screen to its goal: looks, holds the arrow of the way's next straight run until the
// player stands at its end, and again, until valmis() says the game is over. Gives up after `sekuntia`.
export async function pelaa(sivu, valmis, sekuntia = 120, ohjaus = NAPPAIMISTO) {
    const loppu = Date.now() + sekuntia * 1000;
    let pidot = 0, katseita = 0;
    const katso = () => {
        ++katseita;
        return kentta(sivu);
    };
    while (!(await valmis())) {
        if (Date.now() > loppu) {
            throw new Error(`the player gave up after ${sekuntia} s, ${pidot} holds and ${katseita} looks`);
        }
        const k = await katso();
        const { pelaaja, maali } = paikat(k);
        const reitti = pelaaja && maali ? suunnitelma(k, pelaaja, maali) : null;
        if (!reitti) {
            await new Promise((r) => setTimeout(r, 50));  // the end's flash or a half-drawn picture: look again
            continue;
        }
        ++pidot;
        await ohjaus.alas(sivu, reitti.nuoli);
        // Held to the run's end. One cell takes one 35 ms pass; the look is repeated until the player is there.
        const pito_loppuu = Date.now() + 10000;
        while (Date.now() < pito_loppuu && !(await valmis())) {
            const nyt = paikat(await katso()).pelaaja;
            if (nyt && nyt[0] === reitti.paate[0] && nyt[1] === reitti.paate[1]) {
                break;
            }
        }
        await ohjaus.ylos(sivu, reitti.nuoli);
    }
    return { pidot, katseita };
}

// A browser of its own for one group of tests (node:test's), with a profile of its own, the page of the folder
// `sivu` served, the screenshot folder `kuvat` made, and the device `laite` (a viewport, touch...): k.palvelin,
// k.selain.
export function oma_selain(sivu, kuvat, laite = {}) {
    const k = {};
    before(async () => {
        k.palvelin = await palvele(sivu);
        k.profiili = mkdtempSync(join(tmpdir(), 'rimputin-chromium-'));
        k.selain = await kaynnista(k.profiili, laite);
        mkdirSync(kuvat, { recursive: true });
    });
    after(async () => {
        await k.selain?.close();
        await k.palvelin?.sulje();
        rmSync(k.profiili, { recursive: true, force: true });
    });
    return k;
}

// The page's working folder as its program sees it (IndexedDB behind it): each file's bytes by its name, null for
// what is no regular file. The lists and the replays kept beside them.
export const kansion_tiedostot = (sivu) => sivu.evaluate(() => Object.fromEntries(FS.readdir('/rimputin')
    .filter((n) => n[0] !== '.')
    .map((n) => [n, FS.isFile(FS.stat('/rimputin/' + n).mode) ? Array.from(FS.readFile('/rimputin/' + n)) : null])))
    .then((t) => Object.fromEntries(Object.entries(t).map(([n, v]) => [n, v && Buffer.from(v)])));

// ---- Pictures of the native build ----

// The native scenario runner of the build folder `natiivi`, seeded, in a folder of its own with the pictures (and
// the given files); returns the shot it took at the script's end.
export function natiivin_kuva(natiivi, siemen, skripti, tiedostot = {}) {
    const kansio = mkdtempSync(join(tmpdir(), 'rimputin-natiivi-'));
    try {
        for (let i = 1; i <= 4; ++i) {
            copyFileSync(join(natiivi, 'kuvat', `tausta${i}.bmp`), join(kansio, `tausta${i}.bmp`));
        }
        for (const [nimi, tavut] of Object.entries(tiedostot)) {
            if (tavut) {
                writeFileSync(join(kansio, nimi), tavut);
            }
        }
        execFileSync(join(natiivi, 'tools/headless/rimputin-headless'), ['--seed', String(siemen)], {
            cwd: kansio, input: skripti + 'shot kuva.bmp\n', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' },
        });
        return lue_bmp(readFileSync(join(kansio, 'kuva.bmp')));
    } finally {
        rmSync(kansio, { recursive: true, force: true });
    }
}

// Steps of node:test's `itse` that each go on from where the one before left the page: after a failure the rest
// are skipped.
export function vaiheet(itse) {
    let kaatui = false;
    return (nimi, vaihe) => itse(nimi, async (t) => {
        if (kaatui) {
            t.skip('an earlier step failed');
            return;
        }
        try {
            await vaihe(t);
        } catch (e) {
            kaatui = true;
            throw e;
        }
    });
}

// A 24-bit BMP (as the scenario runner's shot writes) as 0xRRGGBB numbers, top row first.
export function lue_bmp(tavut) {
    const leveys = tavut.readInt32LE(18), korkeus = tavut.readInt32LE(22), alku = tavut.readUInt32LE(10);
    const rivi = Math.ceil((leveys * 3) / 4) * 4;
    const p = new Uint32Array(leveys * Math.abs(korkeus));
    for (let y = 0; y < Math.abs(korkeus); ++y) {
        const r = alku + (korkeus > 0 ? Math.abs(korkeus) - 1 - y : y) * rivi;
        for (let x = 0; x < leveys; ++x) {
            p[y * leveys + x] = (tavut[r + 3 * x + 2] << 16) | (tavut[r + 3 * x + 1] << 8) | tavut[r + 3 * x];
        }
    }
    return { leveys, korkeus: Math.abs(korkeus), p, at: (x, y) => p[y * leveys + x] };
}

// How many pixels of the rectangle differ between two pictures, `ohita(x, y, a, b)` telling the ones to pass by.
export function eroavat(a, b, x0, y0, x1, y1, ohita = () => false) {
    let n = 0;
    for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
            if (a.at(x, y) !== b.at(x, y) && !ohita(x, y, a.at(x, y), b.at(x, y))) {
                ++n;
            }
        }
    }
    return n;
}
