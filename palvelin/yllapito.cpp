// The operator's commands: lists of players, a player's runs and the flagged runs, hiding a run, suspending a player,
// and the audit table where each of these is kept; one line a row, fields between tabs.
#include "palvelin/yllapito.h"

#include <ctime>
#include <optional>

#include "util/merkisto.h"
#include "util/nimi.h"

// The usage text printed after any command this file does not accept, whether the word is unknown
// or its argument count is wrong.
const char* const kYllapidonKaytto =
    "admin players        every player: id, name, created, devices, suspended\n"
    "admin runs NAME      the runs of the player called NAME (the runs whose name looks the same as theirs)\n"
    "admin hide RUNID     takes the run off the lists for good\n"
    "admin suspend NAME   the player's tokens stop working (403)\n"
    "admin flagged        the runs flagged as inhuman, for review\n"
    "admin audit          every admin command above, when and on what\n";

namespace {

// A run id must be exactly this many lowercase hexadecimal digits. The "hide" command refuses any
// other id before it asks the store.
constexpr size_t kIdnPituus = 16;

// Formats seconds since 1970 as UTC "YYYY-MM-DD HH:MM:SS". For a four-digit year that is 19
// characters plus the terminator, well inside the 32-byte buffer.
std::string aika(int64_t sekunnit) {
    const auto t = static_cast<std::time_t>(sekunnit);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char teksti[32];
    std::strftime(teksti, sizeof teksti, "%Y-%m-%d %H:%M:%S", &tm);
    return teksti;
}

// The key of a name typed on the command line (UTF-8), or none with the reason told.
std::optional<std::string> avain(const std::string& nimi, std::ostream& virheet) {
    // A name that has no strict Windows-1252 form cannot match any player. The key is built from
    // the 1252 bytes and then turned back into UTF-8 for the store.
    const std::optional<std::string> cp1252 = merkisto_1252_tiukasti(nimi);
    if (!cp1252) {
        virheet << "the name has a character no player's name has (they are Windows-1252)\n";
        return std::nullopt;
    }
    return merkisto_utf8(nimi_avain(*cp1252));
}

// Writes one tab-separated line per run: id, day, form, name, time, then "flagged" or "ranked",
// with " hidden" added when the run is hidden.
void juoksu(std::ostream& ulos, const Yllapidon& j) {
    ulos << j.id << '\t' << j.paiva << '\t' << j.muoto << '\t' << j.nimi << '\t' << j.aika << '\t'
         << (j.liputettu ? "flagged" : "ranked") << (j.piilotettu ? " hidden" : "") << '\n';
}

}  // namespace

int palvelin_yllapito(Varasto& varasto, const std::vector<std::string>& komento, int64_t nyt, std::ostream& ulos,
                      std::ostream& virheet) {
    // An empty command becomes "", which matches no branch below, so it falls through to the usage
    // text with status 2.
    const std::string mita = komento.empty() ? "" : komento[0];
    const bool yksi = komento.size() == 1, kaksi = komento.size() == 2;
    if (mita == "players" && yksi) {
        for (const Pelaaja& p : varasto.pelaajat(nyt)) {
            ulos << p.id << '\t' << p.nimi << '\t' << aika(p.luotu) << '\t' << p.laitteita << '\t'
                 << (p.jaadytetty ? "suspended " + aika(*p.jaadytetty) : "") << '\n';
        }
        return 0;
    }
    if (mita == "runs" && kaksi) {
        const std::optional<std::string> a = avain(komento[1], virheet);
        std::vector<Yllapidon> juoksut;
        // The store lookup is skipped when no key could be made; pelaajan_juoksut fills juoksut
        // and gives the player only when one is found.
        const std::optional<Pelaaja> p = a ? varasto.pelaajan_juoksut(*a, nyt, juoksut) : std::nullopt;
        if (!p) {
            // When avain failed it has already written its reason, so nothing is added here; the
            // status is 1 either way.
            virheet << (a ? "no player is called " + komento[1] + "\n" : "");
            return 1;
        }
        ulos << "player " << p->id << '\t' << p->nimi << '\n';
        for (const Yllapidon& j : juoksut) {
            juoksu(ulos, j);
        }
        return 0;
    }
    if (mita == "hide" && kaksi) {
        const std::string& id = komento[1];
        // For example, "00ff00ff00ff00ff" passes this check, while uppercase digits or a 15-digit
        // id are refused with status 1.
        if (id.size() != kIdnPituus || id.find_first_not_of("0123456789abcdef") != std::string::npos) {
            virheet << "a run's id is 16 hexadecimal digits, lowercase\n";
            return 1;
        }
        // A run that was already hidden still counts as done (status 0). Only a run that does not
        // exist is refused.
        switch (varasto.piilota(id, nyt)) {
            case Varasto::Piilotus::piilotettu:
                ulos << "hidden " << id << '\n';
                return 0;
            case Varasto::Piilotus::oli_jo:
                ulos << id << " was hidden already\n";
                return 0;
            case Varasto::Piilotus::ei_ole:
                break;
        }
        virheet << "no run with the id " << id << '\n';
        return 1;
    }
    if (mita == "suspend" && kaksi) {
        const std::optional<std::string> a = avain(komento[1], virheet);
        const std::optional<Pelaaja> p = a ? varasto.jaadyta(*a, nyt) : std::nullopt;
        if (!p) {
            virheet << (a ? "no player is called " + komento[1] + "\n" : "");
            return 1;
        }
        // Both messages exit with 0; which one is printed depends on jaadytetty in the player that
        // jaadyta returned.
        ulos << (p->jaadytetty ? "suspended already " : "suspended ") << p->id << '\t' << p->nimi << '\n';
        return 0;
    }
    if (mita == "flagged" && yksi) {
        for (const Yllapidon& j : varasto.liputetut(nyt)) {
            juoksu(ulos, j);
        }
        return 0;
    }
    if (mita == "audit" && yksi) {
        // Each audit row is printed as its UTC time, the action and its target, separated by tabs.
        for (const Auditrivi& r : varasto.audit()) {
            ulos << aika(r.hetki) << '\t' << r.toimi << '\t' << r.kohde << '\n';
        }
        return 0;
    }
    virheet << "not an admin command\n" << kYllapidonKaytto;
    return 2;
}
