// The page's sleeps: still pictures sleep long (a key wakes them), moving ones to the millisecond, and a run of sleeps
// that waits for a moment on the clock in one timer until shortly before the moment the previous run ended at.
#include "gfx/portti/selain/selain_uni.h"

#include <algorithm>
#include <cmath>

namespace {

// The game is back from a long timer's sleep: when it woke, and whether late.
void ajastin_herasi(Uni& u, double nyt) {
    u.karkea_herasi = nyt;
    u.karkea_myohassa = nyt - u.karkea_hetki >= kHeti;
}

}  // namespace

void uni_katsottu(Uni& u, double nyt) {
    if (u.karkea) {
        ajastin_herasi(u, nyt);
    }
    if (u.sarjan_alku >= 0) {
        const double kesto = nyt - u.sarjan_alku;
        const bool heti_ajastimen_jalkeen = u.karkea_herasi >= 0 && nyt - u.karkea_herasi < kHeti;
        if (heti_ajastimen_jalkeen && u.karkea_myohassa) {
            // The run ran over because its timer woke late: what it took says nothing new.
        } else if (heti_ajastimen_jalkeen || kesto > kPisinOdotus) {
            u.ennuste = 0;  // the run may have been due sooner than its timer woke: what it takes is not known
        } else {
            u.ennuste = kesto;
        }
    }
    u.katsottu = nyt;
    u.sarjan_alku = -1;
    u.karkea = false;
    u.karkea_herasi = -1;
    u.karkea_myohassa = false;
}

void uni_kuva_muuttui(Uni& u, double nyt) {
    u.muuttui = nyt;
}

Herays uni_herays(Uni& u, double nyt, uint32_t ms) {
    if (u.sarjan_alku < 0) {
        u.sarjan_alku = u.katsottu;
    }
    if (u.karkea) {
        ajastin_herasi(u, nyt);
    }
    u.karkea = true;
    const double paikallaan = nyt - u.muuttui;
    if (paikallaan >= kPaikallaan) {
        const double uni = paikallaan >= kLevossa ? kLepoUni : kJoutoUni;
        u.karkea_hetki = nyt + std::max(uni, static_cast<double>(ms));
        return {u.karkea_hetki, false, true};
    }
    // The tick count is whole milliseconds: the sleep is over when it has moved on by ms.
    const double tikki = std::floor(nyt) + ms;
    const double tarkasta = u.sarjan_alku + u.ennuste - kVara;
    if (u.ennuste > 0 && tarkasta > tikki) {
        u.karkea_hetki = tarkasta;
        return {tarkasta, false, false};
    }
    u.karkea = false;
    return {tikki, true, false};
}
