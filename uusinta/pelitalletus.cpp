// The game's globals and its random generator put aside and put back.
#include "uusinta/pelitalletus.h"

#include "util/satunnainen.h"

Pelitalletus::Pelitalletus() : tila_(tila_talteen()), siemen_(satunnainen_tila()), alustettu_(arvoluku_onkoalustettu) {}

void Pelitalletus::palauta() const {
    tila_palauta(*tila_);
    satunnainen_siemen(siemen_);
    arvoluku_onkoalustettu = alustettu_;
}
