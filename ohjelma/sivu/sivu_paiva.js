// The page's daily maze: where the page's own server has the API (its files say so) and answers /api/v1/daily, a
// switch plays the day's mazes in the game's modes, each finished game of one is sent to the server (kept on the
// page while the server cannot be reached, and sent again later), and under the picture the day's list of the
// menu's mode, its times as a chart with the player's own place, the local time the day changes, and a watch of the
// leader's run. Where there is no such server (any static host) the page shows and asks nothing of it.
(function() {
    var kApi = '/api/v1/';
    var kJono = 'rimputin-paiva-jono';  // localStorage: the replays not sent yet, base64, oldest first; '~' before
                                        // one to be listed without its name
    var kOmat = 'rimputin-paiva-omat';  // localStorage: the ids of the runs this page sent
    var kViiveAlussa = 5000, kViiveEnintaan = 300000;  // ms between tries to send kept runs
    var paiva = null;      // the server's day: {date, modes: [{mode, seed}], loppuu: the change's ms since 1970}
    var paalla = false;    // the switch: the day's seeds are set in the game
    var muoto = 1;         // the mode whose list is shown
    var rivit = [];        // that list's runs
    var kasitelty = '';    // the last game's replay already taken (base64)
    var lahettaa = false;  // a send under way
    var yritys = 0, viive = kViiveAlussa;  // the timer of the next try, its delay
    var teksti = new TextDecoder('windows-1252');

    function el(id) {
        return document.getElementById(id);
    }

    // A line in both languages, as the page's other lines: the page's language shows one.
    function kaksi(elementti, fi, en) {
        elementti.textContent = '';
        [['fi', fi], ['en', en]].forEach(function(k) {
            var osa = document.createElement('span');
            osa.className = k[0];
            osa.textContent = k[1];
            elementti.appendChild(osa);
        });
    }

    function ohjelmanTeksti(osoite) {
        var loppu = osoite;
        while (HEAPU8[loppu]) {
            ++loppu;
        }
        return teksti.decode(HEAPU8.slice(osoite, loppu));
    }

    function base64(tavut) {
        var s = '';
        for (var i = 0; i < tavut.length; i += 0x8000) {
            s += String.fromCharCode.apply(null, tavut.subarray(i, i + 0x8000));
        }
        return btoa(s);
    }

    function tavuiksi(b64) {
        var s = atob(b64), t = new Uint8Array(s.length);
        for (var i = 0; i < s.length; ++i) {
            t[i] = s.charCodeAt(i);
        }
        return t;
    }

    function lue(avain) {
        try {
            var arvo = JSON.parse(localStorage.getItem(avain));
            return Array.isArray(arvo) ? arvo : [];
        } catch (e) {
            return [];
        }
    }

    function kirjoita(avain, arvo) {
        try {
            localStorage.setItem(avain, JSON.stringify(arvo));
        } catch (e) {
        }
    }

    // The program is running and its functions may be called.
    function valmis() {
        return Module['calledRun'];
    }

    // The day's seeds in the game's modes while the switch is on; none while it is off. Before the program runs,
    // again once it does.
    function asetaSiemenet() {
        if (!valmis()) {
            setTimeout(asetaSiemenet, 100);
            return;
        }
        paiva.modes.forEach(function(m) {
            Module['_sivu_paiva_aseta'](m.mode, m.seed, paalla ? 1 : 0);
        });
    }

    function aikateksti(ms) {
        return ohjelmanTeksti(Module['_sivu_aikateksti'](ms));
    }

    // The day's change as the local time, and the day fetched again when it comes.
    function naytaLoppu() {
        var hetki = new Date(paiva.loppuu);
        var kello = function(kieli) {
            return hetki.toLocaleTimeString(kieli, {hour: '2-digit', minute: '2-digit'});
        };
        kaksi(el('paivaloppuu'), 'Päivä ' + paiva.date + ' vaihtuu klo ' + kello('fi-FI') + '.',
              'The day ' + paiva.date + ' changes at ' + kello('en-GB') + '.');
    }

    // The list's times as bars, the fastest first, the player's own run marked.
    function kaavio(omat) {
        var svg = el('paivakaavio'), ns = 'http://www.w3.org/2000/svg';
        svg.textContent = '';
        svg.setAttribute('hidden', '');
        if (!rivit.length) {
            return;
        }
        svg.removeAttribute('hidden');
        var leveys = 300, korkeus = 64, n = Math.min(rivit.length, 100);
        var suurin = rivit[n - 1].time_ms, pala = Math.min(leveys / n, 16);
        svg.setAttribute('viewBox', '0 0 ' + leveys + ' ' + korkeus);
        for (var i = 0; i < n; ++i) {
            var r = rivit[i], oma = omat.indexOf(r.id) >= 0;
            var h = Math.max(2, (korkeus - 12) * r.time_ms / suurin);
            var palkki = document.createElementNS(ns, 'rect');
            palkki.setAttribute('x', (i * pala + pala * 0.1).toFixed(2));
            palkki.setAttribute('y', (korkeus - h).toFixed(2));
            palkki.setAttribute('width', Math.max(1, pala * 0.8).toFixed(2));
            palkki.setAttribute('height', h.toFixed(2));
            palkki.setAttribute('class', oma ? 'oma' : '');
            var nimi = document.createElementNS(ns, 'title');
            nimi.textContent = r.rank + '. ' + (r.name === null ? 'Nimetön / Anonymous' : r.name) + ' ' +
                               aikateksti(r.time_ms);
            palkki.appendChild(nimi);
            svg.appendChild(palkki);
            if (oma) {
                var merkki = document.createElementNS(ns, 'path');
                var x = i * pala + pala / 2, y = korkeus - h - 2;
                merkki.setAttribute('d', 'M' + (x - 5).toFixed(2) + ' ' + (y - 8).toFixed(2) + 'h10l-5 8z');
                merkki.setAttribute('class', 'oma');
                svg.appendChild(merkki);
            }
        }
    }

    // The list as a table; its names and times are the program's, so it waits for the program to run.
    function naytaTaulu() {
        if (!valmis()) {
            setTimeout(naytaTaulu, 100);
            return;
        }
        var omat = lue(kOmat);
        var runko = el('paivataulu').tBodies[0];
        runko.textContent = '';
        rivit.forEach(function(r) {
            var tr = runko.insertRow();
            tr.insertCell().textContent = String(r.rank);
            if (r.name === null) {
                kaksi(tr.insertCell(), 'Nimetön', 'Anonymous');  // listed without a name
            } else {
                tr.insertCell().textContent = r.name;
            }
            tr.insertCell().textContent = aikateksti(r.time_ms);
            if (omat.indexOf(r.id) >= 0) {
                tr.className = 'oma';
            }
        });
        var nimi = ohjelmanTeksti(Module['_sivu_muodon_nimi'](muoto));
        kaksi(el('paivaotsikko'), 'Päivän lista: ' + nimi, 'The day\'s list: ' + nimi);
        el('paivatyhja').hidden = rivit.length > 0;
        el('katsoparas').disabled = rivit.length === 0;
        kaavio(omat);
    }

    function haeTaulu() {
        var haettava = muoto, paivalle = paiva.date;
        return fetch(kApi + 'leaderboard?date=' + paivalle + '&mode=' + haettava, {cache: 'no-store'})
            .then(function(v) {
                return v.ok ? v.json() : null;
            })
            .then(function(t) {
                if (t && haettava === muoto && paivalle === paiva.date) {
                    rivit = t.runs;
                    naytaTaulu();
                }
            })
            .catch(function() {});
    }

    // The list follows the mode the menu shows.
    function seuraaValikkoa() {
        if (!paiva || !valmis()) {
            return;
        }
        var valittu = Module['_sivu_valikon_muoto']();
        if (valittu && valittu !== muoto) {
            muoto = valittu;
            haeTaulu();
        }
    }

    function tila(fi, en) {
        kaksi(el('paivatila'), fi, en);
    }

    // What the server said of a run.
    function kerroVastaus(v) {
        var aika = aikateksti(v.time_ms);
        if (v.status === 'flagged') {
            tila('Lähetetty (' + aika + '), mutta merkitty: ohjaus näyttää koneen tekemältä (yli 20 suunnanvaihtoa ' +
                     'kahdessa sekunnissa). Peli ei tule listalle.',
                 'Sent (' + aika + ') but flagged: the input looks inhuman (more than 20 changes of direction in two ' +
                     'seconds). The run is not ranked.');
        } else if (v.rank === null || v.rank === undefined) {
            tila('Lähetetty (' + aika + '). Päivän oma parhaasi on nopeampi, joten lista pysyy ennallaan.',
                 'Sent (' + aika + '). Your own best of the day is faster, so the list stays as it was.');
        } else {
            tila('Lähetetty (' + aika + '): sija ' + v.rank + '.', 'Sent (' + aika + '): rank ' + v.rank + '.');
        }
    }

    function kerroTallessa(jono) {
        tila('Palvelimeen ei saada yhteyttä: ' + jono + ' peli' + (jono === 1 ? '' : 'ä') +
                 ' tallessa tällä sivulla, lähetetään kun yhteys palaa.',
             'The server cannot be reached: ' + jono + ' run' + (jono === 1 ? '' : 's') +
                 ' kept on this page, to be sent when it can.');
        el('paiva').dataset.tallessa = String(jono);
    }

    // Another try later: soon at first, then less and less often.
    function yritaMyohemmin(odotus) {
        clearTimeout(yritys);
        yritys = setTimeout(function() {
            yritys = 0;
            lahetaJono();
        }, odotus || viive);
        viive = Math.min(kViiveEnintaan, viive * 2);
    }

    // The kept runs sent, the oldest first, as palvelin/API.md's "Sending runs" says for every game. A run the server
    // answered leaves the store; a refused one too, with its reason told; one that did not get there (no connection,
    // the server busy or failing) stays for later.
    function lahetaJono() {
        var jono = lue(kJono);
        if (lahettaa || !jono.length) {
            return;
        }
        lahettaa = true;
        var nimeton = jono[0].charAt(0) === '~';
        fetch(kApi + 'runs' + (nimeton ? '?anonymous=1' : ''),
              {method: 'POST', headers: {'Content-Type': 'application/octet-stream'},
               body: tavuiksi(nimeton ? jono[0].slice(1) : jono[0]), cache: 'no-store'})
            .then(function(v) {
                return v.json().catch(function() {
                    return {};
                }).then(function(runko) {
                    return {v: v, runko: runko};
                });
            })
            .then(function(tulos) {
                lahettaa = false;
                var v = tulos.v, runko = tulos.runko;
                if (v.status === 429 || v.status >= 500) {
                    kerroTallessa(jono.length);
                    var odota = Number(v.headers.get('Retry-After'));
                    yritaMyohemmin(odota > 0 ? Math.min(odota * 1000, kViiveEnintaan) : 0);
                    return;
                }
                kirjoita(kJono, lue(kJono).filter(function(b) {
                    return b !== jono[0];
                }));
                viive = kViiveAlussa;
                delete el('paiva').dataset.tallessa;
                if (v.ok) {
                    var omat = lue(kOmat);
                    omat.push(runko.id);
                    kirjoita(kOmat, omat.slice(-200));
                    kerroVastaus(runko);
                    el('paiva').dataset.lahetetty = runko.id;
                    muoto = runko.mode;
                    if (paiva) {
                        haeTaulu();
                    } else {
                        haePaiva();
                    }
                } else {
                    tila('Palvelin ei ottanut peliä: ' + (runko.error || v.status),
                         'The server refused the run: ' + (runko.error || v.status));
                }
                lahetaJono();
            })
            .catch(function() {
                lahettaa = false;
                kerroTallessa(lue(kJono).length);
                yritaMyohemmin();
            });
    }

    // A game ended: when it played a day's maze, its replay goes to the server (through the store, so that it is
    // not lost if it does not get there).
    function peliLoppui() {
        var koko = Module['_sivu_paivan_uusinta']();
        if (!koko) {
            return;
        }
        var tavut = HEAPU8.slice(Module['_sivu_paivan_tavut'](), Module['_sivu_paivan_tavut']() + koko);
        var b64 = base64(tavut);
        if (b64 === kasitelty) {
            return;
        }
        kasitelty = b64;
        var jono = lue(kJono);
        jono.push((el('paivanimeton').checked ? '~' : '') + b64);
        kirjoita(kJono, jono);
        tila('Lähetetään…', 'Sending…');
        lahetaJono();
    }

    // The leader's run fetched and watched in the game's window, from the menu.
    function katsoParas() {
        if (!rivit.length || !valmis()) {
            return;
        }
        fetch(kApi + 'runs/' + rivit[0].id + '/replay', {cache: 'no-store'})
            .then(function(v) {
                if (!v.ok) {
                    throw new Error(String(v.status));
                }
                return v.arrayBuffer();
            })
            .then(function(puskuri) {
                var tavut = new Uint8Array(puskuri);
                var osoite = Module['_sivu_katsottava'](tavut.length);
                if (osoite) {
                    HEAPU8.set(tavut, osoite);
                }
                if (!osoite || !Module['_sivu_katso']()) {
                    tila('Kärjen pelin voi katsoa valikosta.', 'The leader\'s run can be watched from the menu.');
                } else if (Module['selainHerata']) {
                    Module['selainHerata']();
                }
                Module['canvas'].focus();
            })
            .catch(function() {
                tila('Kärjen peliä ei saatu palvelimelta.', 'The leader\'s run did not come from the server.');
            });
    }

    function naytaPaiva(vastaus) {
        paiva = {date: vastaus.date, modes: vastaus.modes, loppuu: Date.now() + vastaus.seconds_left * 1000};
        el('paiva').hidden = false;
        naytaLoppu();
        if (paalla) {
            asetaSiemenet();
        }
        haeTaulu();
        // When the day changes, the next day's mazes.
        setTimeout(haePaiva, Math.min(vastaus.seconds_left * 1000 + 1000, 86400000));
    }

    function haePaiva() {
        return fetch(kApi + 'daily', {cache: 'no-store'})
            .then(function(v) {
                return v.ok && /json/.test(v.headers.get('Content-Type') || '') ? v.json() : null;
            })
            .then(function(vastaus) {
                if (vastaus && vastaus.date && Array.isArray(vastaus.modes) && vastaus.modes.length) {
                    naytaPaiva(vastaus);
                }
            })
            .catch(function() {});
    }

    var edellinen = Module['nakymaVaihtui'];
    Module['nakymaVaihtui'] = function(uusi) {
        if (edellinen) {
            edellinen(uusi);
        }
        if (paiva && uusi === 1) {
            peliLoppui();
            seuraaValikkoa();
        }
    };
    ['keyup', 'pointerup'].forEach(function(laji) {
        addEventListener(laji, function() {
            setTimeout(seuraaValikkoa, 50);
        });
    });
    el('paivapaalla').onchange = function() {
        paalla = this.checked;
        if (paiva) {
            asetaSiemenet();
        }
        Module['canvas'].focus();
    };
    el('katsoparas').onclick = katsoParas;
    addEventListener('online', lahetaJono);
    // The page's files tell whether the server that gave them has the API: a static host is asked nothing more.
    fetch('manifest.webmanifest', {cache: 'no-store'})
        .then(function(v) {
            if (v.headers.get('X-Rimputin-Api')) {
                haePaiva().then(lahetaJono);
            }
        })
        .catch(function() {});
})();
