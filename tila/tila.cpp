// The game's global state, each global defined here once with its start value.
#include "tila/tila.h"

#include "gfx/puskuri.h"
#include "tila/pelimuodot.h"

// Every global with its type and start value, written once: the definitions below take their initial values
// from it, and tila_alkuun takes the same values again. The constant ones come first. The rest are set up
// before WinMain in the order they stand here, within this one file so that the order holds on every compiler
// (the typed name, the player and the grid, then the four backgrounds, then the goal colour and the last
// player), and they are torn down in the reverse order.
#define TILAN_GLOBAALIT(X)                              \
    X(uint32_t, ms_odotus, 1)                           \
    X(int32_t, ylareuna, 30)                            \
    X(uint32_t, ruudun_koko, 8)                         \
    X(uint32_t, seinaprosentti, 100)                    \
    X(uint32_t, paa_valikko_valinta, 1)                 \
    X(uint32_t, seina, 0x00140000)                      \
    X(uint32_t, ukkeli, 0x000000FF)                     \
    X(uint32_t, loppu1, 0x0000FF00)                     \
    X(uint32_t, loppu2, 0x00FF0000)                     \
    X(uint32_t, jalki, 0x0064FFFF)                      \
    X(uint32_t, tyhja, 0x00FFFFFF)                      \
    X(uint32_t, vaaleansininen2, 0x00F8DF10)            \
    X(uint32_t, musta, 0x00000000)                      \
    X(int32_t, pelitilanne, kOtsikkotila)               \
    X(bool, nappainten_painaminen_mahdollista, true)    \
    X(bool, valikossa_enteria_painettu, false)          \
    X(uint32_t, paa_valikko_valinta_vanha, 0)           \
    X(int32_t, top_aloitus, 0)                          \
    X(int32_t, top_aloitus_vanha, 0)                    \
    X(uint32_t, viimeisinPelattuAika, 0)                \
    X(uint32_t, alku_x, 0)                              \
    X(uint32_t, alku_y, 0)                              \
    X(uint32_t, loppu_x, 0)                             \
    X(uint32_t, loppu_y, 0)                             \
    X(uint32_t, rekursiotaso_johon_asti_mennaan, 0)     \
    X(uint32_t, suurin_rekursiotaso, 0)                 \
    X(uint32_t, poiminta_pisteet, 0)                    \
    X(bool, piirra_umpikujat, false)                    \
    X(bool, piirra_umpikujat_viimeinen_rekursio, false) \
    X(int32_t, pelityyppi, kSokkelopeli)                \
    X(std::string, teksti, {})                          \
    X(std::string, pelaaja, {})                         \
    X(Ruudukko, taulukko, {})                           \
    X(HBITMAP, tausta1, Lataa_kuva("tausta1.bmp"))      \
    X(HBITMAP, tausta2, Lataa_kuva("tausta2.bmp"))      \
    X(HBITMAP, tausta3, Lataa_kuva("tausta3.bmp"))      \
    X(HBITMAP, tausta4, Lataa_kuva("tausta4.bmp"))      \
    X(uint32_t, loppu, loppu1)                          \
    X(std::string, viimeisinPelaaja, {})

#define TILA_MAARITTELE(tyyppi, nimi, alkuarvo) tyyppi nimi = alkuarvo;
TILAN_GLOBAALIT(TILA_MAARITTELE)
#undef TILA_MAARITTELE

void tila_alkuun() {
#define TILA_PALAUTA(tyyppi, nimi, alkuarvo) nimi = alkuarvo;
    TILAN_GLOBAALIT(TILA_PALAUTA)
#undef TILA_PALAUTA
}
