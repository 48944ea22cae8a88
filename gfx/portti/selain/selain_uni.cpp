// The page's sleeps: still pictures sleep long (a key wakes them), moving ones to the tick, and a run of sleeps
// that waits for a moment on the clock in one timer until a few ticks before the tick the previous run ended at.
#include "gfx/portti/selain/selain_uni.h"

#include <algorithm>
#include <cmath>

namespace {

// The game is back from a long timer's sleep: no sleep since, and whether it woke in a later tick than asked.
void ajastin_herasi(Uni& u, double nyt) {
    u.unia_jalkeen = 0;
    u.karkea_myohassa = std::floor(nyt) > std::floor(u.karkea_hetki);
}

}  // namespace

void uni_katsottu(Uni& u, double nyt) {
    if (u.karkea) {
        ajastin_herasi(u, nyt);
    }
    if (u.sarjan_alku >= 0) {
        const double tikit = std::floor(nyt) - std::floor(u.sarjan_alku);
        // A wait still going on when its timer woke sleeps at least once to its moment and once after it.
        const bool ajastimen_jalkeen = u.unia_jalkeen >= 0 && u.unia_jalkeen <= 1;
        const bool myohassa = ajastimen_jalkeen && u.karkea_myohassa;
        u.myohassa_perakkain = myohassa ? u.myohassa_perakkain + 1 : 0;
        if (myohassa && u.myohassa_perakkain < 2) {
            // The run ran over because its timer woke late: what it took says nothing new.
        } else if (ajastimen_jalkeen || tikit > kPisinOdotus) {
            u.ennuste = 0;  // the run may have been due sooner than its timer woke: what it takes is not known
            u.myohassa_perakkain = 0;
        } else {
            u.ennuste = tikit;
        }
    }
    if (u.nukkui) {
        u.kierroksen_alku = nyt;
        u.nukkui = false;
    }
    u.sarjan_alku = -1;
    u.karkea = false;
    u.unia_jalkeen = -1;
    u.karkea_myohassa = false;
}

void uni_kuva_muuttui(Uni& u, double nyt) {
    u.muuttui = nyt;
}

Herays uni_herays(Uni& u, double nyt, uint32_t ms) {
    if (u.sarjan_alku < 0) {
        u.sarjan_alku = u.kierroksen_alku;
    }
    u.nukkui = true;
    if (u.karkea) {
        ajastin_herasi(u, nyt);
    }
    if (u.unia_jalkeen >= 0) {
        ++u.unia_jalkeen;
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
    const double tarkasta = std::floor(u.sarjan_alku) + u.ennuste - kVara;
    if (u.ennuste > 0 && tarkasta > tikki) {
        u.karkea_hetki = tarkasta;
        return {tarkasta, true, false};
    }
    u.karkea = false;
    return {tikki, true, false};
}
