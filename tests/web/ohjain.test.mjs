// The game's page with a gamepad, in Chromium: a synthetic gamepad stands in for the Gamepad API (navigator.getGamepads
// replaced before the page loads, gamepadconnected fired by hand). Its buttons open the name entry with its letter row,
// type "Ä1" there, delete and accept; its stick moves the menu's frame; the d-pad walks in a maze and B leaves it. Each
// screen is the native build's picture after the same gamepad keys. The page asks for gamepads only while one is
// connected.
//
// RIMPUTIN_SIVU: the page's folder; RIMPUTIN_NATIIVI: a native build folder (its scenario runner and its pictures).
import { after, before, describe, it as itse } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import * as s from './selain.mjs';

const SIVU = resolve(process.env.RIMPUTIN_SIVU ?? 'dist/web');
const NATIIVI = resolve(process.env.RIMPUTIN_NATIIVI ?? 'build/native-asan');
const SIEMEN = 4242;

// The standard mapping's buttons and the scenario runner's names of the same keys.
const NAPIT = {
    GamepadA: 0, GamepadB: 1, GamepadLeftShoulder: 4, GamepadRightShoulder: 5, GamepadView: 8, GamepadMenu: 9,
    GamepadDpadUp: 12, GamepadDpadDown: 13, GamepadDpadLeft: 14, GamepadDpadRight: 15,
};
const DPAD = { ArrowLeft: 'GamepadDpadLeft', ArrowRight: 'GamepadDpadRight', ArrowUp: 'GamepadDpadUp', ArrowDown: 'GamepadDpadDown' };

const natiivi = (skripti, tiedostot) => s.natiivin_kuva(NATIIVI, SIEMEN, skripti, tiedostot);

// Before the page's own scripts: one standard gamepad, not yet connected, and a count of the page's asks.
function synteettinen() {
    const nappi = () => ({ pressed: false, touched: false, value: 0 });
    window.ohjain = { id: 'Synthetic gamepad (STANDARD GAMEPAD)', index: 0, connected: false, mapping: 'standard',
                      timestamp: 0, axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, nappi) };
    window.ohjaimenKyselyt = 0;
    navigator.getGamepads = () => {
        ++window.ohjaimenKyselyt;
        return [window.ohjain.connected ? window.ohjain : null, null, null, null];
    };
}

const kyselyt = (sivu) => sivu.evaluate(() => window.ohjaimenKyselyt);

// Until the page has asked for its gamepads twice more: what changed has surely been seen.
async function nahty(sivu) {
    const ennen = await kyselyt(sivu);
    await s.odota('the page asking for its gamepads', async () => (await kyselyt(sivu)) >= ennen + 2, 5);
}

async function nappi(sivu, nimi, alas) {
    await sivu.evaluate(([n, alas]) => {
        window.ohjain.buttons[n].pressed = alas;
        window.ohjain.buttons[n].value = alas ? 1 : 0;
    }, [NAPIT[nimi], alas]);
    await nahty(sivu);
}

async function paina(sivu, ...nimet) {
    for (const nimi of nimet) {
        await nappi(sivu, nimi, true);
        await nappi(sivu, nimi, false);
    }
}

async function tatti(sivu, x, y) {
    await sivu.evaluate(([x, y]) => { window.ohjain.axes[0] = x; window.ohjain.axes[1] = y; }, [x, y]);
    await nahty(sivu);
}

const vaiheet = () => s.vaiheet(itse);

describe('the page with a gamepad', () => {
    let palvelin, profiili, selain, sivu;
    const it = vaiheet();
    let skripti = 'wait 50\n';  // the native build's keys so far: each step adds its own

    async function kuten_natiivi(mita, lisa) {
        skripti += lisa;
        const odotus = natiivi(skripti + 'wait 100\n');
        await s.odota_kuvaa(sivu, mita, (k) => s.eroavat(k, odotus, 0, 0, 800, 600) === 0);
    }

    before(async () => {
        palvelin = await s.palvele(SIVU);
        profiili = mkdtempSync(join(tmpdir(), 'rimputin-chromium-'));
        selain = await s.kaynnista(profiili);
        const tab = await selain.newPage();
        await tab.addInitScript(synteettinen);
        sivu = await s.avaa(selain, `${palvelin.osoite}?seed=${SIEMEN}`, tab);
    });

    after(async () => {
        await selain?.close();
        await palvelin?.sulje();
        rmSync(profiili, { recursive: true, force: true });
    });

    it('asks for no gamepad until one is connected', async () => {
        await new Promise((r) => setTimeout(r, 300));
        assert.equal(await kyselyt(sivu), 0);
        await sivu.evaluate(() => {
            window.ohjain.connected = true;
            window.dispatchEvent(new Event('gamepadconnected'));
        });
        await nahty(sivu);
    });

    it('opens the name entry with A, its letter row up at once', async () => {
        await paina(sivu, 'GamepadA');
        await kuten_natiivi('the name entry with the letter row', 'key GamepadA\n');
    });

    it('types "Ä1" with the d-pad and A, deletes with B', async () => {
        const nimeen = ['GamepadDpadDown', 'GamepadDpadDown', 'GamepadDpadRight', 'GamepadA', 'GamepadDpadRight',
                        'GamepadDpadRight', 'GamepadDpadRight', 'GamepadA'];
        await paina(sivu, ...nimeen);
        await kuten_natiivi('"Ä1" typed from the row', nimeen.map((n) => `key ${n}\n`).join(''));
        await paina(sivu, 'GamepadB');
        await kuten_natiivi('"Ä" after B', 'key GamepadB\n');
        await paina(sivu, 'GamepadA');
        await kuten_natiivi('"Ä1" again', 'key GamepadA\n');
    });

    it('accepts the name with Start and moves the menu\'s frame with the stick', async () => {
        await paina(sivu, 'GamepadMenu');
        await kuten_natiivi('the menu of player "Ä1"', 'key GamepadMenu\n');
        await tatti(sivu, 0, 0.9);
        await tatti(sivu, 0, 0.3);  // inside the dead zone's outer edge: still held, no second step
        await tatti(sivu, 0, 0);
        await kuten_natiivi('the frame on the second choice', 'key GamepadLeftThumbstickDown\n');
        await tatti(sivu, 0, -1);
        await tatti(sivu, 0, 0);
        await kuten_natiivi('the frame back on the first', 'key GamepadLeftThumbstickUp\n');
    });

    it('starts "Sokkelo, pieni" with A, walks with the held d-pad and leaves with B', async () => {
        await paina(sivu, 'GamepadA');
        const alku = await s.odota('the maze with a player', async () => s.paikat(await s.kentta(sivu)).pelaaja);
        const suora = s.pisin_suora(await s.kentta(sivu), alku);
        assert.ok(suora.pituus >= 2, `no straight way from the start of the maze of seed ${SIEMEN}`);
        await nappi(sivu, DPAD[suora.nuoli], true);
        await s.odota('the player two cells on', async () => {
            const p = s.paikat(await s.kentta(sivu)).pelaaja;
            return p && Math.abs(p[0] - alku[0]) + Math.abs(p[1] - alku[1]) >= 2;
        });
        await nappi(sivu, DPAD[suora.nuoli], false);
        await paina(sivu, 'GamepadB');
        skripti += 'key GamepadA\nwait 100\n';
        await kuten_natiivi('the menu again, no result', 'key GamepadB\n');
        assert.deepEqual(sivu.virheet, []);
    });

    it('stops asking once the gamepad is gone', async () => {
        await sivu.evaluate(() => {
            window.ohjain.connected = false;
            window.dispatchEvent(new Event('gamepaddisconnected'));
        });
        const ennen = await kyselyt(sivu);
        await new Promise((r) => setTimeout(r, 300));
        assert.equal(await kyselyt(sivu), ennen);
    });
});
