// Steering the headless backend: scheduled actions on its virtual clock, keys by the script language's names,
// and its picture read back or saved.
#include "gfx/koetuki/tyhjo.h"

#include <map>
#include <utility>

#include "gfx/bmp/bmp.h"
#include "gfx/portti/headless/headless.h"

namespace {

struct Tila {
    int64_t kulunut = 0;  // milliseconds moved since start; orders the scheduled actions without wrap
    // Scheduled actions by the moment they fall due on 'kulunut'; equal moments keep their order of
    // scheduling because a multimap inserts equal keys at the end of their run.
    std::multimap<int64_t, std::pair<uint32_t, std::function<void()>>> ajastetut;
    std::function<void()> joka_ms;
};

Tila& tila() {
    static Tila t;
    return t;
}

// Where on 'kulunut' the absolute tick 'hetki' falls: before now when it is already due (wrap-aware).
int64_t kohta(uint32_t hetki) {
    return tila().kulunut + static_cast<int32_t>(hetki - headless_kello());
}

// After each millisecond of the virtual clock: what is due, then the hook.
void askel() {
    Tila& t = tila();
    ++t.kulunut;
    while (!t.ajastetut.empty() && t.ajastetut.begin()->first <= t.kulunut) {
        auto toimi = std::move(t.ajastetut.begin()->second.second);
        t.ajastetut.erase(t.ajastetut.begin());
        toimi();
    }
    if (t.joka_ms) {
        t.joka_ms();
    }
}

// The character a key types, or empty: letters as typed, digits and space. Backspace, Tab, Return and
// Escape get theirs from TranslateMessage, as on Windows.
std::string merkki(const std::string& nimi) {
    if (nimi == "space") {
        return " ";
    }
    return nimi.size() == 1 && tyhjo_nappain(nimi) >= 0 ? nimi : std::string();
}

void alas(const std::string& nimi) {
    const int vk = tyhjo_nappain(nimi);
    if (vk >= 0) {
        keybd_event(static_cast<BYTE>(vk), 0, 0, 0);
        ydin_kirjoita(merkki(nimi));
    }
}

void ylos(const std::string& nimi) {
    const int vk = tyhjo_nappain(nimi);
    if (vk >= 0) {
        keybd_event(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP, 0);
    }
}

}  // namespace

// ---- The clock and scheduled actions ----

void tyhjo_aseta_kello(uint32_t ms) {
    Tila& t = tila();
    headless_aseta_kello(ms);
    // The actions keep their absolute moments, so they move on the ordering line with the clock.
    auto vanhat = std::move(t.ajastetut);
    t.ajastetut.clear();
    for (auto& [_, toimi] : vanhat) {
        t.ajastetut.emplace(kohta(toimi.first), std::move(toimi));
    }
}

uint32_t tyhjo_kello() {
    return headless_kello();
}

void tyhjo_ajasta(uint32_t hetki, std::function<void()> toimi) {
    headless_joka_ms(askel);
    tila().ajastetut.emplace(kohta(hetki), std::make_pair(hetki, std::move(toimi)));
}

bool tyhjo_ajastettua_jaljella() {
    return !tila().ajastetut.empty();
}

void tyhjo_joka_ms(std::function<void()> kutsu) {
    headless_joka_ms(askel);
    tila().joka_ms = std::move(kutsu);
}

// ---- Keys and text ----

int tyhjo_nappain(const std::string& nimi) {
    static const std::map<std::string, int> kNimet = {
        {"Return", VK_RETURN}, {"Escape", VK_ESCAPE},  {"Up", VK_UP},   {"Down", VK_DOWN},  {"Left", VK_LEFT},
        {"Right", VK_RIGHT},   {"BackSpace", VK_BACK}, {"Tab", VK_TAB}, {"space", VK_SPACE}};
    if (auto it = kNimet.find(nimi); it != kNimet.end()) {
        return it->second;
    }
    if (nimi.size() != 1) {
        return -1;
    }
    const char c = nimi[0];
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 'A';
    }
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : -1;
}

void tyhjo_paina(const std::string& nimi) {
    alas(nimi);
    ylos(nimi);
}

void tyhjo_pida(const std::string& nimi) {
    alas(nimi);
}

void tyhjo_paasta(const std::string& nimi) {
    ylos(nimi);
}

void tyhjo_kirjoita(const std::string& utf8) {
    ydin_kirjoita(utf8);
}

void tyhjo_sulje() {
    ydin_sulje();
}

void tyhjo_muuta_kokoa(int leveys, int korkeus) {
    ydin_uusi_koko(leveys, korkeus);
}

// ---- What the window shows ----

const Kartta& tyhjo_kuva() {
    return headless_kuva();
}

uint32_t tyhjo_pikseli(int x, int y) {
    const Kartta& k = headless_kuva();
    if (x < 0 || y < 0 || x >= k.leveys || y >= k.korkeus) {
        return 0;
    }
    return k.pikselit[static_cast<size_t>(y) * static_cast<size_t>(k.leveys) + static_cast<size_t>(x)];
}

uint64_t tyhjo_esityksia() {
    return headless_esityksia();
}

bool tyhjo_tallenna(const std::string& tiedosto) {
    const Kartta& k = headless_kuva();
    return bmp_tallenna(tiedosto, k.leveys, k.korkeus, k.pikselit.data());
}

const std::string& tyhjo_otsikko() {
    return headless_otsikko();
}

bool tyhjo_auki() {
    return headless_auki();
}

void tyhjo_alkuun() {
    takaosa_valitse("headless");
    ydin_alkuun();
    headless_alkuun();
    headless_joka_ms(askel);
    tila() = Tila{};
}
