// The window procedure: keys of the title and its help, the menu and the name entry, a gamepad's too, Escape,
// repaint, close.
#include <cstdint>

#include "gfx/puskuri.h"
#include "shell/kirjainrivi.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/teksti.h"

namespace {

const size_t kNimenPituus = 16;  // the longest name that can be typed

bool ohjaimen(WPARAM nappain) {
    return nappain >= VK_GAMEPAD_A && nappain <= VK_GAMEPAD_LEFT_THUMBSTICK_LEFT;
}

bool viimeksi_ohjaimelta = false;  // the last key that went down was a gamepad's

// A new screen's background is shown at once; the next pass draws the rest of the screen.
void nayta_tausta(HBITMAP tausta) {
    Nayta_kuva(gBuffer, tausta, 0, 0);
    Kaanna(gBuffer, 0);
}

// A blank name is refused without a word: the name entry simply stays.
void hyvaksy_nimi() {
    if (onkotyhja(teksti)) {
        return;
    }
    pelaaja = teksti;  // as typed, blanks at either end included
    kirjainrivi_alkuun(false);
    valikossa_enteria_painettu = false;
    paa_valikko_valinta_vanha = kKokoValikkoNimenJalkeen;  // the next menu pass draws the whole menu
    pelitilanne = kValikkotila;
    nayta_tausta(tausta3);
}

void valikon_nappain(WPARAM nappain) {
    if (nappain == VK_UP && --paa_valikko_valinta == 0) {
        paa_valikko_valinta = kValintoja;
    }
    if (nappain == VK_DOWN && ++paa_valikko_valinta > kValintoja) {
        paa_valikko_valinta = 1;
    }
    if (nappain == VK_UP || nappain == VK_DOWN) {
        top_aloitus = 0;  // a newly selected list starts from its first row
    }
    // Any other key cancels an Enter (or a K: watch the list's best run) that the menu pass has not acted on yet.
    valikossa_enteria_painettu = nappain == VK_RETURN;
    katselu_pyyda(nappain == 'K');
    palvelu_nappain(nappain);
}

// The help's keys on the title: F1 or H shows the help, and any key then only takes the title back, the held key's
// own repeats excepted. True when the key was the help's.
bool otsikon_ohje(WPARAM nappain, LPARAM lisa) {
    if (pelitilanne != kOtsikkotila) {
        return false;
    }
    if (ohje_auki()) {
        if ((lisa & (LPARAM{1} << 30)) == 0) {  // bit 30: the key was already down, an auto-repeat
            ohje_sulje();
            piirra_otsikko();
        }
        return true;
    }
    if (nappain == VK_F1 || nappain == 'H') {
        ohje_avaa();
        return true;
    }
    return false;
}

void nappain_alas(HWND ikkuna, WPARAM nappain) {
    if (!nappainten_painaminen_mahdollista) {
        return;  // keys typed while a finished game's time flashes are dropped
    }
    if (pelitilanne == kOtsikkotila && nappain == VK_RETURN) {
        nimensyottoon();
        nayta_tausta(tausta4);
    } else if (pelitilanne == kValikkotila) {
        valikon_nappain(nappain);
    } else if (pelitilanne == kNimitila && nappain == VK_RETURN) {
        hyvaksy_nimi();
    }
    if (nappain != VK_ESCAPE) {
        return;
    }
    if (pelitilanne == kValikkotila) {
        SendMessageA(ikkuna, WM_CLOSE, 0, 0);
    } else if (pelitilanne == kNimitila) {
        hyvaksy_nimi();
    } else {
        pelitilanne = kValikkotila;  // from the title without a player, or out of a game without a result
        nayta_tausta(tausta3);
    }
}

void vierita(WPARAM merkki) {
    if (merkki == 'a' || merkki == 'A') {
        top_aloitus = top_aloitus > 0 ? top_aloitus - 1 : 0;
    } else if ((merkki == 'z' || merkki == 'Z') && top_aloitus < INT32_MAX) {
        ++top_aloitus;  // the next menu drawing clamps it to the list
    }
}

// Every byte from 0x20 to 0xFF joins the name, the Windows-1252 letters included; control characters do not.
void muokkaa_nimea(WPARAM merkki) {
    if (merkki == VK_BACK && !teksti.empty()) {
        teksti.pop_back();
    }
    if (merkki > 0x1F && merkki <= 0xFF && teksti.size() < kNimenPituus) {
        teksti.push_back(static_cast<char>(merkki));
    }
}

// In the name entry a gamepad works its letter row: the first key only brings the row up; then the d-pad and the
// stick move the highlight, A does what the highlighted cell says, B deletes the last letter and Start (and Back,
// as Escape there) accepts the name. Everywhere else each key is the keyboard's it stands for.
void ohjaimen_nappain(HWND ikkuna, WPARAM ohjain) {
    const WPARAM nappain = nappaimet_vastine(ohjain);
    if (pelitilanne != kNimitila) {
        if (nappain != 0) {
            nappain_alas(ikkuna, nappain);
        }
        if (pelitilanne == kValikkotila) {
            vierita(nappain);  // the shoulders: the characters a and z as well as their keys
        }
        return;
    }
    if (!kirjainrivi_nakyy()) {
        kirjainrivi_nayta();
    } else if (ohjain == VK_GAMEPAD_A) {
        const int merkki = kirjainrivi_valittu();
        if (merkki == kKirjainriviValmis) {
            hyvaksy_nimi();
        } else {
            muokkaa_nimea(merkki == kKirjainriviPyyhi ? VK_BACK : static_cast<WPARAM>(merkki));
        }
    } else if (ohjain == VK_GAMEPAD_B) {
        muokkaa_nimea(VK_BACK);
    } else if (nappain == VK_LEFT || nappain == VK_RIGHT) {
        kirjainrivi_siirra(nappain == VK_LEFT ? -1 : 1, 0);
    } else if (nappain == VK_UP || nappain == VK_DOWN) {
        kirjainrivi_siirra(0, nappain == VK_UP ? -1 : 1);
    } else if (nappain == VK_RETURN || nappain == VK_ESCAPE) {
        nappain_alas(ikkuna, nappain);
    }
}

void maalaa(HWND ikkuna) {
    PAINTSTRUCT maalaus;
    BeginPaint(ikkuna, &maalaus);
    Kaanna(gBuffer, 0);
    EndPaint(ikkuna, &maalaus);
}

}  // namespace

LRESULT CALLBACK WndProc(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam) {
    if (ikkunan_koko(ikkuna, viesti, wParam, lParam)) {
        return 0;
    }
    switch (viesti) {
        case WM_CREATE:
            return 0;
        case WM_DESTROY:
        case WM_CLOSE:  // the main loop destroys the window once it takes the quit request
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            maalaa(ikkuna);
            return 0;
        case WM_KEYDOWN:
            viimeksi_ohjaimelta = ohjaimen(wParam);
            if (katselu_kaynnissa()) {  // a watch takes every key
                katselu_nappain(viimeksi_ohjaimelta ? nappaimet_vastine(wParam) : wParam, lParam);
                return 0;
            }
            if (pelitilanne == kPelitila) {
                nappaimet_painettu(viimeksi_ohjaimelta ? nappaimet_vastine(wParam) : wParam, lParam);
            }
            if (otsikon_ohje(wParam, lParam)) {
                return 0;
            }
            if (viimeksi_ohjaimelta) {
                ohjaimen_nappain(ikkuna, wParam);
            } else {
                nappain_alas(ikkuna, wParam);
            }
            return 0;
        case WM_CHAR:
            if (pelitilanne == kValikkotila) {
                vierita(wParam);
            } else if (pelitilanne == kNimitila) {
                muokkaa_nimea(wParam);
            }
            return 0;
        default:
            return DefWindowProcA(ikkuna, viesti, wParam, lParam);
    }
}

void nimensyottoon() {
    pelitilanne = kNimitila;
    kirjainrivi_alkuun(viimeksi_ohjaimelta);
}
