// The game's global state, each global defined here once with its start value.
#include "tila/tila.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/kuvat.h"
#include "gfx/puskuri.h"
#include "tila/pelimuodot.h"

namespace {

// The pictures of this loading that came from elsewhere than the working folder, for tila_kerro_kuvista.
std::vector<std::pair<std::string, LoydettyKuva>> muualta;

// A background by its file name, from the first place that holds it (gfx/kuvat.h); null when that place comes
// after 'viimeinen'.
HBITMAP lataa_tausta(const std::string& nimi, Kuvapaikka viimeinen = Kuvapaikka::ei_missaan) {
    LoydettyKuva loydetty = kuvat_lataa(nimi);
    if (loydetty.paikka > viimeinen) {
        DeleteObject(loydetty.kuva);
        return nullptr;
    }
    if (loydetty.paikka != Kuvapaikka::tyokansio && loydetty.kuva != nullptr) {
        muualta.push_back({nimi, loydetty});
    }
    return loydetty.kuva;
}

// Every tausta1-CODE.bmp that loads, by its CODE, as many as the table holds: those of the working folder, then
// those found only elsewhere (beside the program, in the data folder, built in). A translated title comes from no
// later place than tausta1.bmp did, so that a title of the player's own is not passed over for one from elsewhere.
KielisetOtsikot lataa_kieliset_otsikot() {
    const std::string alku = "tausta1-", loppu = ".bmp";
    Kuvapaikka otsikon_paikka = tausta1 != nullptr ? Kuvapaikka::tyokansio : Kuvapaikka::ei_missaan;
    for (const auto& [nimi, loydetty] : muualta) {
        if (nimi == "tausta1.bmp") {
            otsikon_paikka = loydetty.paikka;
        }
    }
    KielisetOtsikot otsikot{};
    size_t maara = 0;
    for (const std::string& nimi : kuvat_nimet()) {
        const size_t pituus = nimi.size() - alku.size() - loppu.size();
        if (maara == otsikot.size() || nimi.size() <= alku.size() + loppu.size() || pituus >= otsikot[0].koodi.size() ||
            !nimi.starts_with(alku) || !nimi.ends_with(loppu)) {
            continue;
        }
        if (HBITMAP kuva = lataa_tausta(nimi, otsikon_paikka); kuva != nullptr) {
            nimi.copy(otsikot[maara].koodi.data(), pituus, alku.size());
            otsikot[maara++].kuva = kuva;
        }
    }
    return otsikot;
}

}  // namespace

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
    X(HBITMAP, tausta1, lataa_tausta("tausta1.bmp"))    \
    X(HBITMAP, tausta2, lataa_tausta("tausta2.bmp"))    \
    X(HBITMAP, tausta3, lataa_tausta("tausta3.bmp"))    \
    X(HBITMAP, tausta4, lataa_tausta("tausta4.bmp"))    \
    X(uint32_t, loppu, loppu1)                          \
    X(std::string, viimeisinPelaaja, {})

#define TILA_MAARITTELE(tyyppi, nimi, alkuarvo) tyyppi nimi = alkuarvo;
TILAN_GLOBAALIT(TILA_MAARITTELE)
#undef TILA_MAARITTELE
// Loaded after the four backgrounds, from the same places, and again with them by tila_alkuun.
KielisetOtsikot tausta1_kielittain = lataa_kieliset_otsikot();

HBITMAP tila_kielinen_otsikko(const char* koodi) {
    for (const KielinenOtsikko& otsikko : tausta1_kielittain) {
        if (otsikko.kuva != nullptr && std::strcmp(otsikko.koodi.data(), koodi) == 0) {
            return otsikko.kuva;
        }
    }
    return nullptr;
}

void tila_alkuun() {
    // The pictures are the globals' own: those loaded before go as they are loaded anew (at start-up a folder
    // without pictures gives copies built in, which a test's own folder then replaces).
    for (HBITMAP kuva : {tausta1, tausta2, tausta3, tausta4}) {
        if (kuva != nullptr) {
            DeleteObject(kuva);
        }
    }
    for (const KielinenOtsikko& otsikko : tausta1_kielittain) {
        if (otsikko.kuva != nullptr) {
            DeleteObject(otsikko.kuva);
        }
    }
#define TILA_PALAUTA(tyyppi, nimi, alkuarvo) nimi = alkuarvo;
    muualta.clear();
    TILAN_GLOBAALIT(TILA_PALAUTA)
#undef TILA_PALAUTA
    tausta1_kielittain = lataa_kieliset_otsikot();
}

void tila_kerro_kuvista() {
    if (const std::string rivi = kuvat_selitys(muualta); !rivi.empty()) {
        std::fprintf(stderr, "%s\n", rivi.c_str());
    }
    muualta.clear();
}

#define TILA_JASEN(tyyppi, nimi, alkuarvo) tyyppi nimi;
struct TilanTalletus {
    TILAN_GLOBAALIT(TILA_JASEN)
    KielisetOtsikot otsikot;
};
#undef TILA_JASEN

void tila_ota_pelimuoto(const Pelimuoto& muoto) {
    ruudun_koko = muoto.ruutu;
    seinaprosentti = muoto.prosentti;
    piirra_umpikujat = muoto.umpikujat;
    pelityyppi = muoto.tyyppi;
}

std::shared_ptr<const TilanTalletus> tila_talteen() {
#define TILA_TALTEEN(tyyppi, nimi, alkuarvo) t->nimi = nimi;
    auto t = std::make_shared<TilanTalletus>();
    TILAN_GLOBAALIT(TILA_TALTEEN)
    t->otsikot = tausta1_kielittain;
    return t;
#undef TILA_TALTEEN
}

void tila_palauta(const TilanTalletus& talletus) {
#define TILA_PALAUTA(tyyppi, nimi, alkuarvo) nimi = talletus.nimi;
    TILAN_GLOBAALIT(TILA_PALAUTA)
#undef TILA_PALAUTA
    tausta1_kielittain = talletus.otsikot;
}
