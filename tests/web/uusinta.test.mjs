// The page's replays in Chromium: a whole "Sokkelo, pieni" played from the pixels on the browser's own clock, the
// list's best replay downloaded through the page's control and checked by the native build (the same record as the
// page's list holds), then picked files checked by the page: that replay, a copy with one arrow changed, a file
// larger than any replay, and one the native build recorded. Before the game the control says the list has none;
// nothing the game shows or keeps changes by either control.
//
// RIMPUTIN_SIVU: the page's folder; RIMPUTIN_NATIIVI: a native build folder (its rimputin-headless checks the replay).
import { describe, it as itse } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import * as s from './selain.mjs';

const SIVU = resolve(process.env.RIMPUTIN_SIVU ?? 'dist/web');
const NATIIVI = resolve(process.env.RIMPUTIN_NATIIVI ?? 'build/native-asan');
const KUVAT = resolve(process.env.RIMPUTIN_KUVAT ?? '/tmp/rimputin-kuvat');
const SIEMEN = 777;
const NIMI = '\u00c4ij\u00e4';  // "Äijä": the name is Windows-1252 in the replay and UTF-8 on the page

// A whole "Sokkelo, pieni" of the maze of 'siemen' played by the native build to its end, by 'nimi': its replay.
function natiivi_uusinta(siemen, nimi) {
    const paikka = mkdtempSync(join(tmpdir(), 'rimputin-natiivi-'));
    try {
        const r = spawnSync('python3', [fileURLToPath(new URL('../tuki/natiivi_uusinta.py', import.meta.url)),
            join(NATIIVI, 'tools/headless/rimputin-headless'), join(NATIIVI, 'kuvat'), String(siemen), nimi,
            join(paikka, 'uusinta.rim')], { encoding: 'utf8' });
        assert.equal(r.status, 0, r.stderr);
        return readFileSync(join(paikka, 'uusinta.rim'));
    } finally {
        rmSync(paikka, { recursive: true, force: true });
    }
}

// The native check of a replay file: its exit code and its output.
function natiivi_tarkastus(tavut) {
    const paikka = mkdtempSync(join(tmpdir(), 'rimputin-uusinta-'));
    try {
        writeFileSync(join(paikka, 'uusinta.rim'), tavut);
        const r = spawnSync(join(NATIIVI, 'tools/headless/rimputin-headless'), ['--verify', join(paikka, 'uusinta.rim')], {
            encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' },
        });
        return { koodi: r.status, ulos: r.stdout, virhe: r.stderr };
    } finally {
        rmSync(paikka, { recursive: true, force: true });
    }
}

// Copies of a replay, each with the arrow of one pass that holds one turned round (left for right, up for down): one
// byte of the passes changed, found from the layout's header on. Where the player stood at a wall either way the
// copy still proves its record, so the caller takes one the native build refuses.
function *toiset_nuolet(tavut) {
    let i = 5;
    const teksti = () => { i += 1 + tavut[i]; };
    const varint = () => { while (tavut[i++] & 0x80); };
    teksti();         // the build
    i += 1;           // the mode
    varint();         // width
    varint();         // height
    i += 3 + 4;       // wall share, dead ends, kind; the generator
    teksti();         // the name
    i += 4;           // the start
    const kaanto = (m) => ((m & 0x5) << 1) | ((m & 0xa) >> 1);
    for (let b = tavut[i]; b !== 0xd0 && i < tavut.length; b = tavut[i]) {
        if ((b & 0x80) === 0 && (b & 0x0f) !== 0) {
            const muutettu = Buffer.from(tavut);
            muutettu[i] = (b & 0xf0) | kaanto(b & 0x0f);
            yield muutettu;
        }
        ++i;
        if ((b & 0xf0) === 0xc0 || b === 0x80) {
            varint();
        }
    }
}

// The picture once it stands still for 300 ms (the end of a game flashes before the menu comes).
async function seisova(sivu) {
    let kuva = null;
    await s.odota('the picture standing still', async () => {
        const ennen = kuva;
        await new Promise((r) => setTimeout(r, 300));
        kuva = await s.pikselit(sivu);
        return ennen && s.eroavat(ennen, kuva, 0, 0, 800, 600) === 0;
    });
    return kuva;
}

// The time text of a record, as the game shows it: "1:05,432".
const aikateksti = (ms) => `${Math.floor(ms / 60000)}:${String(Math.floor(ms / 1000) % 60).padStart(2, '0')},${String(ms % 1000).padStart(3, '0')}`;

describe('the page\'s replays in Chromium', () => {
    const k = s.oma_selain(SIVU, KUVAT);
    const it = s.vaiheet(itse);
    let sivu, lista, tietue, ladattu;
    const tulosrivi = () => sivu.locator('#uusintatulos').innerText();
    const tarkasta = async (tiedosto) => {
        const ennen = await tulosrivi();
        await sivu.setInputFiles('#uusintatiedosto', tiedosto);
        return s.odota('the line of the check', async () => { const r = await tulosrivi(); return r !== ennen && r; });
    };

    it('says the list has no replay before any game, and downloads nothing', async () => {
        sivu = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}`);
        await s.paina(sivu, 'Enter');
        await s.kirjoita(sivu, NIMI);
        await s.paina(sivu, 'Enter');  // the menu, "Sokkelo, pieni" selected
        // The screen the game shows, as the page hears of it (1: the menu).
        await sivu.evaluate(() => {
            const kuuli = Module.nakymaVaihtui;
            Module.nakymaVaihtui = (tila) => { window.nakyma = tila; kuuli(tila); };
        });
        let lataukset = 0;
        sivu.on('download', () => ++lataukset);
        await sivu.click('#uusinnat summary');
        await sivu.click('#lataa');
        assert.match(await tulosrivi(), /ei ole uusintaa/);
        await new Promise((r) => setTimeout(r, 300));
        assert.equal(lataukset, 0);
    });

    it('plays a whole "Sokkelo, pieni" on the browser\'s clock and keeps its replay beside the list', async () => {
        await s.paina(sivu, 'Enter');
        await s.pelaa(sivu, async () => Object.keys(await s.kansion_tiedostot(sivu)).some((n) => n.endsWith('.rim')));
        await s.odota('the menu after the game', () => sivu.evaluate(() => window.nakyma === 1));
        lista = await s.kansion_tiedostot(sivu);
        const rivit = Buffer.from(lista['Sokkelo1.top']).toString('latin1').split('\r\n');
        tietue = { nimi: Buffer.from(rivit[0], 'latin1').toString('latin1'), aika: Number(rivit[1]), tarkiste: rivit[2] };
        assert.equal(tietue.nimi, NIMI);
        assert.ok(lista[`Sokkelo1-${tietue.tarkiste}.rim`], `no replay of ${tietue.tarkiste} in ${Object.keys(lista)}`);
    });

    it('downloads the best replay under the name the folder keeps it, and the native build proves the list\'s record with it', async () => {
        const [lataus] = await Promise.all([sivu.waitForEvent('download'), sivu.click('#lataa')]);
        assert.equal(lataus.suggestedFilename(), `Sokkelo1-${tietue.tarkiste}.rim`);
        const paikka = mkdtempSync(join(tmpdir(), 'rimputin-lataus-'));
        try {
            await lataus.saveAs(join(paikka, lataus.suggestedFilename()));
            ladattu = readFileSync(join(paikka, lataus.suggestedFilename()));
        } finally {
            rmSync(paikka, { recursive: true, force: true });
        }
        assert.deepEqual(ladattu, Buffer.from(lista[`Sokkelo1-${tietue.tarkiste}.rim`]));
        const n = natiivi_tarkastus(ladattu);
        assert.equal(n.koodi, 0, n.virhe);
        assert.equal(n.ulos, `mode: 1 Sokkelo, pieni\nname: ${NIMI}\ntime: ${tietue.aika} ms ${aikateksti(tietue.aika)}\n`);

        // The control follows the menu: "Sokkelo, iso" selected, whose list has no replay yet.
        const valikko = await seisova(sivu);
        await s.paina(sivu, 'ArrowDown');
        await s.odota_kuvaa(sivu, 'the menu on "Sokkelo, iso"', (p) => s.eroavat(p, valikko, 0, 0, 800, 600) > 0);
        await sivu.click('#lataa');
        assert.match(await tulosrivi(), /ei ole uusintaa/);
        await s.paina(sivu, 'ArrowUp');
    });

    it('checks picked files: the replay proves its record, a changed arrow or too large a file is refused', async () => {
        const kuva = await seisova(sivu);
        assert.equal(await tarkasta({ name: 'paras.rim', mimeType: 'application/octet-stream', buffer: ladattu }),
                     `Kelpaa: 1 Sokkelo, pieni, ${NIMI}, ${aikateksti(tietue.aika)}`);

        let muutettu = null, syy = null;
        for (const m of toiset_nuolet(ladattu)) {
            const n = natiivi_tarkastus(m);
            if (n.koodi === 1) {
                [muutettu, syy] = [m, n.virhe.replace(/^.*: refused: /, '').trim()];
                break;
            }
        }
        assert.ok(muutettu, 'the native build takes the replay with any one arrow turned round');
        assert.equal(await tarkasta({ name: 'muutettu.rim', mimeType: 'application/octet-stream', buffer: muutettu }),
                     `Ei kelpaa: ${syy}`);

        const suuri = Buffer.concat([ladattu, Buffer.alloc((1 << 20) + 1 - ladattu.length)]);
        assert.equal(await tarkasta({ name: 'suuri.rim', mimeType: 'application/octet-stream', buffer: suuri }),
                     'Ei kelpaa: tiedosto on liian suuri uusinnaksi.');

        // The game is where it was: the same menu, the same files.
        await s.odota_kuvaa(sivu, 'the menu as before the checks', (p) => s.eroavat(p, kuva, 0, 0, 800, 600) === 0);
        assert.deepEqual(await s.kansion_tiedostot(sivu), lista);
        assert.deepEqual(sivu.virheet, []);
    });

    it('takes a replay the native build recorded, with the time the native build proves', async () => {
        const nimi = 'Natiivi \u00e4ij\u00e4';
        const natiivi = natiivi_uusinta(4242, nimi);
        const n = natiivi_tarkastus(natiivi);
        assert.equal(n.koodi, 0, n.virhe);
        const aika = Number(/\ntime: (\d+) ms /.exec(n.ulos)?.[1]);
        assert.equal(n.ulos, `mode: 1 Sokkelo, pieni\nname: ${nimi}\ntime: ${aika} ms ${aikateksti(aika)}\n`);
        assert.equal(await tarkasta({ name: 'natiivi.rim', mimeType: 'application/octet-stream', buffer: natiivi }),
                     `Kelpaa: 1 Sokkelo, pieni, ${nimi}, ${aikateksti(aika)}`);
        assert.deepEqual(await s.kansion_tiedostot(sivu), lista);
        assert.deepEqual(sivu.virheet, []);
    });

    it('speaks English on an English page', async () => {
        const en = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}&kieli=en`, await k.selain.newPage());
        await en.click('#uusinnat summary');
        await en.setInputFiles('#uusintatiedosto', { name: 'paras.rim', mimeType: 'application/octet-stream', buffer: ladattu });
        await s.odota('the English line', async () => /^Verified: 1 Maze, small, /.test(await en.locator('#uusintatulos').innerText()));
        await en.close();
    });
});
