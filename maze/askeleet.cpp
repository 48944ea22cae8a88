// The rules of moving in a maze: one pass's steps on the grid and the end of a game.
#include "maze/askeleet.h"

#include "maze/sokkelo.h"
#include "tila/pelimuodot.h"
#include "util/satunnainen.h"

namespace {

// The grid's kind of a cell; a cell outside the grid counts as wall, so a malformed grid cannot be walked out of.
int32_t ruudun_laji(const Ruudukko& ruudukko, uint32_t x, uint32_t y) {
    if (x >= ruudukko.size() || y >= ruudukko[x].size()) {
        return kSeinaruutu;
    }
    return ruudukko[x][y] % kKayntimerkki;
}

// One step to (x, y) unless it is a wall: trail behind, player ahead, a block taken.
void askel(Ruudukko& ruudukko, PelaajanPaikka& p, uint32_t x, uint32_t y, Siirrot& siirrot) {
    const int32_t laji = ruudun_laji(ruudukko, x, y);  // read before the trail is laid: (x, y) is a neighbour
    if (laji == kSeinaruutu) {
        return;
    }
    siirrot.siirto[siirrot.maara++] = {p.x, p.y, x, y};
    ruudukko[p.x][p.y] = kJalkiruutu;
    p.x = x;
    p.y = y;
    if (laji == kMaaliruutu) {
        --poiminta_pisteet;
    }
    ruudukko[x][y] = kUkkeliruutu;
}

}  // namespace

PelaajanPaikka sokkelo_muodolle(const Pelimuoto& m, uint32_t siemen) {
    arvoluku_alusta(siemen);
    tila_ota_pelimuoto(m);
    poiminta_pisteet = 0;
    taulukko.clear();
    teesokkelo(taulukko, m.leveys, m.korkeus);
    return {alku_x, alku_y, m.leveys, m.korkeus};
}

Siirrot sokkelo_liiku(Ruudukko& ruudukko, PelaajanPaikka& p, unsigned nuolet) {
    const bool vasen = (nuolet & kNuoliVasen) != 0;
    const bool oikea = (nuolet & kNuoliOikea) != 0;
    const bool ylos = (nuolet & kNuoliYlos) != 0;
    const bool alas = (nuolet & kNuoliAlas) != 0;
    Siirrot siirrot;
    if (vasen && !oikea && p.x != 0) {
        askel(ruudukko, p, p.x - 1, p.y, siirrot);
    }
    if (oikea && !vasen && p.x < p.leveys) {
        askel(ruudukko, p, p.x + 1, p.y, siirrot);
    }
    if (ylos && !alas && p.y != 0) {
        askel(ruudukko, p, p.x, p.y - 1, siirrot);
    }
    if (alas && !ylos && p.y < p.korkeus) {
        askel(ruudukko, p, p.x, p.y + 1, siirrot);
    }
    return siirrot;
}

bool sokkelo_loppui(uint32_t x, uint32_t y) {
    if (pelityyppi == kSokkelopeli) {
        return x == loppu_x && y == loppu_y;
    }
    return pelityyppi == kPoimintapeli && poiminta_pisteet == 0;
}
