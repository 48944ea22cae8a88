// The name entry's letter row: its cells, the highlight's moves and its drawing below the name's panel.
#include "shell/kirjainrivi.h"

#include <cstdlib>
#include <iterator>

#include "gfx/puskuri.h"
#include "tila/tila.h"
#include "util/kieli.h"

namespace {

const uint32_t kMusta = 0x00000000;  // the letters and the highlight's frame
// The row's panel is the name's panel of the background copied this far below it, shadow and all.
const int kPaneeliX = 46, kPaneeliY = 68, kPaneelinLeveys = 390, kPaneelinKorkeus = 97;
const int kSiirto = 110;
// Letters stand kVali apart in rows kRivivali apart; a cell's frame reaches kReunus left of its text.
const int kVasen = 72, kYla = kPaneeliY + kSiirto + 7;
const int kVali = 27, kRivivali = 20, kReunus = 6;
const int kKirjaimenLeveys = 20;  // a letter's cell and frame
const int kSananLeveys = 112;     // a word's cell and frame

struct Ruutu {
    int merkki;        // the byte typed, or kKirjainriviPyyhi / kKirjainriviValmis
    const char* sana;  // a word shown instead of the byte, in Finnish for kieli_teksti; null for a letter
    int rivi, sarake;  // a word's column counts in words
};

constexpr int kSarakkeita = 13;
constexpr char kKirjaimet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC5\xC4\xD6"
    "0123456789";  // A-Z, Å Ä Ö, digits

struct Rivisto {
    Ruutu ruudut[std::size(kKirjaimet) - 1 + 3];
    constexpr Rivisto() : ruudut{} {
        int i = 0;
        for (; kKirjaimet[i] != '\0'; ++i) {
            ruudut[i] = {static_cast<unsigned char>(kKirjaimet[i]), nullptr, i / kSarakkeita, i % kSarakkeita};
        }
        const int rivi = i / kSarakkeita;
        ruudut[i] = {' ', "V\xE4lily\xF6nti", rivi, 0};
        ruudut[i + 1] = {kKirjainriviPyyhi, "Pyyhi", rivi, 1};
        ruudut[i + 2] = {kKirjainriviValmis, "Valmis", rivi, 2};
    }
};
constexpr Rivisto kRivisto;
constexpr int kRuutuja = static_cast<int>(std::size(kRivisto.ruudut));
constexpr int kRiveja = kRivisto.ruudut[kRuutuja - 1].rivi + 1;

int vasen_reuna(const Ruutu& r) {
    return r.sana != nullptr ? kVasen - kReunus + r.sarake * (kSananLeveys + 4) : kVasen - kReunus + r.sarake * kVali;
}

int leveys(const Ruutu& r) {
    return r.sana != nullptr ? kSananLeveys : kKirjaimenLeveys;
}

int keskikohta(const Ruutu& r) {
    return vasen_reuna(r) + leveys(r) / 2;
}

bool nakyy = false;
int valittu = 0;  // the highlighted cell's index

// The two-pixel outline of a cell.
void kehys(int x0, int y0, int x1, int y1) {
    HDC dc = gBuffer.hdcPuskuri;
    Tayta_alue(dc, x0, y0, x1, y0 + 1, kMusta);
    Tayta_alue(dc, x0, y1 - 1, x1, y1, kMusta);
    Tayta_alue(dc, x0, y0 + 2, x0 + 1, y1 - 2, kMusta);
    Tayta_alue(dc, x1 - 1, y0 + 2, x1, y1 - 2, kMusta);
}

}  // namespace

void kirjainrivi_alkuun(bool nakyy_heti) {
    nakyy = nakyy_heti;
    valittu = 0;
}

bool kirjainrivi_nakyy() {
    return nakyy;
}

void kirjainrivi_nayta() {
    nakyy = true;
}

void kirjainrivi_siirra(int dx, int dy) {
    const Ruutu& nyt = kRivisto.ruudut[valittu];
    if (dx != 0) {
        int ensimmainen = valittu, viimeinen = valittu;
        while (ensimmainen > 0 && kRivisto.ruudut[ensimmainen - 1].rivi == nyt.rivi) {
            --ensimmainen;
        }
        while (viimeinen + 1 < kRuutuja && kRivisto.ruudut[viimeinen + 1].rivi == nyt.rivi) {
            ++viimeinen;
        }
        const int pituus = viimeinen - ensimmainen + 1;
        valittu = ensimmainen + (valittu - ensimmainen + dx + pituus) % pituus;
        return;
    }
    if (dy == 0) {
        return;
    }
    // The cell of the next row whose middle is nearest; of two as near, the left one.
    const int rivi = (nyt.rivi + dy + kRiveja) % kRiveja;
    int paras = -1;
    for (int i = 0; i < kRuutuja; ++i) {
        const Ruutu& r = kRivisto.ruudut[i];
        if (r.rivi == rivi && (paras < 0 || std::abs(keskikohta(r) - keskikohta(nyt)) <
                                                std::abs(keskikohta(kRivisto.ruudut[paras]) - keskikohta(nyt)))) {
            paras = i;
        }
    }
    valittu = paras;
}

int kirjainrivi_valittu() {
    return kRivisto.ruudut[valittu].merkki;
}

void piirra_kirjainrivi() {
    if (!nakyy) {
        return;
    }
    if (tausta4 != nullptr) {
        gBuffer.hbmKuvaVanha = SelectObject(gBuffer.hdcKuva, tausta4);
        BitBlt(gBuffer.hdcPuskuri, kPaneeliX, kPaneeliY + kSiirto, kPaneelinLeveys, kPaneelinKorkeus, gBuffer.hdcKuva,
               kPaneeliX, kPaneeliY, SRCCOPY);
        SelectObject(gBuffer.hdcKuva, gBuffer.hbmKuvaVanha);
    }
    for (int i = 0; i < kRuutuja; ++i) {
        const Ruutu& r = kRivisto.ruudut[i];
        const int x = vasen_reuna(r) + kReunus;
        const int y = kYla + r.rivi * kRivivali;
        tulosta(x, y, r.sana != nullptr ? kieli_teksti(r.sana) : std::string(1, static_cast<char>(r.merkki)), kMusta);
        if (i == valittu) {
            kehys(vasen_reuna(r), y - 2, vasen_reuna(r) + leveys(r) - 1, y + kRivivali - 3);
        }
    }
}
