// The API's routes on cpp-httplib: the day's seeds, a run's submission and check, the lists and the replays.
#include "palvelin/palvelin.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "palvelin/nimettomat.h"
#include "palvelin/paivat.h"
#include "palvelin/pelaajat.h"
#include "palvelin/tiiviste.h"
#include "palvelin/varasto.h"
#include "tila/pelimuodot.h"
#include "util/merkisto.h"
#include "util/teksti.h"
#include "uusinta/uusinta.h"

using Json = nlohmann::json;

namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kTavut = "application/octet-stream";
constexpr size_t kIdnPituus = 16;
constexpr size_t kMuistettujaListoja = 64;  // lists kept made, each of a day and mode
constexpr size_t kSaikeita = 64;            // connections served at once

void vastaa(httplib::Response& res, int tila, const Json& runko) {
    res.status = tila;
    res.set_content(runko.dump(), kJson);
}

void virhe(httplib::Response& res, int tila, const std::string& syy) {
    vastaa(res, tila, Json{{"error", syy}});
}

// A mode's number given as text: decimal digits only, 1 ... kPelimuotoja.
bool lue_muoto(const std::string& teksti, uint32_t& muoto) {
    const std::optional<uint32_t> luku = teksti.size() <= 2 ? teksti_luku(teksti) : std::nullopt;
    muoto = luku.value_or(0);
    return luku && pelimuoto(muoto) != nullptr;
}

// A run's player as the API shows it: the name, or null for an anonymous run.
Json nimi_jsonina(const std::string& nimi) {
    return palvelin_on_nimeton(nimi) ? Json(nullptr) : Json(nimi);
}

bool kelpo_id(const std::string& id) {
    return id.size() == kIdnPituus && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The page's files by their endings; any other is sent as bytes.
const char* sivun_tyyppi(const std::filesystem::path& polku) {
    static const std::pair<const char*, const char*> kTyypit[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".svg", "image/svg+xml"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".png", "image/png"},
    };
    const std::string paate = polku.extension().string();
    for (const auto& [loppu, tyyppi] : kTyypit) {
        if (paate == loppu) {
            return tyyppi;
        }
    }
    return kTavut;
}

// The file of the page's folder that a request's path names, or nothing: a path is taken only as plain names
// under the folder (no "..", no empty or dot name, no backslash, no slash or dot written in %-escapes), "/" is
// index.html, a folder is never listed, and a file whose real path leaves the folder (a symbolic link out) is not
// there.
std::optional<std::filesystem::path> sivun_tiedosto(const std::filesystem::path& kansio, const httplib::Request& req) {
    const std::string kohde = req.target.substr(0, req.target.find('?'));
    for (const char* kielletty : {"%2f", "%2F", "%5c", "%5C", "%2e", "%2E", "%00"}) {
        if (kohde.find(kielletty) != std::string::npos) {
            return std::nullopt;
        }
    }
    std::string polku = req.path;
    if (polku.empty() || polku[0] != '/' || polku.find('\\') != std::string::npos ||
        polku.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    if (polku == "/") {
        polku = "/index.html";
    }
    std::filesystem::path suhteellinen;
    for (size_t alku = 1; alku <= polku.size();) {
        const size_t loppu = std::min(polku.find('/', alku), polku.size());
        const std::string nimi = polku.substr(alku, loppu - alku);
        if (nimi.empty() || nimi[0] == '.') {
            return std::nullopt;
        }
        suhteellinen /= nimi;
        alku = loppu + 1;
    }
    std::error_code ec;
    const std::filesystem::path juuri = std::filesystem::canonical(kansio, ec);
    if (ec) {
        return std::nullopt;
    }
    const std::filesystem::path tiedosto = std::filesystem::canonical(juuri / suhteellinen, ec);
    if (ec || !std::filesystem::is_regular_file(tiedosto, ec)) {
        return std::nullopt;
    }
    if (std::mismatch(juuri.begin(), juuri.end(), tiedosto.begin(), tiedosto.end()).first != juuri.end()) {
        return std::nullopt;
    }
    return tiedosto;
}

bool lue_tiedosto(const std::filesystem::path& polku, std::string& sisalto) {
    std::ifstream tiedosto(polku, std::ios::binary);
    if (!tiedosto) {
        return false;
    }
    std::ostringstream puskuri;
    puskuri << tiedosto.rdbuf();
    sisalto = std::move(puskuri).str();
    return !tiedosto.bad();
}

// A text as one line of the log: libpq's reasons run over several, and a path may hold an escaped line break.
std::string rivina(std::string syy) {
    std::replace_if(
        syy.begin(), syy.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    syy.erase(std::unique(syy.begin(), syy.end(), [](char a, char b) { return a == ' ' && b == ' '; }), syy.end());
    while (!syy.empty() && syy.back() == ' ') {
        syy.pop_back();
    }
    return syy;
}

// One line to the log (standard error): what failed (a request's path, which its client wrote) and why.
void kirjaa_virhe(const std::string& mika, const std::string& syy) {
    std::fprintf(stderr, "rimputin-palvelin: %s: %s\n", rivina(mika).c_str(), rivina(syy).c_str());
}

}  // namespace

struct Palvelin::Sisus {
    Asetukset asetukset;
    std::string salaisuus;
    std::unique_ptr<Varasto> varasto;
    std::unique_ptr<Lahetysraja> raja;
    std::unique_ptr<Tarkastamo> tarkastamo;
    std::unique_ptr<Pelaajapalvelu> pelaajat;
    std::mutex muutoksen_lukko;
    std::condition_variable tarkistettu;
    uint64_t aloitetut_tarkistukset = 0, valmiit_tarkistukset = 0, viimeisin_muutos = 0;
    bool tarkistetaan = false;
    std::mutex listojen_lukko;
    std::unordered_map<std::string, std::pair<uint64_t, std::string>> listat;  // "date mode": (change, body)
    httplib::Server palvelin;
    int portti = -1;
    std::atomic<bool> kuuntelee{false};
    std::atomic<bool> pysaytetty{false};

    int64_t nyt() const { return asetukset.kello ? asetukset.kello() : static_cast<int64_t>(std::time(nullptr)); }

    // The client as the limits know it: the HMAC of its address (or the trusted proxy's X-Real-IP) under the secret.
    std::string asiakas(const httplib::Request& req) const {
        const std::string osoite = asetukset.luota_valittajaan && req.has_header("X-Real-IP")
                                       ? req.get_header_value("X-Real-IP")
                                       : req.remote_addr;
        return palvelin_heksana(palvelin_hmac_sha256(salaisuus, "osoite " + osoite));
    }

    void paivan_sokkelot(const httplib::Request&, httplib::Response& res) const {
        const int64_t hetki = nyt();
        const int64_t paiva = palvelin_paiva(hetki);
        Json muodot = Json::array();
        for (uint32_t m = 1; m <= kPelimuotoja; ++m) {
            muodot.push_back({{"mode", m}, {"seed", palvelin_paivan_siemen(salaisuus, paiva, m)}});
        }
        vastaa(res, 200,
               {{"date", palvelin_paiva_tekstina(paiva)},
                {"seconds_left", (paiva + 1) * kVuorokausiSekunteina - hetki},
                {"modes", muodot}});
    }

    void lahetys(const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("Content-Type") != kTavut) {
            virhe(res, 415, std::string("the replay goes as the body's bytes, Content-Type ") + kTavut);
            return;
        }
        if (req.body.empty()) {
            virhe(res, 400, "the body holds no replay");
            return;
        }
        bool nimeton = false;
        if (req.has_param("anonymous")) {
            const std::string arvo = req.get_param_value("anonymous");
            if (arvo != "0" && arvo != "1") {
                virhe(res, 400, "anonymous must be 1 (list the run without its name) or 0");
                return;
            }
            nimeton = arvo == "1";
        }
        const std::string tiiviste = palvelin_heksana(palvelin_sha256(req.body));
        if (const std::optional<Juoksu> ennen = varasto->hae_tiivisteella(tiiviste)) {
            res.status = 200;
            res.set_content(ennen->vastaus, kJson);
            return;
        }
        // Only what would be checked counts against the client's runs: a replay sent before was answered above.
        if (const int64_t odota = raja->ota(asiakas(req), nyt()); odota > 0) {
            res.set_header("Retry-After", std::to_string(odota));
            virhe(res, 429,
                  "too many runs from one address: " + std::to_string(asetukset.lahetyksia_minuutissa) +
                      " a minute; try again in " + std::to_string(odota) + " s");
            return;
        }
        Uusinta u;
        std::string syy;
        if (!uusinta_lue(req.body, u, syy)) {
            virhe(res, 400, "cannot read the replay: " + syy);
            return;
        }
        if (pelimuoto(u.muoto) == nullptr) {
            virhe(res, 422, "no game mode numbered " + std::to_string(u.muoto));
            return;
        }
        // The maze must be today's of its mode, or yesterday's a little after midnight.
        const int64_t hetki = nyt();
        const int64_t tanaan = palvelin_paiva(hetki);
        std::optional<int64_t> paiva;
        if (palvelin_on_paivan_siemen(salaisuus, tanaan, u.muoto, u.siemen)) {
            paiva = tanaan;
        } else if (hetki - tanaan * kVuorokausiSekunteina < kArmonaikaSekunteina &&
                   palvelin_on_paivan_siemen(salaisuus, tanaan - 1, u.muoto, u.siemen)) {
            paiva = tanaan - 1;
        }
        if (!paiva) {
            virhe(res, 422, "the replay's maze is not today's maze of mode " + std::to_string(u.muoto));
            return;
        }
        const Tarkastus t = tarkastamo->tarkasta(req.body);
        if (!t.kelpaa) {
            virhe(res, 422, "the replay does not prove its record: " + t.syy);
            return;
        }
        Juoksu j;
        j.id = tiiviste.substr(0, kIdnPituus);
        j.tiiviste = tiiviste;
        j.paiva = palvelin_paiva_tekstina(*paiva);
        j.muoto = u.muoto;
        j.nimi = nimeton ? palvelin_nimeton_avain(salaisuus, u.nimi) : merkisto_utf8(u.nimi);
        j.aika = t.aika;
        j.liputettu = palvelin_epainhimillinen(u);
        j.uusinta = nimeton ? palvelin_nimeton_uusinta(u, t.aika) : req.body;
        const bool uusi = varasto->kirjaa(j, [&j](std::optional<uint32_t> sija) {
            return Json{{"id", j.id},
                        {"name", nimi_jsonina(j.nimi)},
                        {"mode", j.muoto},
                        {"date", j.paiva},
                        {"time_ms", j.aika},
                        {"rank", sija ? Json(*sija) : Json(nullptr)},
                        {"status", j.liputettu ? "flagged" : "ranked"}}
                .dump();
        });
        if (uusi) {
            // The list this run is on is no longer the one kept: it is not given while the database is down.
            const std::lock_guard<std::mutex> lukko(listojen_lukko);
            listat.erase(j.paiva + " " + std::to_string(j.muoto));
        }
        res.status = uusi ? 201 : 200;
        res.set_content(j.vastaus, kJson);
    }

    // Whether the server can serve: the database answers a trivial query and the replays' workers run.
    void terveys(const httplib::Request&, httplib::Response& res) {
        std::string syy;
        try {
            varasto->koettele();
        } catch (const std::exception& e) {
            kirjaa_virhe("health", e.what());
            syy = "the database does not answer";
        }
        if (syy.empty()) {
            syy = tarkastamo->elossa();
        }
        res.set_header("Cache-Control", "no-store");
        vastaa(res, syy.empty() ? 200 : 503,
               syy.empty() ? Json{{"status", "ok"}} : Json{{"status", "unavailable"}, {"reason", syy}});
    }

    void tulostaulu(const httplib::Request& req, httplib::Response& res) {
        int64_t paiva = 0;
        uint32_t muoto = 0;
        if (!req.has_param("date") || !req.has_param("mode")) {
            virhe(res, 400, "the list needs date=YYYY-MM-DD and mode=1..5");
            return;
        }
        if (!palvelin_lue_paiva(req.get_param_value("date"), paiva)) {
            virhe(res, 400, "date must be a real date as YYYY-MM-DD");
            return;
        }
        if (!lue_muoto(req.get_param_value("mode"), muoto)) {
            virhe(res, 400, "mode must be a number from 1 to " + std::to_string(kPelimuotoja));
            return;
        }
        const std::string teksti = palvelin_paiva_tekstina(paiva);
        const std::string avain = teksti + " " + std::to_string(muoto);
        // A list is made again only when a run has been recorded since it was last made. While the database cannot
        // be reached, a list made before is still given: the last one this server knew.
        uint64_t muutos = 0;
        try {
            muutos = tuore_muutos();
        } catch (const TietokantaPoissa&) {
            const std::lock_guard<std::mutex> lukko(listojen_lukko);
            const auto vanha = listat.find(avain);
            if (vanha == listat.end()) {
                throw;
            }
            res.status = 200;
            res.set_content(vanha->second.second, kJson);
            return;
        }
        {
            const std::lock_guard<std::mutex> lukko(listojen_lukko);
            const auto vanha = listat.find(avain);
            if (vanha != listat.end() && vanha->second.first == muutos) {
                res.status = 200;
                res.set_content(vanha->second.second, kJson);
                return;
            }
        }
        Json rivit = Json::array();
        for (const Listasija& s : varasto->tulostaulu(teksti, muoto)) {
            rivit.push_back({{"rank", s.sija}, {"name", nimi_jsonina(s.nimi)}, {"time_ms", s.aika}, {"id", s.id}});
        }
        std::string runko = Json{{"date", teksti}, {"mode", muoto}, {"runs", rivit}}.dump();
        res.status = 200;
        res.set_content(runko, kJson);
        const std::lock_guard<std::mutex> lukko(listojen_lukko);
        if (listat.size() >= kMuistettujaListoja) {
            listat.clear();  // lists of many days asked for: the ones read again are soon made again
        }
        listat[avain] = {muutos, std::move(runko)};
    }

    // The store's change number as a check started after the call: every run acknowledged before it counts. Calls
    // at the same time share one check: those that come while one is under way wait for the next one.
    uint64_t tuore_muutos() {
        std::unique_lock<std::mutex> lukko(muutoksen_lukko);
        const uint64_t tarvittu = aloitetut_tarkistukset + 1;
        while (valmiit_tarkistukset < tarvittu) {
            if (tarkistetaan) {
                tarkistettu.wait(lukko);
                continue;
            }
            tarkistetaan = true;
            const uint64_t numero = ++aloitetut_tarkistukset;
            lukko.unlock();
            std::optional<uint64_t> arvo;
            std::exception_ptr virhe;
            try {
                arvo = varasto->muutos();
            } catch (...) {
                virhe = std::current_exception();
            }
            lukko.lock();
            tarkistetaan = false;
            tarkistettu.notify_all();  // they wake once this returns and lets go of the lock
            if (virhe) {
                std::rethrow_exception(virhe);  // the next waiter checks again
            }
            viimeisin_muutos = *arvo;
            valmiit_tarkistukset = numero;
        }
        return viimeisin_muutos;
    }

    // A file of the page's folder; anything else is left to the error handler's 404.
    void sivu(const httplib::Request& req, httplib::Response& res) const {
        const std::optional<std::filesystem::path> tiedosto = sivun_tiedosto(asetukset.sivu, req);
        std::string sisalto;
        if (!tiedosto || !lue_tiedosto(*tiedosto, sisalto)) {
            res.status = 404;
            return;
        }
        // The page and its service worker are asked for again each time, so that a new build reaches the player.
        const std::string nimi = tiedosto->filename().string();
        if (nimi == "index.html" || nimi == "palvelija.js") {
            res.set_header("Cache-Control", "no-cache");
        }
        // Tells the page that its own origin has the API, without a request that a static host would answer 404.
        res.set_header("X-Rimputin-Api", "/api/v1/");
        res.status = 200;
        res.set_content(std::move(sisalto), sivun_tyyppi(*tiedosto));
    }

    void uusinta(const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        if (!kelpo_id(id)) {
            virhe(res, 400, "a run's id is 16 hexadecimal digits, lowercase");
            return;
        }
        const std::optional<std::string> tavut = varasto->uusinta(id);
        if (!tavut) {
            virhe(res, 404, "no run with the id " + id);
            return;
        }
        res.status = 200;
        res.set_content(*tavut, kTavut);
    }
};

Palvelin::Palvelin(Asetukset asetukset) : sisus_(std::make_unique<Sisus>()) {
    sisus_->asetukset = std::move(asetukset);
}

Palvelin::~Palvelin() = default;

namespace {

// The database's files (the SQLite file, its write-ahead log and its shared memory): each the server's own
// (palvelin_ei_oma) and readable by no one else, or the reason, naming the file. The file is made empty (mode
// 0600) when missing, so that SQLite gives its other files the same mode. Older servers left SQLite make them
// readable by everyone (its default 0644): such a file, the server's own and writable by no one else, was written
// by the server alone, and is made 0600 here rather than refused.
std::string oma_tietokanta(const std::filesystem::path& tiedosto) {
    for (const char* loppu : {"", "-wal", "-shm"}) {
        const std::filesystem::path polku = tiedosto.string() + loppu;
        const bool paa = *loppu == '\0';
        const int kahva = open(polku.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (paa ? O_CREAT : 0), 0600);
        if (kahva < 0 && errno == ENOENT && !paa) {
            continue;
        }
        if (kahva < 0) {
            return "cannot open the database " + polku.string() + ": " + std::strerror(errno);
        }
        struct stat tiedot;
        std::string syy = fstat(kahva, &tiedot) != 0
                              ? "cannot read the database " + polku.string() + ": " + std::strerror(errno)
                              : palvelin_ei_oma(tiedot, polku);
        if (syy.empty() && (tiedot.st_mode & 077) != 0 && fchmod(kahva, 0600) != 0) {
            syy = "cannot make the database " + polku.string() + " readable by its owner only: " + std::strerror(errno);
        }
        close(kahva);
        if (!syy.empty()) {
            return syy;
        }
    }
    return "";
}

}  // namespace

std::unique_ptr<Varasto> palvelin_avaa_varasto(const Asetukset& asetukset, std::string& salaisuus, std::string& virhe) {
    if (!asetukset.tietokanta.empty()) {
        return palvelin_postgresql(asetukset.tietokanta, salaisuus, virhe);
    }
    // The folder itself made with the owner's permissions only; the folders above it, as any others.
    std::filesystem::path kansio = asetukset.kansio.lexically_normal();
    if (!kansio.has_filename()) {
        kansio = kansio.parent_path();
    }
    std::error_code ec;
    if (kansio.has_parent_path()) {
        std::filesystem::create_directories(kansio.parent_path(), ec);
    }
    if (ec || (mkdir(kansio.c_str(), kKansionTila) != 0 && errno != EEXIST)) {
        virhe = "cannot make the data folder " + kansio.string() + ": " +
                (ec ? ec.message() : std::string(std::strerror(errno)));
        return nullptr;
    }
    if (!palvelin_salaisuus(kansio, salaisuus, virhe)) {
        return nullptr;
    }
    if (virhe = oma_tietokanta(kansio / "rimputin.sqlite"); !virhe.empty()) {
        return nullptr;
    }
    return palvelin_sqlite(kansio / "rimputin.sqlite", virhe);
}

bool Palvelin::avaa(std::string& virhe_teksti) {
    Sisus& s = *sisus_;
    s.varasto = palvelin_avaa_varasto(s.asetukset, s.salaisuus, virhe_teksti);
    s.raja = std::make_unique<Lahetysraja>(s.asetukset.lahetyksia_minuutissa);
    // A worker a core checks the replays; they are forked now, before the server has its threads.
    s.tarkastamo = std::make_unique<Tarkastamo>(std::max(2u, std::thread::hardware_concurrency()), s.asetukset.rajat,
                                                s.asetukset.tarkastin);
    if (!s.varasto) {
        return false;
    }
    httplib::Server& p = s.palvelin;
    p.set_payload_max_length(kUusinnanKokoEnintaan);
    // A thread a connection: keep-alive connections hold theirs between requests, so there are many.
    p.new_task_queue = [] { return new httplib::ThreadPool(kSaikeita); };
    p.set_tcp_nodelay(true);  // an answer's head and body go as they are written, not after the client's delayed ACK
    p.set_read_timeout(s.asetukset.aikakatkaisu_s, 0);
    p.set_write_timeout(s.asetukset.aikakatkaisu_s, 0);
    // A connection that sends nothing, neither its first request nor a next one, is closed after the same time-out.
    p.set_keep_alive_timeout(s.asetukset.aikakatkaisu_s);
    p.Get("/healthz", [&s](const httplib::Request& req, httplib::Response& res) { s.terveys(req, res); });
    p.Get("/api/v1/daily", [&s](const httplib::Request& req, httplib::Response& res) { s.paivan_sokkelot(req, res); });
    p.Post("/api/v1/runs", [&s](const httplib::Request& req, httplib::Response& res) { s.lahetys(req, res); });
    p.Get("/api/v1/leaderboard", [&s](const httplib::Request& req, httplib::Response& res) { s.tulostaulu(req, res); });
    p.Get("/api/v1/runs/([^/]*)/replay",
          [&s](const httplib::Request& req, httplib::Response& res) { s.uusinta(req, res); });
    s.pelaajat = std::make_unique<Pelaajapalvelu>(
        *s.varasto, s.salaisuus, [&s] { return s.nyt(); }, [&s](const httplib::Request& req) { return s.asiakas(req); },
        s.asetukset.rekisterointeja_minuutissa, s.asetukset.parituksia_minuutissa);
    palvelin_pelaajien_reitit(p, *s.pelaajat);
    // The page's files come after the API's routes, and never under /api/.
    if (!s.asetukset.sivu.empty()) {
        p.Get("/(?!api/).*", [&s](const httplib::Request& req, httplib::Response& res) { s.sivu(req, res); });
    }
    // Whatever the routes leave without a body of their own gets one saying what went wrong.
    p.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        switch (res.status) {
            case 404:
                virhe(res, 404, "no such resource");
                break;
            case 413:
                virhe(res, 413, "the body is larger than " + std::to_string(kUusinnanKokoEnintaan) + " bytes");
                break;
            default:
                virhe(res, res.status, res.status < 500 ? "bad request" : "the server failed");
                break;
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    // A request that failed is told so, and the reason goes to the log as one line: a database that cannot be reached
    // as a 503 to come again, anything else as a 500.
    p.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr poikkeus) {
        try {
            std::rethrow_exception(poikkeus);
        } catch (const TietokantaPoissa& e) {
            kirjaa_virhe(req.method + " " + req.path, e.what());
            res.set_header("Retry-After", std::to_string(kTietokannanOdotusSekunteina));
            virhe(
                res, 503,
                "the database cannot be reached; try again in " + std::to_string(kTietokannanOdotusSekunteina) + " s");
        } catch (const std::exception& e) {
            kirjaa_virhe(req.method + " " + req.path, e.what());
            virhe(res, 500, "the server failed");
        } catch (...) {
            virhe(res, 500, "the server failed");
        }
    });
    if (s.asetukset.portti == 0) {
        s.portti = p.bind_to_any_port(s.asetukset.osoite);
    } else if (p.bind_to_port(s.asetukset.osoite, s.asetukset.portti)) {
        s.portti = s.asetukset.portti;
    }
    if (s.portti < 0) {
        virhe_teksti = "cannot listen on " + s.asetukset.osoite + " port " + std::to_string(s.asetukset.portti);
        return false;
    }
    return true;
}

int Palvelin::portti() const {
    return sisus_->portti;
}

void Palvelin::kuuntele() {
    Sisus& s = *sisus_;
    s.kuuntelee = true;
    if (!s.pysaytetty) {
        s.palvelin.listen_after_bind();
    }
    s.kuuntelee = false;
}

// cpp-httplib stops only a server already in its loop: a stop asked for before it got there waits for it.
void Palvelin::pysayta() {
    Sisus& s = *sisus_;
    s.pysaytetty = true;
    while (s.kuuntelee) {
        if (s.palvelin.is_running()) {
            s.palvelin.stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
