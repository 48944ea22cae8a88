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
#include <string>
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

class Varasto {
  public:
    virtual ~Varasto() = default;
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
