// The main menu: its pass, drawn only when the choice or the list's scroll changed, and its screen.
#include "gfx/puskuri.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/kieli.h"
#include "versio.h"

namespace {

const uint32_t kVihrea = 0x0000FF00;  // the version text and the player line
const uint32_t kMusta = 0x00000000;   // every other text

struct Teksti {
    const char* teksti;
    int x;
    int y;
};

// The instructions under the choices, all black.
const Teksti kOhjeet[] = {
    {"Ohjeet:", 60, 340},
    {"Liiku sokkelossa nuolin\xE4pp\xE4imill\xE4.", 70, 365},
    {"Escill\xE4 p\xE4\xE4set takaisin valikkoon", 70, 390},
    {"tai pois pelist\xE4. Voit vieritt\xE4\xE4", 70, 415},
    {"oikealla n\xE4kyv\xE4\xE4 listaa n\xE4pp\xE4imill\xE4 a ja z,", 70, 440},
    {"jos se ei mahdu kerralla ruudulle.", 70, 465},
};

const char* const kMuutValinnat[] = {"Kokonaisajat", "Vaihda pelaaja"};  // kKokonaisajat, kVaihdaPelaaja

// The text of choice 1..kValintoja.
const char* valinnan_teksti(uint32_t valinta) {
    const Pelimuoto* muoto = pelimuoto(valinta);
    return kieli_teksti(muoto != nullptr ? muoto->nimi : kMuutValinnat[valinta - kPelimuotoja - 1]);
}

// The top of the text of choice 1..kValintoja, 25 pixels apart, with a wider gap before the two that start no game. The
// choice's selection frame begins 5 pixels above it.
int valinnan_y(uint32_t valinta) {
    return 110 + 25 * static_cast<int>(valinta) + (valinta > kPelimuotoja ? 10 : 0);
}

// A box 200 x 27 with a border three pixels thick; its inside keeps the background.
void piirra_kehys(int y0) {
    const int x0 = 60;
    const HDC dc = gBuffer.hdcPuskuri;
    Tayta_alue(dc, x0, y0, x0 + 199, y0 + 2, musta);
    Tayta_alue(dc, x0, y0 + 24, x0 + 199, y0 + 26, musta);
    Tayta_alue(dc, x0, y0 + 3, x0 + 2, y0 + 23, musta);
    Tayta_alue(dc, x0 + 197, y0 + 3, x0 + 199, y0 + 23, musta);
}

// Enter on a choice: a game mode starts its game, "Vaihda pelaaja" opens the name entry (going on at once) and
// "Kokonaisajat" has nothing to start. Only a game clears the Enter flag here: for the name entry it stays until
// the new name is accepted, for "Kokonaisajat" until the next key.
bool valitse(Silmukka& s) {
    if (const Pelimuoto* muoto = pelimuoto(paa_valikko_valinta)) {
        pelin_aloitus(s, pelaajan_syote(), *muoto);
        return false;
    }
    if (paa_valikko_valinta == kVaihdaPelaaja) {
        nimensyottoon();
        return true;
    }
    return false;
}

}  // namespace

bool valikkokierros(Silmukka& s) {
    nappainten_painaminen_mahdollista = true;  // keys count again after a finished game
    const bool palvelimelta = palvelu_valikossa();
    if (valikossa_enteria_painettu) {
        return valitse(s);
    }
    if (katselu_pyydetty()) {
        katselu_valikosta(s);
        return false;
    }
    if (palvelimelta || paa_valikko_valinta != paa_valikko_valinta_vanha || top_aloitus != top_aloitus_vanha) {
        piirra_valikko();
    }
    return false;
}

bool valikko_levossa() {
    // Enter on "Kokonaisajat" stays pressed until the next key and starts nothing meanwhile.
    const bool valittavaa = valikossa_enteria_painettu &&
                            (pelimuoto(paa_valikko_valinta) != nullptr || paa_valikko_valinta == kVaihdaPelaaja);
    return !valittavaa && !katselu_pyydetty() && !palvelu_kesken() &&
           paa_valikko_valinta == paa_valikko_valinta_vanha && top_aloitus == top_aloitus_vanha;
}

void piirra_valikko() {
    paa_valikko_valinta_vanha = paa_valikko_valinta;
    top_aloitus_vanha = top_aloitus;  // before the list clamps it: a clamp then brings one more drawing
    Nayta_kuva(gBuffer, tausta3, 0, 0);
    tulosta(155, 22, kVersioteksti, kVihrea);
    if (paa_valikko_valinta >= 1 && paa_valikko_valinta <= kValintoja) {
        piirra_kehys(valinnan_y(paa_valikko_valinta) - 5);
    }
    piirra_tuloslista();
    tulosta(60, 110, kieli_teksti("Valitse:"), kMusta);
    for (uint32_t valinta = 1; valinta <= kValintoja; ++valinta) {
        tulosta(70, valinnan_y(valinta), valinnan_teksti(valinta), kMusta);
    }
    for (const Teksti& t : kOhjeet) {
        tulosta(t.x, t.y, kieli_teksti(t.teksti), kMusta);
    }
    tulosta(500, 10, kieli_teksti("Nykyinen pelaaja: ") + pelaaja, kVihrea);
    if (katselu_saatavilla()) {
        tulosta(500, 28, kieli_teksti("K: katso listan paras peli"), kVihrea);
    }
    palvelu_piirra();
    piirra_ilmoitus();
    Kaanna(gBuffer, 0);
}
