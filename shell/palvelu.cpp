// The daily maze's server named on the command line (--palvelin http://host:port): the day's seeds fetched at the
// start, P in the menu playing them, and each finished day game's replay kept in a folder beside the result files
// until the server has answered for it. Every request runs in a worker thread whose answer the menu pass picks up,
// so the loop and its keys never wait for the network. Kept runs are sent as palvelin/API.md's "Sending runs" says,
// as the page sends its own: a run leaves only on a final answer, and a busy server's Retry-After is honoured.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "gfx/puskuri.h"
#include "gfx/winhttp.h"
#include "shell/palvelu_vastaus.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/kieli.h"
#include "util/teksti.h"
#include "uusinta/uusinta.h"

namespace {

constexpr uint32_t kVihrea = 0x0000FF00;     // the menu's P line, a run on the list
constexpr uint32_t kKeltainen = 0x0000FFFF;  // a run flagged or refused, or kept to be sent later

// The waits of one request, in ms: the server answers a run once it has played it again, which may take seconds.
constexpr int kNimiMs = 2000;
constexpr int kYhdistysMs = 2000;
constexpr int kLahetysMs = 5000;
constexpr int kVastausMs = 10000;
constexpr size_t kVastausEnintaan = 1u << 20;  // a longer answer is none of the server's
// The wait before kept runs are sent again after a try that did not get them there: soon at first, then less and less
// often, and never longer than this however long the server asks.
constexpr uint32_t kViiveAlussa = 5000;
constexpr uint32_t kViiveEnintaan = 300000;

const char* const kKansio = "lahettamatta";  // the replays not sent yet, beside the result files
const char* const kPaate = ".rim";

struct Osoite {
    std::wstring palvelin;
    INTERNET_PORT portti = INTERNET_DEFAULT_HTTP_PORT;
    std::wstring polku;  // the server's root under the address, without its last slash
};

struct Vastaus {
    bool saatu = false;  // the server answered (any status)
    DWORD tila = 0;
    std::string runko;
    std::optional<uint32_t> odota_s;  // Retry-After in seconds, when it said so
};

struct Rivi {
    std::string teksti;
    uint32_t vari = 0;
};

// What one visit of the worker to the server brought.
struct Kaynti {
    std::optional<std::array<uint32_t, kPelimuotoja>> siemenet;  // the day's, when asked for and told
    std::optional<Rivi> rivi;                                    // the answer for this game's replay
    bool kesken = false;              // a kept run did not get there: it and the rest wait for the next try
    std::optional<uint32_t> odota_s;  // how long the server asked that to wait
};

std::optional<Osoite> osoite;  // the server, when the command line named one
std::optional<std::array<uint32_t, kPelimuotoja>> paivan;
bool paiva_paalla = false;
bool piirrettavaa = false;  // the menu shows something new

std::thread tyo;
std::atomic<bool> tyo_valmis{false};
std::atomic<bool> lopetetaan{false};  // the game is ending: the worker sends nothing more
Kaynti tyon_tulos;                    // the worker's, read only once it is done
bool tyo_kaynnissa = false;
bool uusi_kaynti = false;  // a game ended while the worker was busy: one more visit after it
std::string odottava_oma;  // that game's replay file, for the next visit
Rivi nakyva_rivi;          // the answer shown under the menu
// Kept runs wait until this tick after a try that did not get them there (when 'lykatty'); the wait after the next
// such try is 'viive'.
bool lykatty = false;
uint32_t lykatty_asti = 0;
uint32_t viive = kViiveAlussa;

std::wstring leveana(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// http://host[:port][/root]; nothing else (no https, no user, no query).
std::optional<Osoite> jasenna(const std::string& url) {
    const std::string alku = "http://";
    if (url.rfind(alku, 0) != 0) {
        return std::nullopt;
    }
    const size_t polku = url.find('/', alku.size());
    const std::string isanta = url.substr(alku.size(), polku == std::string::npos ? polku : polku - alku.size());
    const size_t kaksoispiste = isanta.rfind(':');
    Osoite o;
    o.palvelin = leveana(isanta.substr(0, kaksoispiste));
    if (kaksoispiste != std::string::npos) {
        const std::string portti = isanta.substr(kaksoispiste + 1);
        const std::optional<uint32_t> n = teksti_luku(portti, 65535);
        if (!n || *n == 0) {
            return std::nullopt;
        }
        o.portti = static_cast<INTERNET_PORT>(*n);
    }
    if (o.palvelin.empty() || isanta.find_first_of("@?#") != std::string::npos) {
        return std::nullopt;
    }
    if (polku != std::string::npos) {
        std::string juuri = url.substr(polku);
        while (!juuri.empty() && juuri.back() == '/') {
            juuri.pop_back();
        }
        if (juuri.find_first_of("?# ") != std::string::npos) {
            return std::nullopt;
        }
        o.polku = leveana(juuri);
    }
    return o;
}

// One request through WinHTTP: GET without a body, POST with the replay's bytes.
Vastaus pyyda(const Osoite& o, const wchar_t* verbi, const std::wstring& polku, const std::string& runko = {}) {
    Vastaus v;
    HINTERNET istunto =
        WinHttpOpen(L"Rimputin", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (istunto == nullptr) {
        return v;
    }
    HINTERNET yhteys = nullptr;
    HINTERNET pyynto = nullptr;
    if (WinHttpSetTimeouts(istunto, kNimiMs, kYhdistysMs, kLahetysMs, kVastausMs)) {
        yhteys = WinHttpConnect(istunto, o.palvelin.c_str(), o.portti, 0);
    }
    if (yhteys != nullptr) {
        const std::wstring kohde = o.polku + polku;
        pyynto = WinHttpOpenRequest(yhteys, verbi, kohde.c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
    }
    const wchar_t* otsake = runko.empty() ? nullptr : L"Content-Type: application/octet-stream";
    const DWORD koko = static_cast<DWORD>(runko.size());
    bool ok = pyynto != nullptr &&
              WinHttpSendRequest(pyynto, otsake, otsake != nullptr ? static_cast<DWORD>(-1) : 0,
                                 runko.empty() ? nullptr : const_cast<char*>(runko.data()), koko, koko, 0) &&
              WinHttpReceiveResponse(pyynto, nullptr);
    DWORD tila = 0;
    DWORD tilan_koko = sizeof tila;
    ok = ok && WinHttpQueryHeaders(pyynto, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                   WINHTTP_HEADER_NAME_BY_INDEX, &tila, &tilan_koko, WINHTTP_NO_HEADER_INDEX);
    WCHAR odota[32];
    DWORD odotuksen_koko = sizeof odota;
    if (ok && WinHttpQueryHeaders(pyynto, WINHTTP_QUERY_RETRY_AFTER, WINHTTP_HEADER_NAME_BY_INDEX, odota,
                                  &odotuksen_koko, WINHTTP_NO_HEADER_INDEX)) {
        const std::wstring levea(odota, odotuksen_koko / sizeof(WCHAR));
        v.odota_s = palvelu_odotus(std::string(levea.begin(), levea.end()));
    }
    char pala[4096];
    DWORD luettu = 0;
    while (ok && (ok = WinHttpReadData(pyynto, pala, sizeof pala, &luettu)) && luettu > 0 &&
           v.runko.size() < kVastausEnintaan) {
        v.runko.append(pala, luettu);
    }
    v.saatu = ok;
    v.tila = tila;
    for (HINTERNET kahva : {pyynto, yhteys, istunto}) {
        if (kahva != nullptr) {
            WinHttpCloseHandle(kahva);
        }
    }
    return v;
}

// The line for the server's answer to a run: its place, flagged, not on the list, or why it was refused.
Rivi vastauksen_rivi(const Vastaus& v) {
    const Juoksuvastaus vastaus = palvelu_juoksuvastaus(v.runko);
    if (v.tila >= 200 && v.tila < 300) {
        if (vastaus.liputettu) {
            return {kieli_teksti("P\xE4iv\xE4n sokkelo: peli merkittiin ep\xE4ilytt\xE4v\xE4ksi, ei listalle."),
                    kKeltainen};
        }
        if (vastaus.sija) {
            return {kieli_teksti("P\xE4iv\xE4n sokkelo: sija %s p\xE4iv\xE4n listalla.", std::to_string(*vastaus.sija)),
                    kVihrea};
        }
        return {kieli_teksti("P\xE4iv\xE4n sokkelo: tallennettu, ei omaa parasta parempi."), kVihrea};
    }
    const std::string syy = vastaus.virhe.empty() ? "HTTP " + std::to_string(v.tila) : vastaus.virhe;
    return {kieli_teksti("P\xE4iv\xE4n sokkelo: palvelin hylk\xE4si: %s", syy), kKeltainen};
}

Rivi tavoittamatta() {
    return {kieli_teksti("P\xE4iv\xE4n sokkelo: palvelinta ei tavoitettu; peli on tallessa ja l\xE4hetet\xE4\xE4n "
                         "my\xF6hemmin."),
            kKeltainen};
}

// The replays waiting in the folder, the oldest first (their names begin with the moment they were kept).
std::vector<std::filesystem::path> odottavat() {
    std::vector<std::filesystem::path> tiedostot;
    std::error_code virhe;
    for (std::filesystem::directory_iterator i(kKansio, virhe), loppu; !virhe && i != loppu; i.increment(virhe)) {
        if (i->is_regular_file(virhe) && i->path().extension() == kPaate) {
            tiedostot.push_back(i->path());
        }
    }
    std::sort(tiedostot.begin(), tiedostot.end());
    return tiedostot;
}

// The replay into the folder, whole or not at all: written aside, then renamed. Empty when it could not be kept.
std::string pida_tallessa(const std::string& tavut) {
    std::error_code virhe;
    std::filesystem::create_directory(kKansio, virhe);
    uint64_t tiiviste = 1469598103934665603ull;  // FNV-1a: two replays kept in one millisecond differ by it
    for (char c : tavut) {
        tiiviste = (tiiviste ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    const auto hetki =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char nimi[64];
    std::snprintf(nimi, sizeof nimi, "%015lld-%016llx", static_cast<long long>(hetki),
                  static_cast<unsigned long long>(tiiviste));
    const std::filesystem::path kohde = std::filesystem::path(kKansio) / (std::string(nimi) + kPaate);
    const std::filesystem::path valiaikainen = std::filesystem::path(kKansio) / (std::string(nimi) + ".uusi");
    {
        std::ofstream f(valiaikainen, std::ios::binary | std::ios::trunc);
        f.write(tavut.data(), static_cast<std::streamsize>(tavut.size()));
        f.close();
        if (!f) {
            std::filesystem::remove(valiaikainen, virhe);
            return {};
        }
    }
    std::filesystem::rename(valiaikainen, kohde, virhe);
    return virhe ? std::string() : kohde.string();
}

std::optional<std::string> lue(const std::filesystem::path& tiedosto) {
    std::error_code virhe;
    const uintmax_t koko = std::filesystem::file_size(tiedosto, virhe);
    if (virhe || koko > kUusinnanKokoEnintaan) {
        return std::nullopt;
    }
    std::string tavut(static_cast<size_t>(koko), '\0');
    std::ifstream f(tiedosto, std::ios::binary);
    if (!f.read(tavut.data(), static_cast<std::streamsize>(tavut.size()))) {
        return std::nullopt;
    }
    return tavut;
}

// The worker's visit: the day's seeds when still unknown, then (when 'laheta') every kept replay, this game's first. A
// run the server answered for (a 2xx, or a 4xx refusal it would make again) leaves the folder; when the server cannot
// be reached, answers with its own failure (5xx), asks to wait (429) or answers something else, that run and the rest
// stay for a later try.
Kaynti kaynti(const Osoite& o, bool hae_paiva, bool laheta, const std::string& oma) {
    Kaynti k;
    if (hae_paiva) {
        const Vastaus v = pyyda(o, L"GET", L"/api/v1/daily");
        if (v.saatu && v.tila == 200) {
            k.siemenet = palvelu_siemenet(v.runko);
        }
    }
    if (!laheta) {
        k.rivi = oma.empty() ? std::nullopt : std::optional<Rivi>(tavoittamatta());
        return k;
    }
    std::vector<std::filesystem::path> tiedostot = odottavat();
    std::stable_partition(tiedostot.begin(), tiedostot.end(),
                          [&oma](const std::filesystem::path& p) { return p.string() == oma; });
    for (const std::filesystem::path& tiedosto : tiedostot) {
        if (lopetetaan) {
            break;  // the rest wait for the next start
        }
        const bool tama = tiedosto.string() == oma;
        const std::optional<std::string> tavut = lue(tiedosto);
        if (!tavut) {
            continue;  // being written by another game, or no replay: left as it is
        }
        const Vastaus v = pyyda(o, L"POST", L"/api/v1/runs", *tavut);
        const bool otettu = v.tila >= 200 && v.tila < 300;
        const bool hylatty = v.tila >= 400 && v.tila < 500 && v.tila != 429;
        if (!v.saatu || (!otettu && !hylatty)) {
            if (tama) {
                k.rivi = tavoittamatta();
            }
            k.kesken = true;
            k.odota_s = v.odota_s;
            break;
        }
        std::error_code virhe;
        std::filesystem::remove(tiedosto, virhe);
        if (tama) {
            k.rivi = vastauksen_rivi(v);
        }
    }
    if (!oma.empty() && !k.rivi) {
        k.rivi = tavoittamatta();  // the replay could not be read back
    }
    return k;
}

void aseta_siemenet() {
    for (uint32_t m = 1; m <= kPelimuotoja; ++m) {
        paivan_siemen_aseta(m, paiva_paalla && paivan ? std::optional<uint32_t>((*paivan)[m - 1]) : std::nullopt);
    }
}

// Kept runs may be sent now: no try has failed, or the wait after it has gone by.
bool saa_lahettaa() {
    return !lykatty || static_cast<int32_t>(GetTickCount() - lykatty_asti) >= 0;
}

// After a try that did not get the kept runs there: the server's Retry-After when it gave one, else the next wait
// of the back-off, and the back-off doubles.
void lykkaa(std::optional<uint32_t> odota_s) {
    const uint32_t odotus =
        odota_s ? static_cast<uint32_t>(std::min<uint64_t>(*odota_s * uint64_t{1000}, kViiveEnintaan)) : viive;
    lykatty = true;
    lykatty_asti = GetTickCount() + odotus;
    viive = std::min(kViiveEnintaan, viive * 2);
}

void aloita(const std::string& oma) {
    tyo_valmis = false;
    tyo_kaynnissa = true;
    const bool hae_paiva = !paivan.has_value();
    const bool laheta = saa_lahettaa();
    tyo = std::thread([o = *osoite, hae_paiva, laheta, oma] {
        tyon_tulos = kaynti(o, hae_paiva, laheta, oma);
        tyo_valmis = true;
    });
}

// The worker's visit taken in: its seeds, its line, and when the kept runs may be sent again.
void ota_kaynti() {
    tyo.join();
    tyo_kaynnissa = false;
    if (tyon_tulos.siemenet) {
        paivan = tyon_tulos.siemenet;
        aseta_siemenet();
    }
    if (tyon_tulos.rivi) {
        nakyva_rivi = *tyon_tulos.rivi;
    }
    if (tyon_tulos.kesken) {
        lykkaa(tyon_tulos.odota_s);
    } else if (saa_lahettaa()) {
        lykatty = false;
        viive = kViiveAlussa;
    }
}

}  // namespace

bool palvelu_osoite_kelpaa(const std::string& url) {
    return jasenna(url).has_value();
}

bool palvelu_alkuun(const char* komentorivi) {
    palvelu_loppuun();
    osoite.reset();
    paivan.reset();
    paiva_paalla = false;
    piirrettavaa = false;
    uusi_kaynti = false;
    odottava_oma.clear();
    nakyva_rivi = {};
    lykatty = false;
    viive = kViiveAlussa;
    const std::vector<std::string> s = komentorivin_sanat(komentorivi);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == "--palvelin") {
            osoite = i + 1 < s.size() ? jasenna(s[i + 1]) : std::nullopt;
            if (!osoite) {
                return false;
            }
        }
    }
    if (osoite) {
        aloita({});
    }
    return true;
}

void palvelu_loppuun() {
    lopetetaan = true;
    if (tyo.joinable()) {
        tyo.join();
    }
    tyo_kaynnissa = false;
    lopetetaan = false;
    if (paiva_paalla) {
        paiva_paalla = false;
        aseta_siemenet();
    }
}

bool palvelu_valikossa() {
    if (tyo_kaynnissa && tyo_valmis) {
        ota_kaynti();
        piirrettavaa = true;
        if (uusi_kaynti) {
            uusi_kaynti = false;
            aloita(odottava_oma);
            odottava_oma.clear();
        }
    }
    // Runs kept by a try that did not get there go again at the first pass after their wait (a pass comes by a key).
    if (!tyo_kaynnissa && lykatty && saa_lahettaa()) {
        lykatty = false;
        if (!odottavat().empty()) {
            aloita({});
        }
    }
    const bool piirra = piirrettavaa;
    piirrettavaa = false;
    return piirra;
}

bool palvelu_kesken() {
    return tyo_kaynnissa || piirrettavaa;
}

void palvelu_nappain(WPARAM nappain) {
    if (nappain == 'P' && paivan) {
        paiva_paalla = !paiva_paalla;
        aseta_siemenet();
        piirrettavaa = true;
    }
}

void palvelu_piirra() {
    if (paivan) {
        tulosta(260, 10,
                kieli_teksti(paiva_paalla ? "P: p\xE4iv\xE4n sokkelo (p\xE4\xE4ll\xE4)" : "P: p\xE4iv\xE4n sokkelo"),
                kVihrea);
    }
}

void palvelu_pelin_jalkeen() {
    if (!osoite) {
        return;
    }
    std::string oma;
    if (paivan_siemen(paa_valikko_valinta) && !uusinta_viimeisin().empty()) {
        oma = pida_tallessa(uusinta_viimeisin());
        nakyva_rivi = oma.empty() ? Rivi{kieli_teksti("P\xE4iv\xE4n sokkelo: peli\xE4 ei voitu pit\xE4\xE4 tallessa."),
                                         kKeltainen}
                                  : Rivi{};
    }
    if (tyo_kaynnissa) {
        uusi_kaynti = true;
        if (!oma.empty()) {
            odottava_oma = oma;
        }
    } else {
        aloita(oma);
    }
}

std::string palvelu_rivi(uint32_t& vari) {
    vari = nakyva_rivi.vari;
    return nakyva_rivi.teksti;
}
