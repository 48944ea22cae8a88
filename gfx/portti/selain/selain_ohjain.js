// The page's gamepads as the game's keys: the Gamepad API's standard mapping, asked every 16 ms while a gamepad is
// connected (and never while none is), each button the game knows and each direction of the left stick pressed and
// let go as Windows' own gamepad key, through the same path as the page's keyboard.
(function() {
    // The standard mapping's buttons: A, B, X, Y, the shoulders, Back (Windows' View), Start (Menu), the d-pad.
    var NAPIT = {0 : 0xC3, 1 : 0xC4, 2 : 0xC5, 3 : 0xC6, 4 : 0xC8, 5 : 0xC7, 8 : 0xD0, 9 : 0xCF,
                 12 : 0xCB, 13 : 0xCC, 14 : 0xCD, 15 : 0xCE};
    var TATTI = {vasen : 0xD6, ylos : 0xD3, oikea : 0xD5, alas : 0xD4};
    // The stick's dead zone, as the desktop's: a direction takes hold beyond PAINUU and lets go only inside VAPAUTUU.
    var PAINUU = 12000 / 32767, VAPAUTUU = 8000 / 32767;
    var KYSELYVALI = 16;

    var pidetyt = {};  // the keys the gamepads hold now
    var tatit = {};    // each gamepad's stick: its held direction across and down (-1, 0, 1)
    var ajastin = null;

    function suunta(vanha, arvo) {
        if (arvo >= PAINUU || (vanha > 0 && arvo > VAPAUTUU)) {
            return 1;
        }
        if (arvo <= -PAINUU || (vanha < 0 && arvo < -VAPAUTUU)) {
            return -1;
        }
        return 0;
    }

    function ohjaimet() {
        var kaikki = navigator.getGamepads ? navigator.getGamepads() : [];
        var liitetyt = [];
        for (var i = 0; i < kaikki.length; ++i) {
            if (kaikki[i] && kaikki[i].connected) {
                liitetyt.push(kaikki[i]);
            }
        }
        return liitetyt;
    }

    function laheta(nappain, alas) {
        var vastaanota = Module['_selain_ohjaimen_nappain'];
        if (Module['calledRun'] && vastaanota) {
            vastaanota(nappain, alas ? 1 : 0);
        }
    }

    function kysy() {
        var nyt = {};
        var uudet = {};
        ohjaimet().forEach(function(ohjain) {
            for (var n in NAPIT) {
                var nappi = ohjain.buttons[n];
                if (nappi && (nappi.pressed || nappi.value > 0.5)) {
                    nyt[NAPIT[n]] = true;
                }
            }
            var vanha = tatit[ohjain.index] || [ 0, 0 ];
            var tatti = [ suunta(vanha[0], ohjain.axes[0] || 0), suunta(vanha[1], ohjain.axes[1] || 0) ];
            uudet[ohjain.index] = tatti;
            if (tatti[0] != 0) {
                nyt[tatti[0] < 0 ? TATTI.vasen : TATTI.oikea] = true;
            }
            if (tatti[1] != 0) {
                nyt[tatti[1] < 0 ? TATTI.ylos : TATTI.alas] = true;
            }
        });
        tatit = uudet;
        for (var vanhaNappain in pidetyt) {
            if (!nyt[vanhaNappain]) {
                laheta(Number(vanhaNappain), false);
            }
        }
        for (var nappain in nyt) {
            if (!pidetyt[nappain]) {
                laheta(Number(nappain), true);
            }
        }
        pidetyt = nyt;
    }

    window.addEventListener('gamepadconnected', function() {
        if (ajastin === null) {
            ajastin = setInterval(kysy, KYSELYVALI);
        }
        kysy();
    });
    // The last one gone: what it held is let go, and the asking stops.
    window.addEventListener('gamepaddisconnected', function() {
        kysy();
        if (ohjaimet().length == 0 && ajastin !== null) {
            clearInterval(ajastin);
            ajastin = null;
        }
    });
})();
