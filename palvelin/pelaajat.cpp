// The players' routes on cpp-httplib: registration, the token's own player (name, devices, pairing codes) and
// pairing; tokens and codes from libcrypto's random bytes, kept only as their digests.
#include "palvelin/pelaajat.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "palvelin/tiiviste.h"
#include "util/merkisto.h"
#include "util/nimi.h"
#include "uusinta/uusinta.h"

using Json = nlohmann::json;

// The name rule's limit is the replays' own: a registered name always fits the replay a game records under it.
static_assert(kPisinNimi == kNimenPituusEnintaan);

namespace {

constexpr size_t kTunnuksenTavut = 32;  // a token: 256 random bits, which no one guesses
constexpr size_t kIdnTavut = 8;         // a player's or a device's id: 16 hexadecimal digits
constexpr size_t kKoodinPituus = 8;
// A pairing code's characters: digits and capitals without 0, O, 1 and I, which are read wrong. 32 of them, so that a
// random byte's low five bits pick one evenly.
constexpr char kKoodinMerkit[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
static_assert(sizeof kKoodinMerkit - 1 == 32);
// A player's request is a name or a code: no body needs more.
constexpr size_t kRunkoEnintaan = 4096;

void vastaa(httplib::Response& res, int tila, const Json& runko) {
    res.status = tila;
    res.set_content(runko.dump(), "application/json");
}

void virhe(httplib::Response& res, int tila, const std::string& syy) {
    if (tila == 401) {
        res.set_header("WWW-Authenticate", "Bearer");
    }
    vastaa(res, tila, Json{{"error", syy}});
}

// A new token, and its digest as kept.
std::pair<std::string, std::string> uusi_tunnus() {
    std::string tunnus = palvelin_heksana(palvelin_satunnaiset(kTunnuksenTavut));
    std::string tiiviste = palvelin_heksana(palvelin_sha256(tunnus));
    return {std::move(tunnus), std::move(tiiviste)};
}

std::string uusi_id() {
    return palvelin_heksana(palvelin_satunnaiset(kIdnTavut));
}

// The body's one text field 'kentta', or a 400 (or 413) answered.
std::optional<std::string> kentta(const httplib::Request& req, httplib::Response& res, const char* kentta) {
    if (req.body.size() > kRunkoEnintaan) {
        virhe(res, 413, "the body is larger than " + std::to_string(kRunkoEnintaan) + " bytes");
        return std::nullopt;
    }
    const Json runko = Json::parse(req.body, nullptr, false);
    if (!runko.is_object() || !runko.contains(kentta) || !runko[kentta].is_string()) {
        virhe(res, 400, std::string("the body must be JSON: {\"") + kentta + "\": \"...\"}");
        return std::nullopt;
    }
    return runko[kentta].get<std::string>();
}

// A name as sent (UTF-8) checked by the name rule: the name as shown and its key, both UTF-8, or a 422 answered.
std::optional<std::pair<std::string, std::string>> lue_nimi(const std::string& utf8, httplib::Response& res) {
    const std::optional<std::string> cp1252 = merkisto_1252_tiukasti(utf8);
    if (!cp1252) {
        virhe(res, 422, "the name has a character the game cannot show (its names are Windows-1252)");
        return std::nullopt;
    }
    if (const std::optional<std::string> syy = nimi_virhe(*cp1252)) {
        virhe(res, 422, *syy);
        return std::nullopt;
    }
    return std::pair{merkisto_utf8(nimi_siisti(*cp1252)), merkisto_utf8(nimi_avain(*cp1252))};
}

class Reitit {
  public:
    explicit Reitit(Pelaajapalvelu& p)
        : p_(p), rekisteroinnit_(p.rekisterointeja_minuutissa), paritukset_(p.parituksia_minuutissa) {}

    void rekisteroi(const httplib::Request& req, httplib::Response& res) {
        if (rajalla(rekisteroinnit_, "registrations", p_.rekisterointeja_minuutissa, req, res)) {
            return;
        }
        const std::optional<std::string> teksti = kentta(req, res, "name");
        const auto nimi = teksti ? lue_nimi(*teksti, res) : std::nullopt;
        if (!nimi) {
            return;
        }
        const int64_t nyt = p_.nyt();
        Pelaaja pelaaja;
        pelaaja.id = uusi_id();
        pelaaja.nimi = nimi->first;
        pelaaja.luotu = nyt;
        const Laite laite{uusi_id(), nyt, nyt};
        const auto [tunnus, tiiviste] = uusi_tunnus();
        if (!p_.varasto.rekisteroi(pelaaja, nimi->second, laite, tiiviste)) {
            virhe(res, 409, "the name " + nimi->first + " is taken");
            return;
        }
        vastaa(res, 201, {{"player", pelaaja.id}, {"name", pelaaja.nimi}, {"token", tunnus}, {"device", laite.id}});
    }

    void mina(const httplib::Request& req, httplib::Response& res) {
        const std::optional<Tunnistus> t = tunnista(req, res);
        if (!t) {
            return;
        }
        Json laitteet = Json::array();
        for (const Laite& l : p_.varasto.laitteet(t->pelaaja)) {
            laitteet.push_back({{"id", l.id}, {"created", l.luotu}, {"last_used", l.kaytetty}});
        }
        vastaa(res, 200, {{"player", t->pelaaja}, {"name", t->nimi}, {"device", t->laite}, {"devices", laitteet}});
    }

    void nimea(const httplib::Request& req, httplib::Response& res) {
        const std::optional<Tunnistus> t = tunnista(req, res);
        const std::optional<std::string> teksti = t ? kentta(req, res, "name") : std::nullopt;
        const auto nimi = teksti ? lue_nimi(*teksti, res) : std::nullopt;
        if (!nimi) {
            return;
        }
        const int64_t nyt = p_.nyt();
        if (!p_.varasto.nimea(t->pelaaja, nimi->first, nimi->second, nyt, nyt + kVanhanNimenPidatysSekunteina)) {
            virhe(res, 409, "the name " + nimi->first + " is taken");
            return;
        }
        vastaa(res, 200, {{"player", t->pelaaja}, {"name", nimi->first}});
    }

    void uusi_koodi(const httplib::Request& req, httplib::Response& res) {
        const std::optional<Tunnistus> t = tunnista(req, res);
        if (!t) {
            return;
        }
        std::string koodi;
        for (const char c : palvelin_satunnaiset(kKoodinPituus)) {
            koodi += kKoodinMerkit[static_cast<unsigned char>(c) & 31];
        }
        const int64_t nyt = p_.nyt();
        p_.varasto.uusi_koodi(t->pelaaja, koodin_tiiviste(koodi), nyt, nyt + kKoodinAikaSekunteina);
        vastaa(res, 201, {{"code", koodi}, {"expires_in", kKoodinAikaSekunteina}});
    }

    void paritu(const httplib::Request& req, httplib::Response& res) {
        if (rajalla(paritukset_, "pairing attempts", p_.parituksia_minuutissa, req, res)) {
            return;
        }
        std::optional<std::string> koodi = kentta(req, res, "code");
        if (!koodi) {
            return;
        }
        for (char& c : *koodi) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        if (koodi->size() != kKoodinPituus || koodi->find_first_not_of(kKoodinMerkit) != std::string::npos) {
            virhe(res, 400, "a pairing code is " + std::to_string(kKoodinPituus) + " characters of " + kKoodinMerkit);
            return;
        }
        const int64_t nyt = p_.nyt();
        const Laite laite{uusi_id(), nyt, nyt};
        const auto [tunnus, tiiviste] = uusi_tunnus();
        const Tunnistus t = p_.varasto.paritu(koodin_tiiviste(*koodi), laite, tiiviste, nyt);
        switch (t.tila) {
            case Tunnistus::Tila::kelpaa:
                vastaa(res, 201, {{"player", t.pelaaja}, {"name", t.nimi}, {"token", tunnus}, {"device", t.laite}});
                return;
            case Tunnistus::Tila::vanhentunut:
                virhe(res, 401, "the pairing code has expired: make a new one");
                return;
            case Tunnistus::Tila::jaadytetty:
                virhe(res, 403, "the player is suspended");
                return;
            default:
                virhe(res, 401, "no such pairing code (each is used once)");
                return;
        }
    }

    void peru(const httplib::Request& req, httplib::Response& res) {
        const std::optional<Tunnistus> t = tunnista(req, res);
        if (!t) {
            return;
        }
        const std::string laite = req.matches[1];
        if (!p_.varasto.peru_laite(t->pelaaja, laite, p_.nyt())) {
            virhe(res, 404, "the player has no device " + laite);
            return;
        }
        vastaa(res, 200, {{"revoked", laite}});
    }

  private:
    // Takes one from the address's bucket: true, with the 429 answered, when it is empty.
    bool rajalla(Lahetysraja& raja, const char* mita, uint32_t minuutissa, const httplib::Request& req,
                 httplib::Response& res) {
        const int64_t odota = raja.ota(p_.asiakas(req), p_.nyt());
        if (odota <= 0) {
            return false;
        }
        res.set_header("Retry-After", std::to_string(odota));
        virhe(res, 429,
              std::string("too many ") + mita + " from one address: " + std::to_string(minuutissa) +
                  " a minute; try again in " + std::to_string(odota) + " s");
        return true;
    }

    // The player and device of the request's token, or the 401 or 403 answered. The token is looked up by its
    // SHA-256, so no comparison of the token itself leaks its bytes.
    std::optional<Tunnistus> tunnista(const httplib::Request& req, httplib::Response& res) {
        const std::string otsake = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "bearer ";  // the scheme's name in any case (RFC 9110)
        std::string kaava = otsake.substr(0, kBearer.size());
        for (char& c : kaava) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (kaava != kBearer) {
            virhe(res, 401, "this needs a player's token: Authorization: Bearer TOKEN");
            return std::nullopt;
        }
        const Tunnistus t =
            p_.varasto.tunnista(palvelin_heksana(palvelin_sha256(otsake.substr(kBearer.size()))), p_.nyt());
        switch (t.tila) {
            case Tunnistus::Tila::kelpaa:
                return t;
            case Tunnistus::Tila::peruttu:
                virhe(res, 401, "the token's device was revoked");
                return std::nullopt;
            case Tunnistus::Tila::jaadytetty:
                virhe(res, 403, "the player is suspended");
                return std::nullopt;
            default:
                virhe(res, 401, "unknown token");
                return std::nullopt;
        }
    }

    // A code is kept as its HMAC under the server's secret: a copy of the database does not give the live codes
    // (there are only 32^8 of them) to whoever tries them all.
    std::string koodin_tiiviste(const std::string& koodi) const {
        return palvelin_heksana(palvelin_hmac_sha256(p_.salaisuus, "paritus " + koodi));
    }

    Pelaajapalvelu& p_;
    Lahetysraja rekisteroinnit_, paritukset_;
};

}  // namespace

void palvelin_pelaajien_reitit(httplib::Server& palvelin, Pelaajapalvelu& palvelu) {
    const auto r = std::make_shared<Reitit>(palvelu);
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    palvelin.Post("/api/v1/players", [r](Req req, Res res) { r->rekisteroi(req, res); });
    palvelin.Post("/api/v1/players/pair", [r](Req req, Res res) { r->paritu(req, res); });
    palvelin.Get("/api/v1/players/me", [r](Req req, Res res) { r->mina(req, res); });
    palvelin.Put("/api/v1/players/me/name", [r](Req req, Res res) { r->nimea(req, res); });
    palvelin.Post("/api/v1/players/me/devices", [r](Req req, Res res) { r->uusi_koodi(req, res); });
    palvelin.Delete("/api/v1/players/me/devices/([^/]*)", [r](Req req, Res res) { r->peru(req, res); });
}
