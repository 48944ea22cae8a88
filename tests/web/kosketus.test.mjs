// The page on a phone and on dense screens, in Chromium: the whole picture inside a phone's viewport upright and
// on its side, as large as fits, and on a desktop at 125 % as large as fits in CSS pixels, every screen pixel
// the picture's own colour or a blend of the picture pixels it covers; a whole "Sokkelo, pieni" played with touch
// alone (a tap, the name typed into the page's text field, swipes held on the picture), the record shown, and the
// back control as Escape; the help under the picture in the game's language. The pages' screenshots are saved
// in RIMPUTIN_KUVAT (/tmp/rimputin-kuvat).
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';

import * as s from './selain.mjs';

const SIVU = resolve(process.env.RIMPUTIN_SIVU ?? 'dist/web');
const NATIIVI = resolve(process.env.RIMPUTIN_NATIIVI ?? 'build/native-asan');
const KUVAT = resolve(process.env.RIMPUTIN_KUVAT ?? '/tmp/rimputin-kuvat');
const SIEMEN = 4242;
const NIMI = '\u00c4ij\u00e4';  // "Äijä"
const PYSTY = { width: 390, height: 844 }, VAAKA = { width: 844, height: 390 };
const PUHELIN = { viewport: PYSTY, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const natiivi = (skripti, tiedostot) => s.natiivin_kuva(NATIIVI, SIEMEN, skripti, tiedostot);

const oma = (laite) => s.oma_selain(SIVU, KUVAT, laite);

// Where the picture is on the page: its CSS rectangle, the viewport, and the screen's pixels per CSS pixel.
const paikka = (sivu) => sivu.evaluate(() => {
    const r = document.getElementById('kuva').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio };
});

// The screenshot of the viewport, in the screen's pixels, cut to the rectangle (screen pixels) and read as
// 0xRRGGBB numbers by the page's own image decoder.
async function kuvakaappaus(sivu, tiedosto, x0, y0, w, h) {
    const png = await sivu.screenshot({ path: tiedosto });
    const base64 = await sivu.evaluate(async ([png, x0, y0, w, h]) => {
        const kuva = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
        const kangas = new OffscreenCanvas(w, h);
        kangas.getContext('2d').drawImage(kuva, -x0, -y0);
        const d = kangas.getContext('2d').getImageData(0, 0, w, h).data;
        let bitit = '';
        for (let i = 0; i < d.length; i += 0x8000) {
            bitit += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        }
        return btoa(bitit);
    }, [png.toString('base64'), x0, y0, w, h]);
    const rgba = Buffer.from(base64, 'base64');
    const p = new Uint32Array(w * h);
    for (let i = 0; i < p.length; ++i) {
        p[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    }
    return { p, at: (x, y) => p[y * w + x] };
}

// The page shows the game's picture whole inside the viewport, on whole screen pixels (as near as the layout's
// sixty-fourths of a CSS pixel come), each screen pixel that lies
// within one picture pixel in that pixel's colour and each on a border between the colours of the picture pixels
// it covers (a channel may be off by 2). Returns the picture's place.
async function nayttaa_kuvan(sivu, tiedosto) {
    const p = await paikka(sivu);
    assert.ok(p.x >= 0 && p.y >= 0 && p.x + p.w <= p.vw + 0.01 && p.y + p.h <= p.vh + 0.01,
              `the picture ${JSON.stringify(p)} is not inside the viewport`);
    const [X, Y, W, H] = [p.x, p.y, p.w, p.h].map((v) => Math.round(v * p.dpr));
    assert.ok(Math.abs(p.x * p.dpr - X) < 0.05 && Math.abs(p.y * p.dpr - Y) < 0.05, `the picture is not on whole screen pixels: ${JSON.stringify(p)}`);
    const lahde = await s.pikselit(sivu);
    const nakyy = await kuvakaappaus(sivu, tiedosto, X, Y, W, H);
    const fx = W / 800, fy = H / 600;
    const kanava = (v, c) => (v >> (8 * c)) & 255;
    let vaarin = 0, ensimmainen = null;
    for (let y = 0; y < H; ++y) {
        const j0 = Math.floor(y / fy + 1e-9), j1 = Math.min(599, Math.ceil((y + 1) / fy - 1e-9) - 1);
        for (let x = 0; x < W; ++x) {
            const i0 = Math.floor(x / fx + 1e-9), i1 = Math.min(799, Math.ceil((x + 1) / fx - 1e-9) - 1);
            const v = nakyy.at(x, y);
            for (let c = 0; c < 3; ++c) {
                let pienin = 255, suurin = 0;
                for (let j = j0; j <= j1; ++j) {
                    for (let i = i0; i <= i1; ++i) {
                        pienin = Math.min(pienin, kanava(lahde.at(i, j), c));
                        suurin = Math.max(suurin, kanava(lahde.at(i, j), c));
                    }
                }
                if (kanava(v, c) < pienin - 2 || kanava(v, c) > suurin + 2) {
                    ++vaarin;
                    ensimmainen ??= `screen pixel (${x}, ${y}) is #${v.toString(16).padStart(6, '0')}, picture pixels (${i0}-${i1}, ${j0}-${j1})`;
                    break;
                }
            }
        }
    }
    assert.equal(vaarin, 0, `${vaarin} screen pixels are none of the picture's colours: ${ensimmainen}`);
    return p;
}

// A finger on the picture: pressed at its centre and moved 40 CSS px the arrow's way, held until let go.
const SUUNNAT = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
const kosketa = (sivu, tyyppi, pisteet) => sivu.cdp.send('Input.dispatchTouchEvent', {
    type: tyyppi, touchPoints: pisteet.map(([x, y]) => ({ x, y, id: 1 })),
});
const SORMI = {
    alas: async (sivu, nuoli) => {
        const p = await paikka(sivu);
        const [cx, cy] = [p.x + p.w / 2, p.y + p.h / 2];
        const [dx, dy] = SUUNNAT[nuoli];
        await kosketa(sivu, 'touchStart', [[cx, cy]]);
        for (const matka of [10, 25, 40]) {
            await kosketa(sivu, 'touchMove', [[cx + dx * matka, cy + dy * matka]]);
        }
    },
    ylos: (sivu) => kosketa(sivu, 'touchEnd', []),
};
const napauta = async (sivu) => {
    const p = await paikka(sivu);
    await sivu.touchscreen.tap(p.x + p.w / 2, p.y + p.h / 2);
};

const tulostiedosto = (sivu) => sivu.evaluate(() => {
    try {
        return Array.from(FS.readFile('/rimputin/Sokkelo1.top'));
    } catch {
        return null;
    }
}).then((t) => (t ? Buffer.from(t) : null));
const punaisia = (kuva) => {
    let n = 0;
    for (let y = 110; y < 485; ++y) {
        for (let x = 450; x < 790; ++x) {
            n += kuva.at(x, y) === 0xff0000 ? 1 : 0;
        }
    }
    return n;
};

describe('the page on a phone, with touch', () => {
    const k = oma({ ...PUHELIN, locale: 'fi-FI' });
    let sivu;

    it('shows the whole picture as large as fits, upright and on its side', async () => {
        sivu = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}`);
        for (const [koko, nimi] of [[PYSTY, 'pysty'], [VAAKA, 'vaaka'], [PYSTY, 'pysty']]) {
            await sivu.setViewportSize(koko);
            await new Promise((r) => setTimeout(r, 300));  // the page has fitted the picture and shown it
            const p = await nayttaa_kuvan(sivu, join(KUVAT, `puhelin_${nimi}_fi.png`));
            // As large as fits: it fills the viewport's width or its height (one screen pixel may be rounded off).
            assert.ok(p.vw - p.w < 1 || p.vh - p.h < 1, `${nimi}: the picture ${p.w} x ${p.h} in ${p.vw} x ${p.vh}`);
            console.log(`phone ${nimi} ${p.vw} x ${p.vh} at ${p.dpr}x: the picture ${p.w.toFixed(2)} x ${p.h.toFixed(2)} CSS px`);
        }
        assert.deepEqual(sivu.virheet, []);
    });

    it('plays a whole "Sokkelo, pieni" by touch alone, the name typed into a text field', async () => {
        await napauta(sivu);  // Enter on the title
        await s.odota_kuvaa(sivu, 'the name entry', (kuva) => s.eroavat(kuva, natiivi('wait 50\nkey Return\nwait 50\n'), 0, 0, 800, 600) === 0);
        assert.equal(await sivu.evaluate(() => document.activeElement?.id), 'nimikentta', 'the text field has not the focus');
        // The phone's keyboard types into the field without key events of its own, and deletes there too.
        await sivu.cdp.send('Input.insertText', { text: `${NIMI}x` });
        await sivu.evaluate(() => document.getElementById('nimikentta').dispatchEvent(
            new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true, bubbles: true })));
        const nimi = natiivi(`wait 50\nkey Return\nwait 50\ntype ${NIMI}\nwait 50\n`);
        await s.odota_kuvaa(sivu, 'the name entry with the typed name', (kuva) => s.eroavat(kuva, nimi, 0, 0, 800, 600) === 0);
        await s.paina(sivu, 'Enter');  // the keyboard's Enter, in the field
        const valikko = natiivi(`wait 50\nkey Return\ntype ${NIMI}\nkey Return\nwait 100\n`);
        await s.odota_kuvaa(sivu, 'the menu', (kuva) => s.eroavat(kuva, valikko, 0, 0, 800, 600) === 0);
        assert.notEqual(await sivu.evaluate(() => document.activeElement?.id), 'nimikentta', 'the text field kept the focus');

        await napauta(sivu);  // "Sokkelo, pieni"
        await s.odota('the maze with a player and a goal', async () => {
            const { pelaaja, maali } = s.paikat(await s.kentta(sivu));
            return pelaaja && maali;
        });
        const pelattu = await s.pelaa(sivu, async () => (await tulostiedosto(sivu)) !== null, 120, SORMI);
        console.log(`"Sokkelo, pieni" played by touch with ${pelattu.pidot} swipes and ${pelattu.katseita} looks`);
        await s.odota_kuvaa(sivu, 'the menu with the new record in red', (kuva) => punaisia(kuva) > 0);
        assert.deepEqual(Buffer.from(await tulostiedosto(sivu)).subarray(0, 4), Buffer.from([0xc4, 0x69, 0x6a, 0xe4]));
        await sivu.screenshot({ path: join(KUVAT, 'puhelin_ennatys_fi.png') });
        assert.deepEqual(sivu.virheet, []);
    });

    it('scrolls the menu\'s list with swipes on it, as a and z do, and the back control is Escape', async () => {
        // The record twenty times over, a list longer than the menu's fifteen rows, stored where the page reads it.
        const lista = Buffer.concat(Array(20).fill(await tulostiedosto(sivu)));
        await sivu.evaluate((tavut) => new Promise((valmis) => {
            FS.writeFile('/rimputin/Sokkelo1.top', new Uint8Array(tavut));
            IDBFS.syncfs(FS.lookupPath('/rimputin').node.mount, false, valmis);
        }), Array.from(lista));
        await sivu.reload();
        await sivu.waitForFunction(() => window.Module && Module.ensimmainenKuva > 0, null, { timeout: 15000 });
        // With the replay kept beside the list: its best record is still the same one, which the menu offers to watch.
        const tiedostot = { ...await s.kansion_tiedostot(sivu), 'Sokkelo1.top': lista };
        const takaisin = await sivu.locator('#takaisin').boundingBox();
        await sivu.touchscreen.tap(takaisin.x + takaisin.width / 2, takaisin.y + takaisin.height / 2);  // the title's Escape
        const valikko = 'wait 50\nkey Escape\nwait 100\n';
        let edellinen = natiivi(valikko, tiedostot);
        await s.odota_kuvaa(sivu, 'the menu with the list', (kuva) => s.eroavat(kuva, edellinen, 0, 0, 800, 600) === 0);
        // A finger on the list, moved up 45 CSS px: two rows on (z, z); then down 25 px: one row back (a).
        const p = await paikka(sivu);
        const [x, y] = [p.x + (620 * p.w) / 800, p.y + (300 * p.h) / 600];
        for (const [matkat, kirjoitettu] of [[[-10, -25, -45], 'zz'], [[10, 25], 'zza']]) {
            await kosketa(sivu, 'touchStart', [[x, y]]);
            for (const m of matkat) {
                await kosketa(sivu, 'touchMove', [[x, y + m]]);
            }
            await kosketa(sivu, 'touchEnd', []);
            const odotus = natiivi(`${valikko}type ${kirjoitettu}\nwait 100\n`, tiedostot);
            assert.ok(s.eroavat(odotus, edellinen, 0, 0, 800, 600) > 0, `"${kirjoitettu}" does not scroll the native list`);
            edellinen = odotus;
            await s.odota_kuvaa(sivu, `the list scrolled as "${kirjoitettu}" scrolls it`, (kuva) => s.eroavat(kuva, odotus, 0, 0, 800, 600) === 0);
        }
    });

    it('takes the back control beside the picture as Escape: in the menu it ends the game', async () => {
        const nappi = await sivu.locator('#takaisin').boundingBox();
        const p = await paikka(sivu);
        assert.ok(nappi.y >= p.y + p.h - 0.01 || nappi.x >= p.x + p.w - 0.01, 'the back control is over the picture');
        await sivu.touchscreen.tap(nappi.x + nappi.width / 2, nappi.y + nappi.height / 2);
        await sivu.waitForSelector('#loppu:not([hidden])', { timeout: 10000 });
    });
});

describe('the help under the picture, in the game\'s language', () => {
    const k = oma({ ...PUHELIN, locale: 'en-GB' });

    it('speaks the language the game speaks, and the picture stays whole with the help open', async () => {
        // [address, its language, the help's title]
        const tapaukset = [['?kieli=fi', 'fi', 'Näin pelaat'], ['', 'en', 'How to play'], ['?kieli=en-US', 'en', 'How to play']];
        for (const [haku, kieli, otsikko] of tapaukset) {
            const sivu = await s.avaa(k.selain, `${k.palvelin.osoite}${haku}${haku ? '&' : '?'}seed=${SIEMEN}`);
            assert.equal(await sivu.evaluate(() => document.documentElement.lang), kieli, haku);
            assert.equal(await sivu.locator('#ohje summary').innerText(), otsikko, haku);
            await sivu.locator('#ohje summary').tap();
            const teksti = await sivu.locator('#ohje').innerText();
            assert.ok(teksti.includes('Enter') && teksti.length > 200, `${haku}: ${teksti}`);
            assert.ok(!teksti.includes(kieli === 'fi' ? 'Swipe' : 'Pyyhkäise'), `${haku}: both languages show`);
            await nayttaa_kuvan(sivu, join(KUVAT, `puhelin_ohje_${kieli}.png`));
            await sivu.setViewportSize(VAAKA);
            await new Promise((r) => setTimeout(r, 300));
            await nayttaa_kuvan(sivu, join(KUVAT, `puhelin_vaaka_${kieli}.png`));
            await sivu.setViewportSize(PYSTY);
            assert.deepEqual(sivu.virheet, []);
        }
    });
});

describe('the page on a desktop at 125 %', () => {
    const k = oma({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1.25 });

    it('shows the picture at 800 x 600 CSS px, not at 640 x 480, each screen pixel of the picture\'s colours', async () => {
        const sivu = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}`);
        await new Promise((r) => setTimeout(r, 300));
        const p = await nayttaa_kuvan(sivu, join(KUVAT, 'tyopoyta_125.png'));
        assert.deepEqual([p.w, p.h], [800, 600]);
        assert.equal(await sivu.isHidden('#takaisin'), true, 'a back control without touch');
        assert.deepEqual(sivu.virheet, []);
    });

    it('keeps its files within 500 KB', () => {
        const tavut = readdirSync(SIVU).reduce((n, f) => n + statSync(join(SIVU, f)).size, 0);
        console.log(`the page's files: ${tavut} bytes`);
        assert.ok(tavut <= 500 * 1024, `${tavut} bytes`);
    });
});
