// Where the server keeps the runs: one small interface, whatever database is behind it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// One accepted run: its replay as submitted, what the check proved of it and the answer its submitter got.
struct Juoksu {
    std::string id;          // 16 hexadecimal digits, the start of the fingerprint
    std::string tiiviste;    // SHA-256 of the replay's bytes, hexadecimal
    std::string paiva;       // YYYY-MM-DD, the day whose maze it played
    uint32_t muoto = 0;      // the mode's menu choice
    std::string nimi;        // the player's name, UTF-8
    uint32_t aika = 0;       // ms, as the game recorded it
    bool liputettu = false;  // verified but inhuman: kept, never ranked
    std::string uusinta;     // the replay's bytes
    std::string vastaus;     // the body of the answer to its first submission
};

// A place on a day's list: each player's best run of the day and mode that is not flagged, the faster first and
// of equal times the one submitted first.
struct Listasija {
    uint32_t sija = 0;
    std::string nimi;
    uint32_t aika = 0;
    std::string id;
};

constexpr size_t kTaulunPituusEnintaan = 1000;  // places a list gives at most

// A player as the server keeps them.
struct Pelaaja {
    std::string id;                     // 16 hexadecimal digits, random
    std::string nimi;                   // UTF-8, as shown
    int64_t luotu = 0;                  // s since 1970 UTC
    std::optional<int64_t> jaadytetty;  // when the operator suspended them
    size_t laitteita = 0;               // devices not revoked
};

// A device: one token of a player's.
struct Laite {
    std::string id;  // 16 hexadecimal digits, random
    int64_t luotu = 0;
    int64_t kaytetty = 0;  // last used
};

// What a token (or a pairing code) turned out to be: its player and device when it is good.
struct Tunnistus {
    enum class Tila { tuntematon, peruttu, vanhentunut, jaadytetty, kelpaa } tila = Tila::tuntematon;
    std::string laite, pelaaja, nimi;
};

// A run as the operator sees it.
struct Yllapidon {
    std::string id, paiva, nimi;
    uint32_t muoto = 0, aika = 0;
    bool liputettu = false, piilotettu = false;
};

// An action of the operator's.
struct Auditrivi {
    int64_t hetki = 0;
    std::string toimi, kohde;
};

// One parameter of a statement, and one row of its result: each column as text (an integer in decimal), NULL as none.
using Parametri = std::variant<std::string, int64_t>;
using Rivi = std::vector<std::optional<std::string>>;

// Statements within one transaction, the SQL varasto_sql.h's.
class Kysely {
  public:
    // Runs a statement: the rows it gives. Throws with the database's reason when it fails.
    virtual std::vector<Rivi> kysy(const char* sql, const std::vector<Parametri>& arvot = {}) = 0;

  protected:
    ~Kysely() = default;
};

// The database cannot be reached (PostgreSQL down, or the way to it): nothing was done, and the same request may
// succeed once it is back.
struct TietokantaPoissa : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Varasto {
  public:
    virtual ~Varasto() = default;
    // A trivial query: returns when the database answers, throws (TietokantaPoissa when it cannot be reached) when
    // it does not.
    virtual void koettele() = 0;
    // Records a new run and the answer to it in one durable step: 'vastaus' makes the answer's body from the run's
    // place on its day's list (none when it is not on it). When a run of the same fingerprint is kept already,
    // nothing changes and 'juoksu' becomes that one. True when the run was new.
    virtual bool kirjaa(Juoksu& juoksu, const std::function<std::string(std::optional<uint32_t>)>& vastaus) = 0;
    // The run of the replay with this fingerprint.
    virtual std::optional<Juoksu> hae_tiivisteella(const std::string& tiiviste) = 0;
    // The day's list of the mode, at most kTaulunPituusEnintaan places.
    virtual std::vector<Listasija> tulostaulu(const std::string& paiva, uint32_t muoto) = 0;
    // A number that changes whenever a run is recorded, so that a list made before can be served again while it
    // is the same.
    virtual uint64_t muutos() = 0;
    // A run's replay by its id.
    virtual std::optional<std::string> uusinta(const std::string& id) = 0;
    // Runs 'tehtava' in one transaction: committed when it returns, rolled back when it throws.
    virtual void tapahtumassa(const std::function<void(Kysely&)>& tehtava) = 0;

    // The players (varasto_pelaajat.cpp). A name's key is nimi_avain's in UTF-8; 'nyt' is s since 1970 UTC.

    // A new player with the name of the key and their first device: false, and nothing kept, when another player
    // holds the key.
    bool rekisteroi(const Pelaaja& pelaaja, const std::string& avain, const Laite& laite,
                    const std::string& tunnuksen_tiiviste);
    // The player's new name: false when another holds its key. The name now stays theirs until 'vapautuu', and is the
    // only former name they hold: any before it is let go.
    bool nimea(const std::string& pelaaja, const std::string& nimi, const std::string& avain, int64_t nyt,
               int64_t vapautuu);
    // The player and device of a token's SHA-256 (hexadecimal); a good one is marked used now.
    Tunnistus tunnista(const std::string& tunnuksen_tiiviste, int64_t nyt);
    std::vector<Laite> laitteet(const std::string& pelaaja);
    // Revokes the player's device: false when they have none of that id.
    bool peru_laite(const std::string& pelaaja, const std::string& laite, int64_t nyt);
    // The player's pairing code (its HMAC), good until 'vanhenee'; it replaces an earlier one.
    void uusi_koodi(const std::string& pelaaja, const std::string& koodin_tiiviste, int64_t nyt, int64_t vanhenee);
    // Uses up a pairing code: when it is good, a new device of its player with the token's digest.
    Tunnistus paritu(const std::string& koodin_tiiviste, const Laite& laite, const std::string& tunnuksen_tiiviste,
                     int64_t nyt);

    // The operator's (varasto_pelaajat.cpp). Each action is kept in the audit table with the time given.

    std::vector<Pelaaja> pelaajat(int64_t nyt);
    // The player whose name now has the key, and their runs: those whose name's key is the same.
    std::optional<Pelaaja> pelaajan_juoksut(const std::string& avain, int64_t nyt, std::vector<Yllapidon>& juoksut);
    enum class Piilotus { ei_ole, oli_jo, piilotettu };
    Piilotus piilota(const std::string& id, int64_t nyt);
    // Suspends the player whose name now has the key: none when no one's has; jaadytetty tells whether it was before.
    std::optional<Pelaaja> jaadyta(const std::string& avain, int64_t nyt);
    std::vector<Yllapidon> liputetut(int64_t nyt);
    std::vector<Auditrivi> audit();
};

// A store whose runs sent at the same time go to the disk in one commit: whoever finds no commit under way writes
// every run waiting then, its own among them, while the runs arriving meanwhile wait for the next one. Each caller
// returns once the commit that holds its run is durable. A back end writes one such batch at a time.
class KokoavaVarasto : public Varasto {
  public:
    bool kirjaa(Juoksu& juoksu, const std::function<std::string(std::optional<uint32_t>)>& vastaus) final;

  protected:
    // One run waiting for its commit, and what became of it: new, or 'juoksu' became the one kept before; or the
    // error that kept it out.
    struct Kirjaus {
        Juoksu* juoksu = nullptr;
        const std::function<std::string(std::optional<uint32_t>)>* vastaus = nullptr;
        bool uusi = false;
        bool valmis = false;  // its batch is done
        std::exception_ptr virhe;
    };
    // Records the batch in one transaction, each run apart from the others' failures, and commits it.
    virtual void kirjoita_era(const std::vector<Kirjaus*>& era) = 0;

  private:
    std::mutex jonon_lukko_;
    std::condition_variable kirjoitettu_;
    std::vector<Kirjaus*> jono_;  // the runs waiting for the next commit
    bool kirjoittamassa_ = false;
};

// SQLite in one file (write-ahead log, every commit synced to the disk). Null with a reason when it cannot be
// opened or set up.
std::unique_ptr<Varasto> palvelin_sqlite(const std::filesystem::path& tiedosto, std::string& virhe);

// PostgreSQL at a libpq URL (postgresql://...): the tables made when missing, and the secret of the day's seeds kept
// there, made by the first server on the database and read by every other, so that all of them give the same
// seeds. Null with a reason when it cannot be reached or set up.
std::unique_ptr<Varasto> palvelin_postgresql(const std::string& url, std::string& salaisuus, std::string& virhe);
