// The game's globals and the random generator put aside and put back, as a replay's check and a watch leave them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tila/tila.h"
#include "util/satunnainen.h"
#include "uusinta/pelitalletus.h"

namespace {

// A game played on the globals in between (its maze, screen, player and draws) is undone by each palauta, not only
// the first: the watch keeps its talletus until its end, however the game went.
TEST(Pelitalletus, PutsBackTheGlobalsTheGeneratorAndWhetherItWasSeeded) {
    tila_alkuun();
    pelaaja = "Ennen";
    pelitilanne = kValikkotila;
    paa_valikko_valinta = 3;
    taulukko = {{kSeinaruutu, kAvoinRuutu}, {kAvoinRuutu, kUkkeliruutu}};
    const Ruudukko sokkelo = taulukko;
    satunnainen_siemen(1234);
    arvoluku_onkoalustettu = false;
    const uint32_t generaattori = satunnainen_tila();
    const Pelitalletus talletus;
    for (int kerta = 1; kerta <= 2; ++kerta) {
        SCOPED_TRACE("put back " + std::to_string(kerta) + " times");
        pelaaja = "Katsottu";
        pelitilanne = kPelitila;
        paa_valikko_valinta = 1;
        taulukko.assign(25, std::vector<int32_t>(17, kSeinaruutu));
        arvoluku_alusta(99);
        arvoluku(1, 100);
        talletus.palauta();
        EXPECT_EQ(pelaaja, "Ennen");
        EXPECT_EQ(pelitilanne, kValikkotila);
        EXPECT_EQ(paa_valikko_valinta, 3u);
        EXPECT_EQ(taulukko, sokkelo);
        EXPECT_EQ(satunnainen_tila(), generaattori);
        EXPECT_FALSE(arvoluku_onkoalustettu) << "an unseeded generator is seeded from the clock at its first draw";
    }
}

}  // namespace
