// The daily maze's server: its JSON-over-HTTP API on a data folder (the secret and the runs), one object a
// server, in the program or in a test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "palvelin/lahetysraja.h"
#include "palvelin/tarkastamo.h"
#include "palvelin/varasto.h"

// The runs of yesterday's maze are still taken this long after midnight (UTC), for games started before it.
constexpr int64_t kArmonaikaSekunteina = 3600;
// Read and write time-outs of a connection, s.
constexpr int kAikakatkaisuSekunteina = 5;
// Registrations one address may make a minute: a person registers once; a script that tries names (to learn which
// are taken, or to squat them) is slowed to this.
constexpr uint32_t kRekisterointejaMinuutissa = 5;
// Pairing attempts one address may make a minute: a person types a code or two; 10 a minute leaves a guesser no hope
// against 32^8 codes that live kKoodinAikaSekunteina.
constexpr uint32_t kParituksiaMinuutissa = 10;
// How long a former name stays its player's after a rename before anyone else may take it: long enough that no one
// can pose as a known player the moment they rename, and that a rename made by mistake can be undone.
constexpr int64_t kVanhanNimenPidatysSekunteina = 30 * 86400;
// How long a pairing code is good: time to pick up the other device and type it, short enough to be no standing key.
constexpr int64_t kKoodinAikaSekunteina = 600;

// The data folder is made readable and writable by the server's user alone: it holds the secret and the database.
constexpr unsigned kKansionTila = 0700;
// A request that finds the database unreachable is told to come again after this long: a PostgreSQL restarted or
// failed over is back within seconds, and clients that wait this long spare it a storm of retries meanwhile.
constexpr int kTietokannanOdotusSekunteina = 5;

struct Asetukset {
    std::filesystem::path kansio;                  // the data folder: made when missing
    std::string tietokanta;                        // postgresql://...: the runs and the secret there, not in kansio
    std::string osoite = "127.0.0.1";              // the address to listen on
    std::filesystem::path sivu;                    // the web page's folder served beside the API; empty: none
    int portti = 0;                                // 0: any free port
    std::function<int64_t()> kello;                // seconds since 1970 UTC; the system's clock when empty
    int aikakatkaisu_s = kAikakatkaisuSekunteina;  // a connection's read and write time-outs, s
    Tyorajat rajat;                                // of each replay's check
    Tarkastin tarkastin;                           // the check in the worker; the game's own when empty
    uint32_t lahetyksia_minuutissa = kLahetyksiaMinuutissa;  // runs a client may send a minute; 0: no limit
    bool luota_valittajaan = false;  // the client's address is the X-Real-IP a proxy in front of the server sets
    uint32_t rekisterointeja_minuutissa = kRekisterointejaMinuutissa;  // players an address may register a minute
    uint32_t parituksia_minuutissa = kParituksiaMinuutissa;            // pairing codes an address may try a minute
};

// The store of the settings' database (kansio's SQLite file, made with the folder when missing, or tietokanta's
// PostgreSQL) and the server's secret: null with a reason when either cannot be opened.
std::unique_ptr<Varasto> palvelin_avaa_varasto(const Asetukset& asetukset, std::string& salaisuus, std::string& virhe);

class Palvelin {
  public:
    explicit Palvelin(Asetukset asetukset);
    ~Palvelin();
    Palvelin(const Palvelin&) = delete;
    Palvelin& operator=(const Palvelin&) = delete;

    // Opens the data folder and binds the address: the port bound, or false with a reason.
    bool avaa(std::string& virhe);
    int portti() const;
    // Serves until pysayta is called (from another thread).
    void kuuntele();
    void pysayta();

  private:
    struct Sisus;
    std::unique_ptr<Sisus> sisus_;
};
