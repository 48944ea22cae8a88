// The game's page in a real browser: Debian's Chromium, headless, driven from here, the page served from a web
// server on 127.0.0.1 that the test starts and stops. The title, a name with "ä" typed, a whole "Sokkelo, pieni"
// played from the canvas's pixels to the goal, the record red in the menu and kept across a reload, a browser
// restart and two tabs, the same mazes and pictures as the native build. The page's pace and its load on the
// browser's main thread are measured and printed beside their targets (figures, not assertions).
//
// A game that ends while another tab holds the result lists keeps its result in the player's store and says so at
// the foot of the menu; the next start stores it in its list, once. One that ends when the browser stores nothing
// more keeps it in memory until the next game.
//
// The page names itself and links its manifest and its icon (the native build's icon, drawn as SVG); its service
// worker keeps its files, so that with the server stopped the page starts again at its address and a whole game
// is played; a new build's worker replaces them.
//
// RIMPUTIN_SIVU: the page's folder (dist/web); RIMPUTIN_NATIIVI: a native build folder (its scenario runner
// tools/headless/rimputin-headless and its pictures kuvat/ give the pictures the page must show); RIMPUTIN_KUVAT:
// where the pictures of the menu's notices are saved (/tmp/rimputin-kuvat).
import { after, before, describe, it as itse } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import * as s from './selain.mjs';

const SIVU = resolve(process.env.RIMPUTIN_SIVU ?? 'dist/web');
const NATIIVI = resolve(process.env.RIMPUTIN_NATIIVI ?? 'build/native-asan');
const KUVAT = resolve(process.env.RIMPUTIN_KUVAT ?? '/tmp/rimputin-kuvat');
const SIEMEN = 4242;
const NIMI = '\u00c4ij\u00e4';  // "Äijä": typed on the keys of a Finnish keyboard
const NIMI_1252 = Buffer.from([0xc4, 0x69, 0x6a, 0xe4]);

const natiivi = (skripti, tiedostot) => s.natiivin_kuva(NATIIVI, SIEMEN, skripti, tiedostot);

// The result file as the page keeps it, read through the program's file system (IndexedDB behind it).
const tulostiedosto = (sivu) => sivu.evaluate(() => {
    try {
        return Array.from(FS.readFile('/rimputin/Sokkelo1.top'));
    } catch {
        return null;
    }
}).then((t) => (t ? Buffer.from(t) : null));

// Records of a result file: [name bytes, time, checksum] per three CR LF lines.
function tietueet(tavut) {
    const rivit = tavut.toString('latin1').split('\r\n');
    assert.equal(rivit.pop(), '', 'the file ends in CR LF');
    const t = [];
    for (let i = 0; i + 2 < rivit.length; i += 3) {
        t.push({ nimi: Buffer.from(rivit[i], 'latin1'), aika: Number(rivit[i + 1]), tarkiste: rivit[i + 2] });
    }
    return t;
}

// How many pixels of a rectangle of the picture pass the test on their 0xRRGGBB value.
function laske(kuva, x0, y0, w, h, ehto) {
    let n = 0;
    for (let y = y0; y < y0 + h; ++y) {
        for (let x = x0; x < x0 + w; ++x) {
            n += ehto(kuva.at(x, y)) ? 1 : 0;
        }
    }
    return n;
}
// Red (#FF0000) pixels in the menu's result list (fifteen rows of 25 pixels from y 110): the new record is red.
const punaisia = (kuva) => laske(kuva, 450, 110, 340, 375, (v) => v === 0xff0000);
// Dark text pixels in the first row's name and time columns.
const tekstia = (kuva) => laske(kuva, 475, 110, 315, 18, (v) => ((v >> 16) + ((v >> 8) & 255) + (v & 255)) / 3 < 90);

// Reloads the page and waits for its first picture.
async function uudelleen(sivu) {
    await sivu.reload();
    await sivu.waitForFunction(() => window.Module && Module.ensimmainenKuva > 0, null, { timeout: 15000 });
}

const mittaukset = [];  // the figures printed at the end
const tulosta = (rivi) => mittaukset.push(rivi);

// The main thread's share of the wall-clock time over `ms`, from Chromium's own counters: time spent in tasks
// and the thread's processor time.
async function kuorma(sivu, ms) {
    await sivu.cdp.send('Performance.enable');
    const lue = async () => Object.fromEntries((await sivu.cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const a = await lue();
    await new Promise((r) => setTimeout(r, ms));
    const l = await lue();
    const aika = l.Timestamp - a.Timestamp;
    return { tehtavat: (100 * (l.TaskDuration - a.TaskDuration)) / aika, suoritin: (100 * (l.ThreadTime - a.ThreadTime)) / aika };
}

// Counts the page's delayed tasks (the scheduler's, which the game's precise sleeps use) until the function it
// returns is called, which gives the counts: those set as the game went to sleep, each a wake of the game when it
// comes, and those the page's own tasks set again on the way.
const laske_ajastimet = (sivu) => sivu.evaluate(() => {
    if (typeof scheduler == 'undefined' || !scheduler.postTask) {
        return;
    }
    const alkuperainen = scheduler.postTask;
    const maarat = { pelista: 0, sivulta: 0 };
    let tehtavassa = false;
    scheduler.postTask = (tehtava, valinnat) => {
        maarat[tehtavassa ? 'sivulta' : 'pelista']++;
        return alkuperainen.call(scheduler, () => {
            tehtavassa = true;
            try {
                return tehtava();
            } finally {
                tehtavassa = false;
            }
        }, valinnat);
    };
    window.ajastimet_luettu = () => {
        scheduler.postTask = alkuperainen;
        return maarat;
    };
});
const luetut_ajastimet = (sivu) => sivu.evaluate(() => window.ajastimet_luettu?.() ?? null);

// Playing passes from the moments of the game's presents: a pass presents once, or a few times within a
// millisecond or two when it also steps or blinks the goal.
function kierrokset(hetket) {
    const alut = hetket.filter((t, i) => i === 0 || t - hetket[i - 1] > 10);
    const valit = alut.slice(1).map((t, i) => t - alut[i]).sort((a, b) => a - b);
    return { n: valit.length, keskiarvo: valit.reduce((a, b) => a + b, 0) / valit.length, mediaani: valit[valit.length >> 1] };
}

const vaiheet = () => s.vaiheet(itse);

describe('the page in Chromium', () => {
    let palvelin, profiili, selain, sivu;
    const it = vaiheet();
    const osoite = () => `${palvelin.osoite}?seed=${SIEMEN}`;

    before(async () => {
        palvelin = await s.palvele(SIVU);
        profiili = mkdtempSync(join(tmpdir(), 'rimputin-chromium-'));
        selain = await s.kaynnista(profiili);
    });

    after(async () => {
        await selain?.close();
        await palvelin?.sulje();
        rmSync(profiili, { recursive: true, force: true });
        console.log(mittaukset.join('\n'));
    });

    it('shows the title picture the native build shows, within a second of the load', async () => {
        sivu = await s.avaa(selain, osoite());
        const ensimmainen = await sivu.evaluate(() => Module.ensimmainenKuva);
        await uudelleen(sivu);
        const toinen = await sivu.evaluate(() => Module.ensimmainenKuva);
        tulosta(`title picture shown ${ensimmainen.toFixed(0)} ms after the start of the load in a fresh browser, ` +
                `${toinen.toFixed(0)} ms after a reload (target 1000 ms)`);
        const kuva = await s.pikselit(sivu);
        assert.equal(s.eroavat(kuva, natiivi('wait 50\n'), 0, 0, 800, 600), 0, 'the title differs from the native one');
        await new Promise((r) => setTimeout(r, 500));  // the title has stood still long enough to count as still
        const k = await kuorma(sivu, 3000);
        tulosta(`title screen: main thread busy ${k.tehtavat.toFixed(1)} % in tasks, ${k.suoritin.toFixed(1)} % processor time (target 1 %)`);
        assert.deepEqual(sivu.virheet, []);
    });

    it('takes a name with "ä" typed on its own key', async () => {
        await s.paina(sivu, 'Enter');
        await s.kirjoita(sivu, NIMI);
        const odotus = natiivi(`wait 50\nkey Return\nwait 50\ntype ${NIMI}\nwait 50\n`);
        await s.odota_kuvaa(sivu, 'the name entry with the typed name', (k) => s.eroavat(k, odotus, 0, 0, 800, 600) === 0);
    });

    it('plays a whole "Sokkelo, pieni" from the pixels to the goal, with the maze the native build makes', async () => {
        await s.paina(sivu, 'Enter');  // the name accepted: the menu, "Sokkelo, pieni" selected
        const valikko = natiivi(`wait 50\nkey Return\ntype ${NIMI}\nkey Return\nwait 100\n`);
        await s.odota_kuvaa(sivu, 'the menu', (k) => s.eroavat(k, valikko, 0, 0, 800, 600) === 0);
        await s.paina(sivu, 'Enter');
        const maali = new Set([0x00ff00, 0x0000ff]);  // the goal blinks between two colours
        const odotus = natiivi(`wait 50\nkey Return\ntype ${NIMI}\nkey Return\nwait 50\nkey Return\nwait 100\n`);
        await s.odota('the maze with a player and a goal', async () => {
            const { pelaaja, maali: m } = s.paikat(await s.kentta(sivu));
            return pelaaja && m;
        });
        // Everything under the heads-up line (whose time runs) is the native maze; the goal may have blinked.
        const erot = s.eroavat(await s.pikselit(sivu), odotus, 0, 30, 800, 600, (x, y, a, b) => maali.has(a) && maali.has(b));
        assert.equal(erot, 0, `the maze of seed ${SIEMEN} differs from the native build's in ${erot} pixels`);

        // The pace: three seconds of passes with the player standing, nothing else asked of the page. The timers
        // are counted afterwards, since counting them costs the page a little of its own.
        await sivu.evaluate(() => { Module.esitykset = []; });
        const k = await kuorma(sivu, 3000);
        const kk = kierrokset(await sivu.evaluate(() => { const h = Module.esitykset; Module.esitykset = null; return h; }));
        await laske_ajastimet(sivu);
        await new Promise((r) => setTimeout(r, 1000));
        const ajastimet = await luetut_ajastimet(sivu);
        // The desktop's pass waits for the first tick past 34 ms and then sleeps the loop's 1 ms: 36 ms and what
        // its sleeps oversleep.
        tulosta(`playing pass: ${kk.keskiarvo.toFixed(2)} ms on average, median ${kk.mediaani.toFixed(2)} ms, over ${kk.n} passes ` +
                '(the desktop\'s at least 36 ms; target 36 ms + 3 % = 37.08 ms)');
        tulosta(`playing: main thread busy ${k.tehtavat.toFixed(1)} % in tasks, ${k.suoritin.toFixed(1)} % processor time (target 3 %)`);
        // The browser's own floor beside it: a page that only puts a rectangle as large as the running time's
        // field on a canvas of the game's size at the game's pace.
        const paljas = await selain.newPage();
        await paljas.setContent(`<canvas id="k" width="800" height="600"></canvas><script>
            const c = document.getElementById('k').getContext('2d', { alpha: false, desynchronized: true });
            let n = 0;
            setInterval(() => { const p = new ImageData(100, 20); p.data.fill(++n & 255); c.putImageData(p, 600, 5); }, 36);
            </script>`);
        paljas.cdp = await selain.newCDPSession(paljas);
        await new Promise((r) => setTimeout(r, 500));
        const pk = await kuorma(paljas, 3000);
        await paljas.close();
        await sivu.bringToFront();
        tulosta(`playing: for comparison, a bare page drawing 100 x 20 pixels every 36 ms: main thread busy ` +
                `${pk.tehtavat.toFixed(1)} % in tasks, ${pk.suoritin.toFixed(1)} % processor time`);
        if (ajastimet) {
            const passilta = (n) => (n * kk.keskiarvo / 1000).toFixed(1);
            tulosta(`playing: the game woke ${passilta(ajastimet.pelista)} times a pass, the page set ` +
                    `${passilta(ajastimet.pelista + ajastimet.sivulta)} timers a pass`);
        }
        assert.ok(kk.n > 50, `only ${kk.n} passes in 3 s`);

        // Losing the keyboard lets go of a held key: the player, sent along a straight way, stops after its first
        // cell although no key-up came.
        const alku = s.paikat(await s.kentta(sivu)).pelaaja;
        const suora = s.pisin_suora(await s.kentta(sivu), alku);
        assert.ok(suora.pituus >= 3, `no straight way of three cells from the start of the maze of seed ${SIEMEN}`);
        await s.alas(sivu, suora.nuoli);
        await s.odota('the player moving', async () => String(s.paikat(await s.kentta(sivu)).pelaaja) !== String(alku));
        await sivu.evaluate(() => window.dispatchEvent(new Event('blur')));
        const pysahtyi = String(s.paikat(await s.kentta(sivu)).pelaaja);
        // Five passes more: a key still held would move the player on by a cell in each.
        await sivu.evaluate(() => { Module.esitykset = []; });
        await s.odota('five more passes', async () => kierrokset(await sivu.evaluate(() => Module.esitykset)).n >= 5);
        await sivu.evaluate(() => { Module.esitykset = null; });
        assert.equal(String(s.paikat(await s.kentta(sivu)).pelaaja), pysahtyi, 'the player moved on after the page lost the keyboard');
        await s.ylos(sivu, suora.nuoli);

        // Taps of 20 ms, shorter than a pass, there and back along the way to the goal: each moves one cell.
        const takaisin = { ArrowLeft: 'ArrowRight', ArrowRight: 'ArrowLeft', ArrowUp: 'ArrowDown', ArrowDown: 'ArrowUp' };
        const k0 = await s.kentta(sivu);
        const { pelaaja: p0, maali: m0 } = s.paikat(k0);
        const meno = s.suunnitelma(k0, p0, m0).nuoli;
        for (let i = 0; i < 10; ++i) {
            const ennen = s.paikat(await s.kentta(sivu)).pelaaja;
            const nuoli = i % 2 === 0 ? meno : takaisin[meno];
            await s.alas(sivu, nuoli);
            await new Promise((r) => setTimeout(r, 20));
            await s.ylos(sivu, nuoli);
            await new Promise((r) => setTimeout(r, 150));  // four passes: the step has long been taken
            const jalkeen = s.paikat(await s.kentta(sivu)).pelaaja;
            const matka = Math.abs(jalkeen[0] - ennen[0]) + Math.abs(jalkeen[1] - ennen[1]);
            assert.equal(matka, 1, `tap ${i + 1} (${nuoli}, 20 ms) moved the player ${matka} cells`);
        }
        tulosta('taps of 20 ms: 10 of 10 moved the player one cell');

        const pelattu = await s.pelaa(sivu, async () => (await tulostiedosto(sivu)) !== null);
        tulosta(`"Sokkelo, pieni" played to the goal with ${pelattu.pidot} holds and ${pelattu.katseita} looks`);
    });

    it('records the result in Windows-1252 and shows it red in the menu', async () => {
        await s.odota_kuvaa(sivu, 'the menu with the new record in red', (k) => punaisia(k) > 0);
        const [tietue, ...muut] = tietueet(await tulostiedosto(sivu));
        assert.equal(muut.length, 0);
        assert.deepEqual(tietue.nimi, NIMI_1252);
        assert.ok(tietue.aika > 0 && tietue.tarkiste.length === 9, `record ${JSON.stringify(tietue)}`);
    });

    // The menu after a fresh start (Escape on the title), as the native build shows it with the same files (the list
    // and the replays kept beside it): the records on their rows mean that both read the file alike and that its
    // checksums hold.
    async function valikko_kuten_natiivi(sivu) {
        const tiedostot = await s.kansion_tiedostot(sivu);
        assert.ok(tiedostot['Sokkelo1.top'], 'no Sokkelo1.top in the page\'s store');
        await s.paina(sivu, 'Escape');
        const odotus = natiivi('wait 50\nkey Escape\nwait 100\n', tiedostot);
        assert.ok(tekstia(odotus) > 0, 'the native menu shows no record');
        await s.odota_kuvaa(sivu, 'the menu with the records, as the native build shows it', (k) => s.eroavat(k, odotus, 0, 0, 800, 600) === 0);
        return tiedostot['Sokkelo1.top'];
    }

    let tallennettu;
    it('keeps the record across a reload', async () => {
        tallennettu = await tulostiedosto(sivu);
        await uudelleen(sivu);
        assert.deepEqual(await valikko_kuten_natiivi(sivu), tallennettu);
    });

    it('keeps the record across a restart of the browser', async () => {
        await selain.close();
        selain = await s.kaynnista(profiili);
        sivu = await s.avaa(selain, osoite());
        assert.deepEqual(await valikko_kuten_natiivi(sivu), tallennettu);
    });

    // From the title: the name typed, "Sokkelo, pieni" started and played to the goal, until the game has saved;
    // returns the records of the file it saved.
    async function pelaa_nimella(tab, nimi) {
        const ennen = (await tulostiedosto(tab)) ?? Buffer.alloc(0);
        await tab.bringToFront();
        await s.paina(tab, 'Enter');
        await s.kirjoita(tab, nimi);
        await s.paina(tab, 'Enter');
        await s.paina(tab, 'Enter');
        await s.pelaa(tab, async () => !ennen.equals((await tulostiedosto(tab)) ?? Buffer.alloc(0)));
        await s.odota_kuvaa(tab, 'the menu with the new record in red', (k) => punaisia(k) > 0);
        return tietueet(await tulostiedosto(tab)).map((t) => t.nimi.toString('latin1')).sort();
    }

    it('loses no result when two tabs save one after the other', async () => {
        // Both tabs read the file with its one record; the first adds its game, then the second, which must take
        // in the first one's record before it writes its own.
        await uudelleen(sivu);
        const toinen = await s.avaa(selain, osoite(), await selain.newPage());
        const nimi = NIMI_1252.toString('latin1');
        assert.deepEqual(await pelaa_nimella(sivu, 'Aaa'), ['Aaa', nimi].sort());
        assert.deepEqual(await pelaa_nimella(toinen, 'Bbb'), ['Aaa', 'Bbb', nimi].sort(), 'the second tab lost a record');
        await toinen.close();
        await uudelleen(sivu);
        const nimet = tietueet(await tulostiedosto(sivu)).map((t) => t.nimi.toString('latin1')).sort();
        assert.deepEqual(nimet, ['Aaa', 'Bbb', nimi].sort(), 'the store lost a record');
    });

    it('ends with Escape in the menu: the page says so and offers a new start', async () => {
        await sivu.bringToFront();
        await valikko_kuten_natiivi(sivu);
        await s.paina(sivu, 'Escape');
        await sivu.waitForSelector('#loppu:not([hidden])', { timeout: 10000 });
        await sivu.click('#uudestaan');
        await sivu.waitForFunction(() => window.Module && Module.ensimmainenKuva > 0, null, { timeout: 15000 });
        assert.equal(await sivu.isHidden('#loppu'), true);
        assert.equal(s.eroavat(await s.pikselit(sivu), natiivi('wait 50\n'), 0, 0, 800, 600), 0, 'no title after the new start');
        assert.deepEqual(sivu.virheet, []);
    });
});

// The notice at the foot of the menu: a black band from y 506 with a line of text every 25 pixels from y 512. The
// number of lines from the first that show text of colour vari (0xRRGGBB) on black and nothing else.
function ilmoituksen_rivit(kuva, vari) {
    let rivit = 0;
    while (rivit < 3 && laske(kuva, 40, 512 + 25 * rivit, 720, 18, (v) => v === vari) > 0 &&
           laske(kuva, 30, 506 + 25 * rivit, 740, 25, (v) => v !== vari && v !== 0) === 0) {
        ++rivit;
    }
    return rivit;
}
// The rightmost pixel of colour vari on the notice's line rivi (from 0), -1 where it has none.
function rivin_loppu(kuva, rivi, vari) {
    for (let x = 769; x >= 30; --x) {
        for (let y = 506 + 25 * rivi; y < 531 + 25 * rivi; ++y) {
            if (kuva.at(x, y) === vari) {
                return x;
            }
        }
    }
    return -1;
}
const KELTAINEN = 0xffff00;  // a result kept to be stored later
const VIHREA = 0x00ff00;     // kept results stored
const ilmoitus = (sivu) => s.pikselit(sivu, 0, 500, 800, 100);

// The kept results' files in the player's store as IndexedDB holds them (the page keeps the folder shut).
const sailossa = (sivu) => sivu.evaluate(() => new Promise((valmis, virhe) => {
    const avaus = indexedDB.open('/omat');
    avaus.onerror = () => virhe(avaus.error);
    avaus.onsuccess = () => {
        const kanta = avaus.result;
        const haku = kanta.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        haku.onerror = () => virhe(haku.error);
        haku.onsuccess = () => {
            kanta.close();
            valmis(haku.result.filter((avain) => avain.endsWith('.tulos')));
        };
    };
}));

const omaSelain = () => s.oma_selain(SIVU, KUVAT);

describe('the page in Chromium, while another tab holds the result lists', () => {
    const k = omaSelain();
    let sivu, toinen;
    const it = vaiheet();
    const konsoli = [];  // the page's console errors: the store's trips to IndexedDB report there


    it('keeps the result of a game that ends then, and says so at the foot of the menu', async () => {
        sivu = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}`);
        sivu.on('console', (viesti) => viesti.type() === 'error' && konsoli.push(viesti.text()));
        // Another tab of the game takes the lists' lock and keeps it.
        toinen = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}`, await k.selain.newPage());
        await toinen.evaluate(() => new Promise((saatu) => {
            navigator.locks.request('rimputin-tulokset', () => new Promise((paasta) => {
                window.paastaLukko = paasta;
                saatu();
            }));
        }));

        await sivu.bringToFront();
        await s.paina(sivu, 'Enter');
        await s.kirjoita(sivu, 'Sailo');
        await s.paina(sivu, 'Enter');
        await s.paina(sivu, 'Enter');
        await s.pelaa(sivu, async () => ilmoituksen_rivit(await ilmoitus(sivu), KELTAINEN) > 0);
        // Above its foot the menu is the one the native build shows for the player before any game: no record.
        const tyhja = natiivi('wait 50\nkey Return\ntype Sailo\nkey Return\nwait 100\n');
        const kuva = await s.odota_kuvaa(sivu, 'the menu without records, with the two lines of the notice at its foot',
                                         (k) => ilmoituksen_rivit(k, KELTAINEN) === 2 && s.eroavat(k, tyhja, 0, 0, 800, 500) === 0);
        await sivu.locator('#ruutu').screenshot({ path: join(KUVAT, 'selain_sailossa.png') });
        // "Se on säilössä ja tallennetaan myöhemmin." ends short of the line that says it is only in memory.
        assert.ok(rivin_loppu(kuva, 1, KELTAINEN) < 400, `the second line ends at x ${rivin_loppu(kuva, 1, KELTAINEN)}`);
        assert.equal(await tulostiedosto(sivu), null, 'the list was written without its lock');
        assert.equal((await sailossa(sivu)).length, 1, 'the result is not in the store');
    });

    it('stores the kept result in its list at the next start, once', async () => {
        await toinen.evaluate(() => window.paastaLukko());
        await uudelleen(sivu);
        await s.paina(sivu, 'Escape');  // from the title to the menu
        const nimet = async () => tietueet((await tulostiedosto(sivu)) ?? Buffer.alloc(0)).map((r) => r.nimi.toString('latin1'));
        assert.deepEqual(await nimet(), ['Sailo']);
        assert.deepEqual(await sailossa(sivu), [], 'the stored result is still in the store');
        // The menu with the record, as the native build shows it, and one line of the notice under it.
        const valikko = natiivi('wait 50\nkey Escape\nwait 100\n', { 'Sokkelo1.top': await tulostiedosto(sivu) });
        await s.odota_kuvaa(sivu, 'the menu with the record and the notice that it was stored',
                            (k) => ilmoituksen_rivit(k, VIHREA) === 1 && s.eroavat(k, valikko, 0, 0, 800, 500) === 0);
        await sivu.locator('#ruutu').screenshot({ path: join(KUVAT, 'selain_tallennettu.png') });

        // Another start finds nothing more to store: the whole menu is the native one, the list keeps one record.
        await uudelleen(sivu);
        await s.paina(sivu, 'Escape');
        await s.odota_kuvaa(sivu, 'the menu with the record and no notice', (k) => s.eroavat(k, valikko, 0, 0, 800, 600) === 0);
        assert.deepEqual(await nimet(), ['Sailo']);
        assert.deepEqual(sivu.virheet, []);
        assert.deepEqual(konsoli, []);
        await toinen.close();
    });
});

// The browser refuses to store more of the page's data, as when its quota for the site is used up (the quota set
// before the page writes anything: here Chromium did not heed one set after the page had written): the game's fsync
// hears of it, so neither the list nor the store is said to hold what IndexedDB does not.
describe('the page in Chromium, while the browser stores nothing more', () => {
    const k = omaSelain();
    let sivu;
    const it = vaiheet();
    const kiintio = (koko) => sivu.cdp.send('Storage.overrideQuotaForOrigin', {
        origin: new URL(k.palvelin.osoite).origin, ...(koko === undefined ? {} : { quotaSize: koko }),
    });


    it('keeps the result of a game in memory, and says so', async () => {
        sivu = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}`);
        await kiintio(1);
        await s.paina(sivu, 'Enter');
        await s.kirjoita(sivu, 'Kiintio');
        await s.paina(sivu, 'Enter');
        await s.paina(sivu, 'Enter');
        await s.pelaa(sivu, async () => ilmoituksen_rivit(await ilmoitus(sivu), KELTAINEN) > 0);
        const tyhja = natiivi('wait 50\nkey Return\ntype Kiintio\nkey Return\nwait 100\n');
        const kuva = await s.odota_kuvaa(sivu, 'the menu without records, with the two lines of the notice at its foot',
                                         (k) => ilmoituksen_rivit(k, KELTAINEN) === 2 && s.eroavat(k, tyhja, 0, 0, 800, 500) === 0);
        await sivu.locator('#ruutu').screenshot({ path: join(KUVAT, 'selain_muistissa.png') });
        assert.ok(rivin_loppu(kuva, 1, KELTAINEN) > 400, 'the second line does not say that the result is only in memory');
        assert.equal(await tulostiedosto(sivu), null, 'a list that IndexedDB refused');
        assert.deepEqual(await sailossa(sivu), [], 'a result in the store that IndexedDB refused');
    });

    it('stores it with the next game, once the browser stores again', async () => {
        await kiintio();
        await s.paina(sivu, 'Enter');  // the same game again
        await s.pelaa(sivu, async () => (await tulostiedosto(sivu)) !== null);
        await s.odota_kuvaa(sivu, 'the menu with the new record red and one green line at its foot',
                            (k) => punaisia(k) > 0 && ilmoituksen_rivit(k, VIHREA) === 1);
        await uudelleen(sivu);
        const nimet = tietueet(await tulostiedosto(sivu)).map((r) => r.nimi.toString('latin1'));
        assert.deepEqual(nimet, ['Kiintio', 'Kiintio']);
        assert.deepEqual(sivu.virheet, []);
    });
});

// The page as an installed app: the icon the native build draws, the manifest, and the page starting and playing
// from its service worker's store once the server is gone.
describe('the page in Chromium, installable and without the network', () => {
    const k = omaSelain();
    let sivu;
    const it = vaiheet();

    it('names itself, links its manifest and the game\'s icon, and keeps its files in its service worker', async () => {
        sivu = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}`);
        const natiivikuvake = readFileSync(join(NATIIVI, 'kuvat/hicolor/256x256/apps/rimputin.png')).toString('base64');
        const t = await sivu.evaluate(async (natiivikuvake) => {
            const linkki = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
            const manifesti = await (await fetch(linkki('manifest'))).json();
            const lataa = (osoite) => new Promise((valmis) => {
                const kuva = new Image();
                kuva.onload = () => valmis(kuva);
                kuva.onerror = () => valmis(null);
                kuva.src = osoite;
            });
            const pikselit = (kuva) => {
                const kangas = new OffscreenCanvas(256, 256);
                kangas.getContext('2d').drawImage(kuva, 0, 0, 256, 256);
                return kangas.getContext('2d').getImageData(0, 0, 256, 256).data;
            };
            const kuvakkeet = [linkki('icon'), ...manifesti.icons.map((i) => new URL(i.src, linkki('manifest')).href)];
            const natiivi = pikselit(await lataa(`data:image/png;base64,${natiivikuvake}`));
            // Per icon: loaded, and how many of its pixels at 256 x 256 differ from the native icon's, but for the
            // rounded corners' edge, which the browser smooths and the native icon does not (the two may still
            // round a pixel or so at each corner differently).
            const erot = await Promise.all(kuvakkeet.map(async (osoite) => {
                const kuva = await lataa(osoite);
                if (!kuva) {
                    return null;
                }
                const p = pikselit(kuva);
                let n = 0;
                for (let i = 0; i < p.length; i += 4) {
                    if (p[i + 3] === 0 || p[i + 3] === 255) {
                        n += p[i + 3] !== natiivi[i + 3] || (p[i + 3] > 0 && [0, 1, 2].some((c) => p[i + c] !== natiivi[i + c])) ? 1 : 0;
                    }
                }
                return n;
            }));
            return {
                otsikko: document.title, kuvaus: document.querySelector('meta[name="description"]')?.content ?? '',
                tausta: getComputedStyle(document.body).backgroundColor, manifesti, kuvakkeet, erot,
            };
        }, natiivikuvake);
        assert.match(t.otsikko, /^Rimputin/);
        assert.ok(t.kuvaus.length > 40, `the description "${t.kuvaus}"`);
        const m = t.manifesti;
        assert.equal(m.name, 'Rimputin');
        assert.equal(new URL(m.start_url, k.palvelin.osoite).href, k.palvelin.osoite);
        assert.ok(['standalone', 'fullscreen'].includes(m.display), `display ${m.display}`);
        // The manifest's colours are the page's own dark navy.
        const rgb = (heksa) => `rgb(${[1, 3, 5].map((i) => parseInt(heksa.slice(i, i + 2), 16)).join(', ')})`;
        assert.equal(rgb(m.background_color), t.tausta);
        assert.equal(rgb(m.theme_color), t.tausta);
        assert.ok(m.icons.length > 0);
        t.erot.forEach((n, i) => {
            assert.ok(n !== null, `the icon ${t.kuvakkeet[i]} does not load`);
            assert.ok(n < 16, `the icon ${t.kuvakkeet[i]} differs from the native one in ${n} pixels`);
        });

        await s.odota('the service worker in control of the page',
                      () => sivu.evaluate(() => navigator.serviceWorker.controller !== null));
        const varastot = await sivu.evaluate(async () => Promise.all((await caches.keys()).map(async (nimi) => [
            nimi, (await (await caches.open(nimi)).keys()).map((r) => new URL(r.url).pathname).sort()])));
        assert.equal(varastot.length, 1, `stores ${varastot.map(([n]) => n)}`);
        assert.deepEqual(varastot[0][1], ['/', '/manifest.webmanifest', '/rimputin.js', '/rimputin.svg', '/rimputin.wasm']);
        assert.deepEqual(sivu.virheet, []);
    });

    it('starts again at its address with the server gone, with the seed\'s maze, and plays a whole game', async () => {
        await k.palvelin.sulje();
        await assert.rejects(fetch(k.palvelin.osoite), 'the server still answers');
        await sivu.close();
        sivu = await s.avaa(k.selain, `${k.palvelin.osoite}?seed=${SIEMEN}`, await k.selain.newPage());
        assert.equal(s.eroavat(await s.pikselit(sivu), natiivi('wait 50\n'), 0, 0, 800, 600), 0, 'the title differs from the native one');
        await s.paina(sivu, 'Enter');
        await s.kirjoita(sivu, 'Verkoton');
        await s.paina(sivu, 'Enter');
        await s.paina(sivu, 'Enter');
        await s.odota('the maze with a player and a goal', async () => {
            const { pelaaja, maali } = s.paikat(await s.kentta(sivu));
            return pelaaja && maali;
        });
        const maali = new Set([0x00ff00, 0x0000ff]);  // the goal blinks between two colours
        const odotus = natiivi('wait 50\nkey Return\ntype Verkoton\nkey Return\nwait 50\nkey Return\nwait 100\n');
        const erot = s.eroavat(await s.pikselit(sivu), odotus, 0, 30, 800, 600, (x, y, a, b) => maali.has(a) && maali.has(b));
        assert.equal(erot, 0, `the maze of seed ${SIEMEN} differs from the native build's in ${erot} pixels`);
        await s.pelaa(sivu, async () => (await tulostiedosto(sivu)) !== null);
        await s.odota_kuvaa(sivu, 'the menu with the new record red', (k) => punaisia(k) > 0);
        await sivu.screenshot({ path: join(KUVAT, 'pwa_offline.png') });
        assert.deepEqual(tietueet(await tulostiedosto(sivu)).map((r) => r.nimi.toString('latin1')), ['Verkoton']);
        assert.deepEqual(sivu.virheet, []);
    });

    it('replaces the kept files with a new build\'s, whose worker names its store anew', async () => {
        const kopio = mkdtempSync(join(tmpdir(), 'rimputin-sivu-'));
        cpSync(SIVU, kopio, { recursive: true });
        const palvelin = await s.palvele(kopio);
        try {
            sivu = await s.avaa(k.selain, palvelin.osoite, sivu);
            await s.odota('the service worker in control of the page',
                          () => sivu.evaluate(() => navigator.serviceWorker.controller !== null));
            const varastot = () => sivu.evaluate(() => caches.keys());
            const [vanha] = await varastot();
            // A new build: another page, and the worker naming its store by it.
            const uusi = `${vanha}-uusi`;
            const html = readFileSync(join(kopio, 'index.html'), 'utf8');
            writeFileSync(join(kopio, 'index.html'), html.replace('<head>', '<head>\n<meta name="rakennus" content="uusi">'));
            const palvelija = readFileSync(join(kopio, 'palvelija.js'), 'utf8');
            assert.ok(palvelija.includes(`'${vanha}'`), `the worker does not name its store ${vanha}`);
            writeFileSync(join(kopio, 'palvelija.js'), palvelija.replace(`'${vanha}'`, `'${uusi}'`));
            await sivu.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
            await s.odota('the new store alone', async () => String(await varastot()) === uusi);
            await uudelleen(sivu);
            assert.equal(await sivu.evaluate(() => document.querySelector('meta[name="rakennus"]')?.content), 'uusi');
            assert.deepEqual(sivu.virheet, []);
        } finally {
            await palvelin.sulje();
            rmSync(kopio, { recursive: true, force: true });
        }
    });
});
