// The headless backend: a virtual clock that only Sleep moves, input fed by the test support through the
// core, and the window's last presented picture kept for it to read.
#include "gfx/portti/headless/headless.h"

namespace {

// The backend's state: a function-local static, so it is ready before the game's globals are.
struct Tila {
    uint32_t kello = 0;  // GetTickCount
    void (*joka_ms)() = nullptr;
    bool auki = false;
    std::string otsikko;
    Kartta kuva;  // what the window shows: its last presented picture
    uint64_t esityksia = 0;
};

Tila& tila() {
    static Tila t;
    return t;
}

bool avaa(const char* otsikko, int leveys, int korkeus) {
    Tila& t = tila();
    t.auki = true;
    t.otsikko = otsikko;
    t.kuva = Kartta{};
    t.kuva.leveys = leveys;
    t.kuva.korkeus = korkeus;
    t.kuva.pikselit.assign(static_cast<size_t>(leveys) * static_cast<size_t>(korkeus), 0);
    return true;
}

void sulje() {
    tila().auki = false;
    tila().otsikko.clear();
}

void pumppaa() {}  // input is queued by the test support itself

void nayta(const Kartta& kuva) {
    Tila& t = tila();
    t.kuva.leveys = kuva.leveys;
    t.kuva.korkeus = kuva.korkeus;
    t.kuva.pikselit = kuva.pikselit;
    ++t.esityksia;
}

bool kuvaa(Kartta& kuva) {
    if (!tila().auki) {
        return false;
    }
    kuva.leveys = tila().kuva.leveys;
    kuva.korkeus = tila().kuva.korkeus;
    kuva.pikselit = tila().kuva.pikselit;
    return true;
}

uint32_t kello() {
    return tila().kello;
}

void nuku(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
        ++tila().kello;
        if (tila().joka_ms != nullptr) {
            tila().joka_ms();
        }
    }
}

}  // namespace

extern const Takaosa headless_takaosa = {
    .nimi = "headless",
    .kuvaus = "no display: virtual clock, scripted input, pictures kept for reading (tests, scenario runner)",
    .avaa = avaa,
    .sulje = sulje,
    .pumppaa = pumppaa,
    .nayta = nayta,
    .kuvaa = kuvaa,
    .kello = kello,
    .nuku = nuku,
};

uint32_t headless_kello() {
    return tila().kello;
}

void headless_aseta_kello(uint32_t ms) {
    tila().kello = ms;
}

void headless_joka_ms(void (*kutsu)()) {
    tila().joka_ms = kutsu;
}

const Kartta& headless_kuva() {
    return tila().kuva;
}

uint64_t headless_esityksia() {
    return tila().esityksia;
}

const std::string& headless_otsikko() {
    return tila().otsikko;
}

bool headless_auki() {
    return tila().auki;
}

void headless_alkuun() {
    tila() = Tila{};
}
