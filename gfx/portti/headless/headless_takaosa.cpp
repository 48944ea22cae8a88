// The headless backend: a virtual clock that only Sleep moves, input given by the steering calls through the
// core, and the window's last presented picture kept for them to read; actions scheduled on the clock, keys by
// the script language's names, and the picture read back or saved.
#include "gfx/portti/headless/headless.h"

#include <algorithm>
#include <map>
#include <utility>

#include "gfx/bmp/bmp.h"

namespace {

constexpr uint32_t kPisinOdotus = 1000;  // ms the clock moves in one wait with nothing scheduled

// The backend's state: a function-local static, so it is ready before the game's globals are.
struct Tila {
    uint32_t kello = 0;  // GetTickCount
    bool auki = false;
    std::string otsikko;
    Kartta kuva;  // what the window shows: its last presented picture
    uint64_t esityksia = 0;
    RECT muuttunut{};     // what the last present said had changed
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
    return tila().kulunut + static_cast<int32_t>(hetki - tila().kello);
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

// ---- The backend's table ----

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

void pumppaa() {}  // input is queued by the steering calls themselves

void nayta(const Kartta& kuva, const RECT& muuttunut) {
    Tila& t = tila();
    t.kuva.leveys = kuva.leveys;
    t.kuva.korkeus = kuva.korkeus;
    t.kuva.pikselit = kuva.pikselit;
    ++t.esityksia;
    t.muuttunut = muuttunut;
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
        askel();
    }
}

// Input comes only from what is scheduled or from the per-millisecond hook: the clock moves on to the next
// scheduled moment in one go, or a millisecond at a time while a hook may give input at any of them.
void odota(uint32_t ms) {
    const Tila& t = tila();
    uint32_t askelia = std::min<uint32_t>(ms, kPisinOdotus);
    if (t.joka_ms) {
        askelia = 1;
    } else if (!t.ajastetut.empty()) {
        askelia = static_cast<uint32_t>(std::clamp<int64_t>(t.ajastetut.begin()->first - t.kulunut, 1, askelia));
    }
    nuku(askelia);
}

// ---- Keys ----

// The character a key types, or empty: letters as typed, digits and space. Backspace, Tab, Return and
// Escape get theirs from TranslateMessage, as on Windows.
std::string merkki(const std::string& nimi) {
    if (nimi == "space") {
        return " ";
    }
    return nimi.size() == 1 && headless_nappain(nimi) >= 0 ? nimi : std::string();
}

void alas(const std::string& nimi) {
    const int vk = headless_nappain(nimi);
    if (vk >= 0) {
        keybd_event(static_cast<BYTE>(vk), 0, 0, 0);
        ydin_kirjoita(merkki(nimi));
    }
}

void ylos(const std::string& nimi) {
    const int vk = headless_nappain(nimi);
    if (vk >= 0) {
        keybd_event(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP, 0);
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
    .odota = odota,
};

void headless_alkuun() {
    takaosa_valitse("headless");
    ydin_alkuun();
    tila() = Tila{};
}

// ---- The clock and scheduled actions ----

void headless_aseta_kello(uint32_t ms) {
    Tila& t = tila();
    t.kello = ms;
    // The actions keep their absolute moments, so they move on the ordering line with the clock.
    auto vanhat = std::move(t.ajastetut);
    t.ajastetut.clear();
    for (auto& [_, toimi] : vanhat) {
        t.ajastetut.emplace(kohta(toimi.first), std::move(toimi));
    }
}

uint32_t headless_kello() {
    return tila().kello;
}

void headless_ajasta(uint32_t hetki, std::function<void()> toimi) {
    tila().ajastetut.emplace(kohta(hetki), std::make_pair(hetki, std::move(toimi)));
}

bool headless_ajastettua_jaljella() {
    return !tila().ajastetut.empty();
}

void headless_joka_ms(std::function<void()> kutsu) {
    tila().joka_ms = std::move(kutsu);
}

// ---- Keys and text ----

int headless_nappain(const std::string& nimi) {
    static const std::map<std::string, int> kNimet = {
        {"Return", VK_RETURN},
        {"Escape", VK_ESCAPE},
        {"Up", VK_UP},
        {"Down", VK_DOWN},
        {"Left", VK_LEFT},
        {"Right", VK_RIGHT},
        {"BackSpace", VK_BACK},
        {"Tab", VK_TAB},
        {"space", VK_SPACE},
        {"F1", VK_F1},
        // A gamepad's buttons by Windows' names: Menu is the Start button, View the Back button.
        {"GamepadA", VK_GAMEPAD_A},
        {"GamepadB", VK_GAMEPAD_B},
        {"GamepadX", VK_GAMEPAD_X},
        {"GamepadY", VK_GAMEPAD_Y},
        {"GamepadMenu", VK_GAMEPAD_MENU},
        {"GamepadView", VK_GAMEPAD_VIEW},
        {"GamepadLeftShoulder", VK_GAMEPAD_LEFT_SHOULDER},
        {"GamepadRightShoulder", VK_GAMEPAD_RIGHT_SHOULDER},
        {"GamepadDpadUp", VK_GAMEPAD_DPAD_UP},
        {"GamepadDpadDown", VK_GAMEPAD_DPAD_DOWN},
        {"GamepadDpadLeft", VK_GAMEPAD_DPAD_LEFT},
        {"GamepadDpadRight", VK_GAMEPAD_DPAD_RIGHT},
        {"GamepadLeftThumbstickUp", VK_GAMEPAD_LEFT_THUMBSTICK_UP},
        {"GamepadLeftThumbstickDown", VK_GAMEPAD_LEFT_THUMBSTICK_DOWN},
        {"GamepadLeftThumbstickLeft", VK_GAMEPAD_LEFT_THUMBSTICK_LEFT},
        {"GamepadLeftThumbstickRight", VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT}};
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

void headless_paina(const std::string& nimi) {
    alas(nimi);
    ylos(nimi);
}

void headless_pida(const std::string& nimi) {
    alas(nimi);
}

void headless_paasta(const std::string& nimi) {
    ylos(nimi);
}

void headless_kirjoita(const std::string& utf8) {
    ydin_kirjoita(utf8);
}

void headless_sulje() {
    ydin_sulje();
}

void headless_muuta_kokoa(int leveys, int korkeus) {
    ydin_uusi_koko(leveys, korkeus);
}

// ---- What the window shows ----

const Kartta& headless_kuva() {
    return tila().kuva;
}

uint32_t headless_pikseli(int x, int y) {
    const Kartta& k = tila().kuva;
    if (x < 0 || y < 0 || x >= k.leveys || y >= k.korkeus) {
        return 0;
    }
    return k.pikselit[static_cast<size_t>(y) * static_cast<size_t>(k.leveys) + static_cast<size_t>(x)];
}

uint64_t headless_esityksia() {
    return tila().esityksia;
}

RECT headless_muuttunut() {
    return tila().muuttunut;
}

bool headless_tallenna(const std::string& tiedosto) {
    const Kartta& k = tila().kuva;
    return bmp_tallenna(tiedosto, k.leveys, k.korkeus, k.pikselit.data());
}

const std::string& headless_otsikko() {
    return tila().otsikko;
}

bool headless_auki() {
    return tila().auki;
}
