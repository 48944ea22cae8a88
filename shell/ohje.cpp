// The title screen, and the help behind F1 (or H) on it: the goals of the two kinds of game, the keys and the
// gamepad, on the menu's background; any key returns to the title.
#include "gfx/puskuri.h"
#include "shell/peli.h"
#include "tila/tila.h"
#include "util/kieli.h"
#include "versio.h"

namespace {

const uint32_t kMusta = 0x00000000;
const uint32_t kVihrea = 0x0000FF00;
const uint32_t kKeltainen = 0x0000FFFF;  // the line below the panels, on the dark ground as the menu's notice

bool auki = false;

struct Rivi {
    int x, y;
    const char* teksti;  // Finnish, Windows-1252
};

// The left panel: what each kind of game asks, and where the time goes; the gamepad below. Lines of up to 43
// characters, as the menu's instructions in the same panel.
const Rivi kVasen[] = {
    {60, 110, "Pelin tavoite:"},
    {70, 135, "Sokkelo: kuljeta punainen merkki"},
    {70, 160, "vilkkuvaan maaliin."},
    {70, 185, "Poiminta: k\xE4y jokaisessa umpikujassa"},
    {70, 210, "ja poimi sen palikka."},
    {70, 235, "Aikasi menee pelimuodon parhaiden"},
    {70, 260, "aikojen listaan."},
    {60, 300, "Peliohjain:"},
    {70, 325, "ristiohjain tai sauva liikkuu,"},
    {70, 350, "A tai Start on Enter,"},
    {70, 375, "B tai Back on Esc,"},
    {70, 400, "olkanapit vieritt\xE4v\xE4t listaa."},
};

// The right panel: the keys.
const Rivi kOikea[] = {
    {456, 110, "N\xE4pp\xE4imet:"},
    {466, 135, "nuolet: liiku, valitse"},
    {466, 160, "Enter: hyv\xE4ksy"},
    {466, 185, "Esc: takaisin tai pois"},
    {466, 210, "a ja z: vierit\xE4 listaa"},
    {466, 235, "F1 tai H: n\xE4m\xE4 ohjeet"},
#ifndef __EMSCRIPTEN__  // the page leaves fullscreen to the browser
    {466, 260, "F11 tai Alt+Enter: koko n\xE4ytt\xF6"},
#endif
};

}  // namespace

// The title is drawn at the start and after its help; its passes draw nothing, and a repaint presents it again.
void piirra_otsikko() {
    HBITMAP kaannos = tila_kielinen_otsikko(kieli_nykyinen());
    Tyhjaa_ruutu(gBuffer.hdcPuskuri, gBuffer.rcAlue, WHITE_BRUSH);
    Tyhjaa_ruutu(gBuffer.hdcPuskuri, gBuffer.rcAlue, LTGRAY_BRUSH);
    Nayta_kuva(gBuffer, kaannos != nullptr ? kaannos : tausta1, 0, 0);
    tulosta(655, 242, kVersioteksti, kVihrea);
    Kaanna(gBuffer, 0);
}

bool ohje_auki() {
    return auki;
}

void ohje_avaa() {
    auki = true;
    Nayta_kuva(gBuffer, tausta3, 0, 0);
    tulosta(155, 22, kVersioteksti, kVihrea);
    tulosta(500, 10, kieli_teksti("Ohjeet"), kVihrea);
    for (const Rivi& r : kVasen) {
        tulosta(r.x, r.y, kieli_teksti(r.teksti), kMusta);
    }
    for (const Rivi& r : kOikea) {
        tulosta(r.x, r.y, kieli_teksti(r.teksti), kMusta);
    }
    tulosta(40, 520, kieli_teksti("Mik\xE4 tahansa n\xE4pp\xE4in palaa alkuun."), kKeltainen);
    Kaanna(gBuffer, 0);
}

void ohje_sulje() {
    auki = false;
}
