// The page's sleeps: still pictures sleep long (a key wakes them), moving ones to the millisecond, and a run of sleeps
// that waits for a moment on the clock in one timer until shortly before the moment the previous run ended at.
#include "gfx/portti/selain/selain_uni.h"

#include <algorithm>
#include <cmath>

void uni_katsottu(Uni& u, double nyt) {
    if (u.sarjan_alku >= 0) {
        const double kesto = nyt - u.sarjan_alku;
        // A run that ended right after a long timer may have been due sooner: what it took is not known.
        const bool tuntematon = u.karkea || (u.karkea_herasi >= 0 && nyt - u.karkea_herasi < kHeti);
        u.ennuste = tuntematon || kesto > kPisinOdotus ? 0 : kesto;
    }
    u.katsottu = nyt;
    u.sarjan_alku = -1;
    u.karkea = false;
    u.karkea_herasi = -1;
}

void uni_kuva_muuttui(Uni& u, double nyt) {
    u.muuttui = nyt;
}

Herays uni_herays(Uni& u, double nyt, uint32_t ms) {
    if (u.sarjan_alku < 0) {
        u.sarjan_alku = u.katsottu;
    }
    if (u.karkea) {
        u.karkea_herasi = nyt;
    }
    u.karkea = true;
    const double paikallaan = nyt - u.muuttui;
    if (paikallaan >= kPaikallaan) {
        const double uni = paikallaan >= kLevossa ? kLepoUni : kJoutoUni;
        return {nyt + std::max(uni, static_cast<double>(ms)), false, true};
    }
    // The tick count is whole milliseconds: the sleep is over when it has moved on by ms.
    const double tikki = std::floor(nyt) + ms;
    const double tarkasta = u.sarjan_alku + u.ennuste - kVara;
    if (u.ennuste > 0 && tarkasta > tikki) {
        return {tarkasta, false, false};
    }
    u.karkea = false;
    return {tikki, true, false};
}
