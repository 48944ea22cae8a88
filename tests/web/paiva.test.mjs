// The page's daily maze in Chromium against a real rimputin-palvelin on 127.0.0.1 that serves the built page beside
// its API: the day turned on, mode 1's day maze played from the pixels and sent, the run in the page's list and
// chart, the leader's run watched in the game's window on the same maze; then the server stopped, the maze played
// again and the run kept on the page, the server started again and the kept run sent. On a static host without the
// API the page shows nothing of it.
//
// RIMPUTIN_SIVU: the page's folder; RIMPUTIN_PALVELIN: the native build's server program. The screenshot of the page
// with its list goes beside the page's folder (paiva.png).
import { describe, it as itse } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before } from 'node:test';

import * as s from './selain.mjs';

const SIVU = resolve(process.env.RIMPUTIN_SIVU ?? 'dist/web');
const PALVELIN = resolve(process.env.RIMPUTIN_PALVELIN ?? 'build/native-asan/palvelin/rimputin-palvelin');
const KUVA = resolve(SIVU, '..', 'paiva.png');
const NIMI = 'P\u00e4iv\u00e4';  // "Päivä"

// The server on the data folder, on the given port (0: any free one); resolves to { portti, lopeta } once it listens.
function kaynnista_palvelin(data, portti = 0) {
    const ohjelma = spawn(PALVELIN, ['--data', data, '--port', String(portti), '--web', SIVU], {
        env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' }, stdio: ['ignore', 'pipe', 'inherit'],
    });
    const loppui = new Promise((r) => ohjelma.once('exit', r));
    const lopeta = async () => {
        if (ohjelma.exitCode === null && ohjelma.signalCode === null) {
            ohjelma.kill('SIGTERM');
            const aika = setTimeout(() => ohjelma.kill('SIGKILL'), 10000);
            await loppui;
            clearTimeout(aika);
        }
    };
    return new Promise((valmis, virhe) => {
        let tuli = '';
        const aika = setTimeout(() => {
            lopeta();
            virhe(new Error(`the server did not listen within 15 s: ${tuli}`));
        }, 15000);
        ohjelma.stdout.on('data', (osa) => {
            tuli += osa;
            const m = /listening on port (\d+)/.exec(tuli);
            if (m) {
                clearTimeout(aika);
                valmis({ portti: Number(m[1]), lopeta });
            }
        });
        loppui.then((koodi) => {
            clearTimeout(aika);
            virhe(new Error(`the server ended (${koodi}) before it listened: ${tuli}`));
        });
    });
}

describe('the page\'s daily maze against the server', () => {
    const it = s.vaiheet(itse);
    let data, profiili, selain, palvelin, osoite, sivu;
    let seinat, ensimmainen, jono;

    before(async () => {
        data = mkdtempSync(join(tmpdir(), 'rimputin-paiva-'));
        profiili = mkdtempSync(join(tmpdir(), 'rimputin-chromium-'));
        palvelin = await kaynnista_palvelin(data);
        osoite = `http://127.0.0.1:${palvelin.portti}/`;
        selain = await s.kaynnista(profiili);
    });
    after(async () => {
        await selain?.close();
        await palvelin?.lopeta();
        rmSync(profiili, { recursive: true, force: true });
        rmSync(data, { recursive: true, force: true });
    });

    const api = async (polku) => {
        const v = await fetch(osoite + polku);
        assert.equal(v.status, 200, polku);
        return polku.endsWith('/replay') ? Buffer.from(await v.arrayBuffer()) : v.json();
    };
    const paiva = (nimi) => sivu.evaluate((nimi) => document.getElementById('paiva').dataset[nimi] ?? null, nimi);
    // The walls of the maze on the screen, once the player and the goal show.
    const maze = async () => {
        const k = await s.odota('a maze on the screen', async () => {
            const k = await s.kentta(sivu);
            const p = s.paikat(k);
            return p.pelaaja && p.maali ? k : null;
        });
        return [...k].filter(([, v]) => v === 'seina').map(([p]) => p).sort().join(' ');
    };

    it('serves the page, which offers the day\'s maze, and plays mode 1\'s from the pixels to the server\'s list', async () => {
        sivu = await s.avaa(selain, osoite);
        await sivu.evaluate(() => {
            const kuuli = Module.nakymaVaihtui;
            Module.nakymaVaihtui = (tila) => { window.nakyma = tila; kuuli(tila); };
        });
        await s.odota('the day\'s maze offered', () => sivu.locator('#paiva').isVisible());
        await sivu.click('#paiva summary');
        await sivu.check('#paivapaalla');
        assert.match(await sivu.locator('#paivatyhja').innerText(), /Listalla ei ole vielä pelejä/);
        assert.equal(await sivu.locator('#katsoparas').isDisabled(), true);
        // The day changes at the next midnight UTC, told as the browser's local time.
        const keskiyo = await sivu.evaluate(async () => {
            const p = await (await fetch('/api/v1/daily')).json();
            const [y, m, d] = p.date.split('-').map(Number);
            return new Date(Date.UTC(y, m - 1, d + 1)).toLocaleTimeString('fi-FI', { hour: '2-digit', minute: '2-digit' });
        });
        assert.match(await sivu.locator('#paivaloppuu').innerText(), new RegExp(`vaihtuu klo ${keskiyo.replace('.', '\\.')}\\.$`));

        await s.paina(sivu, 'Enter');
        await s.kirjoita(sivu, NIMI);
        await s.paina(sivu, 'Enter');  // the menu, "Sokkelo, pieni" selected
        await s.odota('the menu', () => sivu.evaluate(() => window.nakyma === 1));
        await s.paina(sivu, 'Enter');
        seinat = await maze();
        await s.pelaa(sivu, async () => (await paiva('lahetetty')) !== null);
        ensimmainen = await paiva('lahetetty');
        assert.match(await sivu.locator('#paivatila').innerText(), /^Lähetetty \(\d+:\d\d,\d\d\d\): sija 1\.$/);

        // The server took it as today's maze of mode 1, and the page lists it as the server does.
        const { date } = await api('api/v1/daily');
        const lista = await api(`api/v1/leaderboard?date=${date}&mode=1`);
        assert.equal(lista.runs.length, 1);
        assert.deepEqual([lista.runs[0].id, lista.runs[0].name], [ensimmainen, NIMI]);
        const aika = lista.runs[0].time_ms;
        const aikateksti = `${Math.floor(aika / 60000)}:${String(Math.floor(aika / 1000) % 60).padStart(2, '0')},${String(aika % 1000).padStart(3, '0')}`;
        await s.odota('the list on the page', async () => (await sivu.locator('#paivataulu tbody tr').count()) === 1);
        assert.deepEqual(await sivu.locator('#paivataulu tbody tr.oma td').allInnerTexts(), ['1', NIMI, aikateksti]);
        assert.match(await sivu.locator('#paivaotsikko').innerText(), /^Päivän lista: Sokkelo, pieni$/);
        assert.equal(await sivu.locator('#paivatyhja').isVisible(), false);
        // The chart: one bar, the player's own, marked.
        assert.equal(await sivu.locator('#paivakaavio rect').count(), 1);
        assert.equal(await sivu.locator('#paivakaavio rect.oma').count(), 1);
        assert.equal(await sivu.locator('#paivakaavio path.oma').count(), 1);
        assert.deepEqual(sivu.virheet, []);
    });

    it('watches the leader\'s run in the game\'s window on the same maze, and sends nothing more', async () => {
        await s.odota('the menu after the game', () => sivu.evaluate(() => window.nakyma === 1));
        await sivu.click('#katsoparas');
        await s.odota('the watch', () => sivu.evaluate(() => window.nakyma === 2));
        assert.equal(await maze(), seinat);
        await s.kirjoita(sivu, ' ');  // four times the pace
        // The menu back as it was tells the page nothing until a key: the game's state is asked.
        await s.odota('the menu after the watch', () => sivu.evaluate(() => Module._sivu_valikon_muoto() === 1), 60);
        await new Promise((r) => setTimeout(r, 500));
        assert.equal(await paiva('lahetetty'), ensimmainen);
        assert.equal(await sivu.evaluate(() => localStorage.getItem('rimputin-paiva-jono')), '[]');
        const { date } = await api('api/v1/daily');
        assert.equal((await api(`api/v1/leaderboard?date=${date}&mode=1`)).runs.length, 1);
    });

    it('keeps a run while the server is away and sends it once it is back, listed without a name', async () => {
        await palvelin.lopeta();
        await sivu.check('#paivanimeton');
        await s.paina(sivu, 'Enter');
        assert.equal(await maze(), seinat, 'the day\'s maze again');
        await s.pelaa(sivu, async () => (await paiva('tallessa')) !== null);
        assert.equal(await paiva('tallessa'), '1');
        assert.match(await sivu.locator('#paivatila').innerText(), /1 peli tallessa tällä sivulla/);
        jono = await sivu.evaluate(() => JSON.parse(localStorage.getItem('rimputin-paiva-jono')));
        assert.equal(jono.length, 1);
        assert.equal(jono[0][0], '~', 'kept to be listed without its name');

        palvelin = await kaynnista_palvelin(data, palvelin.portti);
        await s.odota('the kept run sent', async () => (await paiva('tallessa')) === null, 40);
        const toinen = await paiva('lahetetty');
        assert.notEqual(toinen, ensimmainen);
        assert.equal(await sivu.evaluate(() => localStorage.getItem('rimputin-paiva-jono')), '[]');
        const { date } = await api('api/v1/daily');
        const nimettomat = (await api(`api/v1/leaderboard?date=${date}&mode=1`)).runs.filter((r) => r.name === null);
        assert.deepEqual(nimettomat.map((r) => r.id), [toinen]);
        await s.odota('the anonymous run in the table', async () =>
            (await sivu.locator('#paivataulu tbody td:nth-child(2)').allInnerTexts()).includes('Nimetön'));
        assert.match(await sivu.locator('#paivatila').innerText(), /^Lähetetty \(\d+:\d\d,\d\d\d\)/);
        await sivu.screenshot({ path: KUVA, fullPage: true });
        assert.deepEqual(sivu.virheet, []);
    });

    it('speaks English on an English page', async () => {
        const en = await s.avaa(selain, `${osoite}?kieli=en`, await selain.newPage());
        await s.odota('the day\'s maze offered', () => en.locator('#paiva').isVisible());
        await en.click('#paiva summary');
        assert.equal(await en.locator('#paiva summary').innerText(), 'Daily maze');
        await s.odota('the list', async () => (await en.locator('#paivataulu tbody tr').count()) === 2);
        assert.ok((await en.locator('#paivataulu tbody td:nth-child(2)').allInnerTexts()).includes('Anonymous'));
        assert.match(await en.locator('#paivaotsikko').innerText(), /^The day's list: Maze, small$/);
        await en.close();
    });

    it('shows nothing of it on a static host without the API', async () => {
        const staattinen = await s.palvele(SIVU);
        try {
            const toinen = await selain.newPage();
            const konsoli = [], api = [];
            toinen.on('console', (viesti) => viesti.type() === 'error' && konsoli.push(viesti.text()));
            toinen.on('request', (pyynto) => pyynto.url().includes('/api/') && api.push(pyynto.url()));
            await s.avaa(selain, staattinen.osoite, toinen);
            await toinen.waitForLoadState('networkidle');
            assert.equal(await toinen.locator('#paiva').isVisible(), false);
            assert.deepEqual(toinen.virheet, []);
            assert.deepEqual(konsoli, [], 'no request failed');
            assert.deepEqual(api, [], 'the API was not asked for');
            await toinen.close();
        } finally {
            await staattinen.sulje();
        }
    });
});
