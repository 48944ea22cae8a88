// The browser backend: the page's canvas shows the window's picture, the page's key events are the input,
// performance.now() is the clock, and a sleep hands the page back to the browser (ASYNCIFY) until it is over.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "gfx/portti/selain/selain_nakyma.h"
#include "gfx/portti/selain/selain_tallennus.h"
#include "gfx/portti/selain/selain_tulkinta.h"
#include "gfx/portti/selain/selain_uni.h"
#include "gfx/portti/takaosa.h"

// ---- The page's side ----

EM_JS(void, selain_avaa_kangas, (const char* otsikko), {
    Module['selainPiirto'] = Module['canvas'].getContext('2d', {alpha : false, desynchronized : true});
    var pituus = 0;
    while (HEAPU8[otsikko + pituus] != 0) {
        ++pituus;
    }
    document.title = new TextDecoder('windows-1252').decode(HEAPU8.slice(otsikko, otsikko + pituus));
});

// The canvas takes the picture's size; the page scales it to the window again.
EM_JS(void, selain_kankaan_koko, (int leveys, int korkeus), {
    Module['canvas'].width = leveys;
    Module['canvas'].height = korkeus;
    if (Module['sovita']) {
        Module['sovita']();
    }
});

// Copies the rectangle (x, y, w, h) of an RGBA picture of leveys x korkeus onto the canvas. The view of the
// picture's bytes is kept between presents and made again only when the picture moves or the memory grows.
EM_JS(void, selain_piirra, (const uint8_t* rgba, int leveys, int korkeus, int x, int y, int w, int h), {
    var kuva = Module['selainKuva'];
    if (!kuva || kuva.data.buffer != HEAPU8.buffer || kuva.data.byteOffset != rgba || kuva.width != leveys ||
        kuva.height != korkeus) {
        kuva = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, leveys * korkeus * 4), leveys, korkeus);
        Module['selainKuva'] = kuva;
    }
    Module['selainPiirto'].putImageData(kuva, 0, 0, x, y, w, h);
    Module['ensimmainenKuva'] = Module['ensimmainenKuva'] || performance.now();  // for the page's tests
    if (Module['paivita']) {
        Module['paivita']();  // the page shows the picture through a canvas of its own
    }
});

// The moments of the game's presents, kept only while a test has asked for them (Module.esitykset = []).
EM_JS(void, selain_esitetty, (), {
    if (Module['esitykset']) {
        Module['esitykset'].push(performance.now());
    }
});

// Hands the page back to the browser until performance.now() reaches hetki. A precise wake comes as soon after
// it as the browser can: its scheduler's delayed task, or where there is none, a timer set from a message, since
// a timer set from a timer is stretched to 4 ms. Any other wake is an ordinary timer, and if nappaimesta is set,
// a key (selain_herata) ends the wait at once. The browser's delays are whole milliseconds and come a little
// late, so each asks for the whole milliseconds that leave at least 0.3 ms to go, and the rest is waited out
// with tasks of no delay: asking for the next whole millisecond would wake up to a millisecond late, and after
// a few sleeps in a row the wake would slip into the tick after the one asked for. A long wait is one timer too,
// although a long timer comes about half a millisecond later than a short one: each wake costs the page's thread
// half as much as drawing a frame, and a playing pass slept in one timer still lasts about as long as the
// desktop's. The game wakes only once the wait is over.
EM_ASYNC_JS(void, selain_odota, (double hetki, int tarkka, int nappaimesta), {
    await new Promise(function(herata) {
        var ajastin = null;
        function odota(nyt) {
            var jaljella = Math.max(0, Math.ceil(hetki - nyt - 0.3));
            if (!tarkka) {
                ajastin = setTimeout(tarkista, jaljella);
            } else if (typeof scheduler != 'undefined' && scheduler.postTask) {
                scheduler.postTask(tarkista, {delay : jaljella});
            } else {
                var kanava = new MessageChannel();
                kanava.port1.onmessage = function() {
                    setTimeout(tarkista, jaljella);
                };
                kanava.port2.postMessage(0);
            }
        }
        function heraa() {
            Module['selainHerata'] = null;
            herata();
        }
        function tarkista() {
            var nyt = performance.now();
            if (nyt < hetki) {
                odota(nyt);
            } else {
                heraa();
            }
        }
        if (nappaimesta) {
            Module['selainHerata'] = function() {
                clearTimeout(ajastin);
                heraa();
            };
        }
        odota(performance.now());
    });
});

// A key came: a sleep that a key may end is over.
EM_JS(void, selain_herata, (), {
    if (Module['selainHerata']) {
        Module['selainHerata']();
    }
});

namespace {

constexpr double kPisinOdotusSyotetta = 1000;  // ms a wait for input with no limit lasts at most

// The backend's state: a function-local static, so it is ready before the game's globals are.
struct Selain {
    bool auki = false;
    std::deque<SelainTulkinta> tulleet;    // key events since the last pump, interpreted, oldest first
    bool pidetyt[256] = {};                // keys held down now, as the page told them
    const Kartta* esitetty = nullptr;      // the picture presented since the canvas was last drawn
    int muuttui_yla = 0, muuttui_ala = 0;  // the rows it changed since then, [yla, ala)
    Pikselit naytetty;                     // what the canvas shows, 0x00RRGGBB, to find the rows that changed
    int leveys = 0;
    int korkeus = 0;
    std::vector<uint32_t> rgba;  // the canvas's pixels in the page's byte order
    Uni uni;                     // when the sleeps wake
};

Selain& ss() {
    static Selain s;
    return s;
}

void vastaanota(const SelainTulkinta& k) {
    Selain& s = ss();
    if (k.nappain >= 0) {
        s.pidetyt[k.nappain] = k.alhaalla;
    }
    if (k.nappain >= 0 || !k.teksti.empty()) {
        s.tulleet.push_back(k);
        selain_herata();
    }
}

EM_BOOL nappain_tapahtuma(int laji, const EmscriptenKeyboardEvent* e, void*) {
    SelainNappain n;
    n.alas = laji == EMSCRIPTEN_EVENT_KEYDOWN;
    n.koodi = e->keyCode;
    n.teksti = std::string_view(e->key, strnlen(e->key, sizeof e->key));
    n.ctrl = e->ctrlKey != 0;
    n.alt = e->altKey != 0;
    n.meta = e->metaKey != 0;
    const SelainTulkinta k = selain_tulkitse(n);
    vastaanota(k);
    return k.oma ? EM_TRUE : EM_FALSE;
}

// A UTF-8 character of a code point.
std::string utf8(unsigned long c) {
    std::string t;
    if (c < 0x80) {
        t += static_cast<char>(c);
    } else if (c < 0x800) {
        t += static_cast<char>(0xC0 | c >> 6);
        t += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        t += static_cast<char>(0xE0 | c >> 12);
        t += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        t += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        t += static_cast<char>(0xF0 | c >> 18);
        t += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        t += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        t += static_cast<char>(0x80 | (c & 0x3F));
    }
    return t;
}

}  // namespace

// A key the page's touch controls or its text field give (selain_kosketus.js): the virtual key koodi (0 for none)
// going down or up, and on the way down the character merkki typed (0 for none), taken as the key event that
// carries them would be.
extern "C" EMSCRIPTEN_KEEPALIVE void selain_kosketus(int koodi, int alas, int merkki) {
    const std::string teksti = merkki > 0 ? utf8(static_cast<unsigned long>(merkki)) : std::string();
    SelainNappain n;
    n.alas = alas != 0;
    n.koodi = static_cast<unsigned long>(koodi);
    n.teksti = teksti;
    vastaanota(selain_tulkitse(n));
}

namespace {

// The page lost the keyboard: no key-up will come for the keys held now, so they are let go here.
void paasta_kaikki() {
    Selain& s = ss();
    for (int vk = 0; vk < 256; ++vk) {
        if (s.pidetyt[vk]) {
            SelainNappain ylos;
            ylos.koodi = static_cast<unsigned long>(vk);
            vastaanota(selain_tulkitse(ylos));
        }
    }
}

EM_BOOL sivu_hamartyi(int, const EmscriptenFocusEvent*, void*) {
    paasta_kaikki();
    return EM_FALSE;
}

EM_BOOL nakyvyys_muuttui(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden != 0) {
        paasta_kaikki();
    }
    return EM_FALSE;
}

// Rows y0 <= y < y1 of the presented picture onto the canvas, only the columns that changed.
void piirra_rivit(const Kartta& kuva, int y0, int y1) {
    Selain& s = ss();
    int x0 = kuva.leveys;
    int x1 = 0;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* uusi = kuva.pikselit.data() + static_cast<size_t>(y) * kuva.leveys;
        const uint32_t* vanha = s.naytetty.data() + static_cast<size_t>(y) * kuva.leveys;
        int a = 0;
        while (a < x0 && uusi[a] == vanha[a]) {
            ++a;
        }
        int b = kuva.leveys;
        while (b > std::max(a, x1) && uusi[b - 1] == vanha[b - 1]) {
            --b;
        }
        x0 = std::min(x0, a);
        x1 = std::max(x1, b);
    }
    for (int y = y0; y < y1; ++y) {
        const size_t rivi = static_cast<size_t>(y) * kuva.leveys;
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = kuva.pikselit[rivi + x];
            s.naytetty[rivi + x] = p;
            // 0x00RRGGBB to the bytes R, G, B, 255.
            s.rgba[rivi + x] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
        }
    }
    selain_piirra(reinterpret_cast<const uint8_t*>(s.rgba.data()), kuva.leveys, kuva.korkeus, x0, y0, x1 - x0, y1 - y0);
}

// The browser shows the canvas only once the page is free again, so the pictures presented in between are
// drawn once, just before a sleep: each run of changed rows as one rectangle.
void piirra_esitetty() {
    Selain& s = ss();
    const Kartta* kuva = s.esitetty;
    s.esitetty = nullptr;
    if (kuva == nullptr || !s.auki) {
        return;
    }
    const size_t koko = static_cast<size_t>(kuva->leveys) * static_cast<size_t>(kuva->korkeus);
    if (kuva->leveys != s.leveys || kuva->korkeus != s.korkeus) {
        s.leveys = kuva->leveys;
        s.korkeus = kuva->korkeus;
        s.naytetty.assign(koko, 0xFF000000u);  // no picture has this pixel: every row is drawn
        s.rgba.assign(koko, 0);
        selain_kankaan_koko(s.leveys, s.korkeus);
        s.muuttui_yla = 0;
        s.muuttui_ala = s.korkeus;
    }
    const size_t w = static_cast<size_t>(kuva->leveys);
    int alku = -1;
    bool muuttui_jotain = false;
    // Only the rows the presents said they changed are compared.
    const int ala = std::min(s.muuttui_ala, kuva->korkeus);
    for (int y = std::max(s.muuttui_yla, 0); y <= ala; ++y) {
        const bool muuttui = y < ala && !kartat_samat(kuva->pikselit.data() + y * w, s.naytetty.data() + y * w, w);
        if (muuttui && alku < 0) {
            alku = y;
            muuttui_jotain = true;
        } else if (!muuttui && alku >= 0) {
            piirra_rivit(*kuva, alku, y);
            alku = -1;
        }
    }
    if (muuttui_jotain) {
        uni_kuva_muuttui(s.uni, emscripten_get_now());
    }
}

// The canvas takes the window's size with its first picture.
bool avaa(const char* otsikko, int, int) {
    Selain& s = ss();
    selain_avaa_kangas(otsikko);
    s = Selain{};
    s.auki = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nappain_tapahtuma);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nappain_tapahtuma);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, sivu_hamartyi);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nakyvyys_muuttui);
    return true;
}

void sulje() {
    piirra_esitetty();
    emscripten_html5_remove_all_event_listeners();
    ss().auki = false;
}

// The keys that came since the last pump, in their order, as the window takes every backend's keys.
void pumppaa() {
    Selain& s = ss();
    uni_katsottu(s.uni, emscripten_get_now());
    while (!s.tulleet.empty()) {
        const SelainTulkinta k = std::move(s.tulleet.front());
        s.tulleet.pop_front();
        if (k.nappain >= 0) {
            keybd_event(static_cast<BYTE>(k.nappain), 0, k.alhaalla ? 0 : KEYEVENTF_KEYUP, 0);
        }
        ydin_kirjoita(k.teksti);
    }
}

void nayta(const Kartta& kuva, const RECT& muuttunut) {
    selain_esitetty();
    Selain& s = ss();
    if (s.esitetty == nullptr) {
        s.muuttui_yla = s.muuttui_ala = 0;
    }
    s.esitetty = &kuva;
    if (muuttunut.top < muuttunut.bottom) {
        const bool tyhja = s.muuttui_yla >= s.muuttui_ala;
        s.muuttui_yla = tyhja ? muuttunut.top : std::min<int>(s.muuttui_yla, muuttunut.top);
        s.muuttui_ala = tyhja ? muuttunut.bottom : std::max<int>(s.muuttui_ala, muuttunut.bottom);
    }
}

// What the canvas shows: the pictures drawn onto it so far.
bool kuvaa(Kartta& kuva) {
    piirra_esitetty();
    const Selain& s = ss();
    kuva.leveys = s.leveys;
    kuva.korkeus = s.korkeus;
    kuva.pikselit = s.naytetty;
    return s.auki;
}

uint32_t kello() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

void nuku(uint32_t ms) {
    piirra_esitetty();
    const Herays h = uni_herays(ss().uni, emscripten_get_now(), ms);
    selain_odota(h.hetki, h.tarkka ? 1 : 0, h.nappaimesta ? 1 : 0);
}

// A wait for input is one timer, which a key ends at once; one with no limit still wakes now and then.
void odota(uint32_t ms) {
    piirra_esitetty();
    const double raja = ms == INFINITE ? kPisinOdotusSyotetta : static_cast<double>(ms);
    const double hetki = emscripten_get_now() + raja;
    selain_odota(hetki, 0, 1);
}

}  // namespace

// A gamepad's key pressed or let go, from the page's poll of its gamepads (selain_ohjain.js): it comes as the page's
// keys do.
extern "C" EMSCRIPTEN_KEEPALIVE void selain_ohjaimen_nappain(int nappain, int alas) {
    if (ss().auki && nappain > 0 && nappain < 256) {
        SelainTulkinta k;
        k.nappain = nappain;
        k.alhaalla = alas != 0;
        vastaanota(k);
    }
}

extern const Takaosa selain_takaosa = {
    .nimi = "selain",
    .kuvaus = "the web page's canvas, its key events and clock (the game in a browser)",
    .avaa = avaa,
    .sulje = sulje,
    .pumppaa = pumppaa,
    .nayta = nayta,
    .kuvaa = kuvaa,
    .kello = kello,
    .nuku = nuku,
    .odota = odota,
    .tallennus_alkaa = selain_tallennus_alkaa,
    .tallennus_loppui = selain_tallennus_loppui,
    .nakyma = selain_nakyma,
};
