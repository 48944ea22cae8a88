// Watching a list's best run: the replay's passes fed to the game's own playing pass on a clock of their own.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/satunnainen.h"
#include "uusinta/pelitalletus.h"
#include "uusinta/tallessa.h"
#include "uusinta/uusinta.h"

namespace {

constexpr uint32_t kNopea = 4;  // the fast pace: this many ms of the game in one ms

// What the watch put aside and puts back: every global, the generator and the loop's variables.
struct Talletus {
    std::optional<Pelitalletus> peli;
    Silmukka silmukka;
};

// A watch under way. Its clock is the game's tick count: kanta_tik at the real tick kanta_todellinen, running
// 'nopeus' times as fast as the real one from there.
struct Katselu {
    bool kaynnissa = false;
    bool lopetus = false;  // Escape came: the watch ends at its next look at the clock
    Uusinta uusinta;
    size_t jakso = 0;  // the next pass: its run and how many of the run have gone
    uint32_t kerta = 0;
    uint32_t hetki = 0;  // the tick the watched pass started at (the game's start before the first)
    unsigned nuolet = 0;
    uint32_t nopeus = 1;
    uint32_t kanta_tik = 0, kanta_todellinen = 0;
    Talletus talletus;
};
Katselu katselu;
bool pyynto = false;  // the menu's key asked for a watch
std::string annetut;  // and of these bytes instead of the list's run, when some

// The watch's clock now.
uint32_t kello_nyt() {
    const uint32_t todellinen = GetTickCount();
    return katselu.kanta_tik + (todellinen - katselu.kanta_todellinen) * katselu.nopeus;
}

// The watch's clock stands at 'tik' now and runs on from here (at a new pace, or after a jump to the end).
void uusi_kanta(uint32_t tik) {
    katselu.kanta_tik = tik;
    katselu.kanta_todellinen = GetTickCount();
}

// Real ms until the watch's clock reaches 'tik'; 0 when it has.
uint32_t jaljella(uint32_t tik) {
    const int32_t ero = static_cast<int32_t>(tik - kello_nyt());
    return ero <= 0 ? 0 : (static_cast<uint32_t>(ero) + katselu.nopeus - 1) / katselu.nopeus;
}

// Ends the watch: everything back as the menu had it. The screen is the menu's again, for its next pass to draw
// whole; the loop runs that pass at once after a watched one.
void lopeta(Silmukka& s) {
    if (!katselu.kaynnissa) {
        return;
    }
    const Talletus talletus = std::move(katselu.talletus);
    katselu = Katselu{};
    talletus.peli->palauta();
    s = talletus.silmukka;
    pelitilanne = kValikkotila;
    paa_valikko_valinta_vanha = kKokoValikkoPelinJalkeen;
}

// The watch's game as the playing pass and the end take it.
class KatselunSyote final : public Syote {
  public:
    uint32_t kello() const override { return katselu.hetki; }
    unsigned nuolet() override { return katselu.nuolet; }
    bool tallentaa() const override { return false; }
    void kierroksen_jalkeen(const Silmukka&, uint32_t) override {}  // the next pass waits for its moment
    void peli_loppui(Silmukka& s) override { lopeta(s); }

    bool vuoro(Silmukka& s) override {
        const std::vector<Kierrosjakso>& jaksot = katselu.uusinta.jaksot;
        if (katselu.lopetus || katselu.jakso >= jaksot.size()) {
            lopeta(s);
            return false;
        }
        const Kierrosjakso& jakso = jaksot[katselu.jakso];
        const uint32_t seuraava = katselu.hetki + jakso.vali;
        if (uint32_t odotus = jaljella(seuraava); odotus > 0) {
            // Input ends the wait early: the main loop takes it, and the next pass looks again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, odotus, QS_ALLINPUT);
            if (jaljella(seuraava) > 0) {
                return false;
            }
        }
        katselu.hetki = seuraava;
        katselu.nuolet = jakso.nuolet;
        if (++katselu.kerta >= jakso.kerrat) {
            ++katselu.jakso;
            katselu.kerta = 0;
        }
        return true;
    }

    uint32_t loppuhetki() override {
        katselu.hetki += katselu.uusinta.loppu;
        uusi_kanta(katselu.hetki);
        return katselu.hetki;
    }

    bool odota(uint32_t loppuhetki, uint32_t raja) override {
        const uint32_t tavoite = loppuhetki + raja + 1;
        while (!katselu.lopetus) {
            const uint32_t odotus = jaljella(tavoite);
            if (odotus == 0) {
                return true;
            }
            // The watch's keys are taken now; anything else waits for the menu, as it does in a game's flash.
            MSG viesti{};
            if (PeekMessageA(&viesti, nullptr, WM_KEYDOWN, WM_CHAR, PM_REMOVE)) {
                TranslateMessage(&viesti);
                DispatchMessageA(&viesti);
            } else if (PeekMessageA(&viesti, nullptr, 0, 0, PM_NOREMOVE)) {
                Sleep(std::min<uint32_t>(odotus, 10));
            } else {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, odotus, QS_ALLINPUT);
            }
        }
        return false;
    }
};
KatselunSyote katselulta;

// The selected list's best run that the store keeps a replay of; the store gives only a replay that checks out to
// its record. Empty when there is none.
std::string valitun_listan_paras() {
    const Pelimuoto* muoto = pelimuoto(paa_valikko_valinta);
    return muoto != nullptr ? uusinta_paras(muoto->tiedosto, paa_valikko_valinta) : std::string();
}

}  // namespace

bool katselu_saatavilla() {
    return !valitun_listan_paras().empty();
}

void katselu_pyyda(bool pyydetty) {
    pyynto = pyydetty;
    annetut.clear();
}

void katselu_pyyda_tavut(std::string tavut) {
    pyynto = true;
    annetut = std::move(tavut);
    PostMessageA(nullptr, WM_NULL, 0, 0);  // a menu waiting for a key wakes to start it
}

bool katselu_pyydetty() {
    return pyynto;
}

void katselu_valikosta(Silmukka& s) {
    pyynto = false;
    const std::string tavut = annetut.empty() ? valitun_listan_paras() : std::exchange(annetut, std::string());
    if (!tavut.empty()) {
        katselu_aloita(s, tavut);
    }
}

bool katselu_aloita(Silmukka& s, std::string_view tavut) {
    Uusinta uusinta;
    std::string syy;
    if (katselu.kaynnissa || !uusinta_lue(tavut, uusinta, syy) || !uusinta_tarkasta(tavut).kelpaa) {
        return false;
    }
    const Pelimuoto* muoto = pelimuoto(uusinta.muoto);
    if (muoto == nullptr) {
        return false;
    }
    katselu = Katselu{};
    katselu.talletus = {Pelitalletus(), s};
    katselu.uusinta = std::move(uusinta);
    katselu.hetki = katselu.uusinta.alku;
    uusi_kanta(katselu.hetki);
    katselu.kaynnissa = true;
    // The game's start as it was: its maze from the generator's state then, its player's name on the line.
    arvoluku_alusta(katselu.uusinta.siemen);
    pelaaja = katselu.uusinta.nimi;
    pelin_aloitus(s, katselulta, *muoto);
    return true;
}

bool katselu_kaynnissa() {
    return katselu.kaynnissa;
}

void katselu_nappain(WPARAM nappain, LPARAM lisa) {
    if ((lisa & (LPARAM{1} << 30)) != 0) {
        return;  // a held key's repeats do nothing here
    }
    if (nappain == VK_ESCAPE) {
        katselu.lopetus = true;
    } else if (nappain == VK_SPACE) {
        uusi_kanta(kello_nyt());
        katselu.nopeus = katselu.nopeus == 1 ? kNopea : 1;
    }
}

Syote& katselu_syote() {
    return katselulta;
}
