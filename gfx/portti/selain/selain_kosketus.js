// The page's touch controls, run before the program starts: a finger on the picture holds an arrow key while it is
// down (moved about 20 CSS px one way; moved another way it turns), a tap is Enter, the back control beside the
// picture is Escape, a swipe on the menu's list scrolls it as a and z do, and on the name entry a text field holds
// the focus, so that the phone's own keyboard opens and what it types goes to the game. Every one of them comes to
// the game as the keyboard's keys do.
(function() {
    var kOtsikko = 0, kValikko = 1, kNimi = 3;  // the game's screens, as it tells them (selain_nakyma)
    var kMatka = 20;                            // CSS px a finger moves before it is a swipe, and per row of a list
    var kListanAlku = 450;                      // the menu's list from this x of the picture to its right edge
    var nakyma = kOtsikko;
    var kuva = document.getElementById('kuva');
    var kentta = document.getElementById('nimikentta');

    function nappain(koodi, alas, merkki) {
        if (Module['_selain_kosketus']) {
            Module['_selain_kosketus'](koodi, alas ? 1 : 0, merkki || 0);
        }
    }
    function paina(koodi, merkki) {
        nappain(koodi, true, merkki);
        nappain(koodi, false, 0);
    }

    // The name entry takes the text field's focus while it is open, where a finger is the pointer. The field keeps
    // one space before what is being typed: a phone's keyboard sends its Backspace only where there is something
    // to delete.
    var kVara = ' ';
    function tyhjaksi() {
        kentta.value = kVara;
        kentta.setSelectionRange(kVara.length, kVara.length);
    }
    function avaaKentta() {
        if (Module['kosketus'] && document.activeElement !== kentta) {
            kentta.focus({preventScroll: true});
            tyhjaksi();
        }
    }
    // The backend hears of a new screen first (selain_nakyma), before the page's own listeners.
    Module['selainNakyma'] = function(uusi) {
        nakyma = uusi;
        if (nakyma === kNimi) {
            avaaKentta();
        } else if (document.activeElement === kentta) {
            kentta.blur();
            Module['canvas'].focus({preventScroll: true});
        }
    };

    // What the field gets goes to the game as typed characters: a phone's keyboard types without key events of
    // its own (a key event the game takes never reaches the field). Its Backspace and Enter are keys.
    function kirjoita(teksti) {
        for (var merkki of teksti) {
            paina(0, merkki.codePointAt(0));
        }
    }
    function tyhjenna() {
        var teksti = kentta.value;
        tyhjaksi();
        kirjoita(teksti.startsWith(kVara) ? teksti.slice(kVara.length) : teksti);
    }
    kentta.addEventListener('beforeinput', function(e) {
        var laji = e.inputType;
        if (laji === 'insertText' || laji === 'insertReplacementText') {
            kirjoita(e.data || '');
        } else if (laji === 'deleteContentBackward') {
            paina(8);
        } else if (laji === 'insertLineBreak' || laji === 'insertParagraph') {
            paina(13);
        } else {
            return;  // a word being composed stays in the field until it is done
        }
        e.preventDefault();
    });
    kentta.addEventListener('input', function(e) {
        if (!e.isComposing) {
            tyhjenna();
        }
    });
    kentta.addEventListener('compositionend', tyhjenna);

    // The back control acts as the finger lifts: after a swipe on the picture the browser at times makes no click
    // of the next tap. A mouse's click, or Enter on the focused control, is heard too, but not the click that may
    // still follow a finger's tap.
    var takaisin = document.getElementById('takaisin'), kosketettu = -Infinity;
    function palaa() {
        paina(27);
        if (nakyma !== kNimi) {
            Module['canvas'].focus({preventScroll: true});
        }
    }
    takaisin.addEventListener('pointerup', function(e) {
        if (e.pointerType !== 'mouse') {
            kosketettu = performance.now();
            palaa();
        }
    });
    takaisin.addEventListener('click', function() {
        if (performance.now() - kosketettu > 1000) {
            palaa();
        }
    });

    // The finger on the picture: where it was last counted from, the arrow it holds, and whether it moved at all.
    var sormi = null;
    kuva.addEventListener('pointerdown', function(e) {
        if (e.pointerType === 'mouse' || sormi) {
            return;  // a mouse keeps to what it did before; a second finger is not heard
        }
        e.preventDefault();
        kuva.setPointerCapture(e.pointerId);
        var r = kuva.getBoundingClientRect();
        sormi = {
            id: e.pointerId, x: e.clientX, y: e.clientY, nuoli: 0, liikkui: false,
            lista: nakyma === kValikko && (e.clientX - r.left) * Module['canvas'].width / r.width >= kListanAlku
        };
    });
    kuva.addEventListener('pointermove', function(e) {
        if (!sormi || e.pointerId !== sormi.id) {
            return;
        }
        var dx = e.clientX - sormi.x, dy = e.clientY - sormi.y;
        if (sormi.lista) {
            // The rows follow the finger: up shows the rows further down (z), down the ones before (a).
            while (Math.abs(dy) >= kMatka) {
                var ylos = dy < 0;
                paina(ylos ? 90 : 65, ylos ? 0x7A : 0x61);
                sormi.y += ylos ? -kMatka : kMatka;
                dy = e.clientY - sormi.y;
                sormi.liikkui = true;
            }
            return;
        }
        if (Math.hypot(dx, dy) < kMatka) {
            return;
        }
        var nuoli = Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? 37 : 39) : (dy < 0 ? 38 : 40);
        sormi.x = e.clientX;
        sormi.y = e.clientY;
        sormi.liikkui = true;
        if (nuoli !== sormi.nuoli) {
            if (sormi.nuoli) {
                nappain(sormi.nuoli, false);
            }
            sormi.nuoli = nuoli;
            nappain(nuoli, true);
        }
    });
    function irti(e) {
        if (!sormi || e.pointerId !== sormi.id) {
            return;
        }
        var s = sormi;
        sormi = null;
        if (s.nuoli) {
            nappain(s.nuoli, false);
        }
        if (!s.liikkui && e.type === 'pointerup') {
            // Enter on the title opens the name entry: the field takes the focus within the tap itself, which is
            // when a phone lets a field open its keyboard.
            if (nakyma === kOtsikko) {
                avaaKentta();
            }
            paina(13);
        }
    }
    kuva.addEventListener('pointerup', irti);
    kuva.addEventListener('pointercancel', irti);
})();
