// rimputin-palvelin: the daily maze's server, the API on a data folder, until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <ctime>
#include <iostream>
#include <optional>
#include <vector>

#include "palvelin/palvelin.h"
#include "palvelin/yllapito.h"

namespace {

const char* const kKaytto =
    "usage: rimputin-palvelin (--data DIR | --db postgresql://...) [--port N] [--host ADDRESS]\n"
    "                         [--runs-per-minute N] [--trust-proxy] [--web PAGE_DIR]\n"
    "Serves the daily maze's API (palvelin/API.md) with its runs and players in DIR (made when missing: the\n"
    "secret of the day's seeds and the SQLite database), or with --db in PostgreSQL, the secret too, shared by\n"
    "every server on that database. --port 0, the default, takes any free port; the port is printed on standard\n"
    "output once the server listens. It listens on 127.0.0.1 unless --host says otherwise.\n"
    "--runs-per-minute N: the runs one address may send for checking a minute (30; 0 sets no limit).\n"
    "--trust-proxy: the address is the X-Real-IP header a proxy in front of the server sets.\n"
    "--web PAGE_DIR: also the web page's files of PAGE_DIR (make web: dist/web) beside the API, on the same origin.\n"
    "DIR is made 0700; the server refuses a DIR, secret or database that another user owns or could have written,\n"
    "and a secret others may read (chmod 700 DIR, chmod 600 DIR/salaisuus). The --db URL holds no password: libpq\n"
    "reads it from PGPASSWORD, ~/.pgpass or PGPASSFILE. GET /healthz tells whether the database and the checks run.\n"
    "\n"
    "       rimputin-palvelin (--data DIR | --db postgresql://...) admin COMMAND\n"
    "The operator's commands on that data, beside running servers; each but audit is kept in the audit table.\n"
    "NAME is matched as the game shows names: case, accents and the spaces around it do not count.\n";

// Takes only a whole decimal number from 0 to 65535. Empty text, trailing characters ("80x" stops
// at 'x') or a negative number fail, and an overflow clamped by strtol is above 65535.
// --runs-per-minute uses it too, so its limit is also at most 65535.
bool luku(const char* teksti, int& arvo) {
    char* loppu = nullptr;
    const long n = std::strtol(teksti, &loppu, 10);
    if (*teksti == '\0' || *loppu != '\0' || n < 0 || n > 65535) {
        return false;
    }
    arvo = static_cast<int>(n);
    return true;
}

}  // namespace

// The operator's command on the settings' data: its exit status.
int yllapida(const Asetukset& asetukset, const std::vector<std::string>& komento) {
    // With SQLite the database file must already be in the folder, so an admin command never makes
    // a new data folder. A --db URL skips this check.
    if (asetukset.tietokanta.empty() && !std::filesystem::is_regular_file(asetukset.kansio / "rimputin.sqlite")) {
        std::fprintf(stderr, "rimputin-palvelin: no server's data in %s\n", asetukset.kansio.c_str());
        return 1;
    }
    std::string salaisuus, virhe;
    const std::unique_ptr<Varasto> varasto = palvelin_avaa_varasto(asetukset, salaisuus, virhe);
    if (!varasto) {
        std::fprintf(stderr, "rimputin-palvelin: %s\n", virhe.c_str());
        return 1;
    }
    try {
        // The command gets the present time in whole seconds. Its own output and errors go to the
        // streams passed here.
        return palvelin_yllapito(*varasto, komento, static_cast<int64_t>(std::time(nullptr)), std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rimputin-palvelin: %s\n", e.what());
        return 1;
    }
}

int main(int argc, char** argv) {
    Asetukset asetukset;
    std::optional<std::vector<std::string>> yllapito;  // the admin command, when one is given
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // --help anywhere before "admin" prints both usages and ends with 0.
        if (a == "--help") {
            std::printf("%s%s", kKaytto, kYllapidonKaytto);
            return 0;
        }
        // Every argument after "admin" is its command, so the server's options must come before
        // it.
        if (a == "admin") {
            yllapito.emplace(argv + i + 1, argv + argc);
            break;
        }
        // The only option that takes no value.
        if (a == "--trust-proxy") {
            asetukset.luota_valittajaan = true;
            continue;
        }
        // Every other option takes the next argument, so a missing one ends with 2.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "rimputin-palvelin: %s needs a value\n%s%s", a.c_str(), kKaytto, kYllapidonKaytto);
            return 2;
        }
        const char* arvo = argv[++i];
        // A known option with a value it refuses (an empty --data, --port 70000, a --web folder
        // without index.html) or an unknown option falls to the last branch. A repeated option
        // keeps its last value.
        if (a == "--data" && *arvo != '\0') {
            asetukset.kansio = arvo;
        } else if (a == "--port" && luku(arvo, asetukset.portti)) {
        } else if (int n = 0; a == "--runs-per-minute" && luku(arvo, n)) {
            asetukset.lahetyksia_minuutissa = static_cast<uint32_t>(n);
        } else if (a == "--host" && *arvo != '\0') {
            asetukset.osoite = arvo;
        } else if (a == "--db" &&
                   (std::strncmp(arvo, "postgresql://", 13) == 0 || std::strncmp(arvo, "postgres://", 11) == 0)) {
            asetukset.tietokanta = arvo;
        } else if (a == "--web" && std::filesystem::is_regular_file(std::filesystem::path(arvo) / "index.html")) {
            asetukset.sivu = arvo;
        } else {
            std::fprintf(stderr, "rimputin-palvelin: bad argument '%s %s'\n%s%s", a.c_str(), arvo, kKaytto,
                         kYllapidonKaytto);
            return 2;
        }
    }
    // This is checked after the loop, so "--data DIR" may come anywhere before "admin".
    if (asetukset.kansio.empty() && asetukset.tietokanta.empty()) {
        std::fprintf(stderr, "rimputin-palvelin: --data DIR or --db postgresql://... is needed\n%s%s", kKaytto,
                     kYllapidonKaytto);
        return 2;
    }
    if (yllapito) {
        return yllapida(asetukset, *yllapito);
    }
    // The signals wait for one thread that stops the server; every other thread has them blocked.
    sigset_t lopetus;
    sigemptyset(&lopetus);
    sigaddset(&lopetus, SIGINT);
    sigaddset(&lopetus, SIGTERM);
    // Blocked before any thread is made, so threads created later inherit the mask and the signals
    // reach only the watch's sigwait.
    pthread_sigmask(SIG_BLOCK, &lopetus, nullptr);
    // A write to a socket the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    Palvelin palvelin(std::move(asetukset));
    std::string virhe;
    if (!palvelin.avaa(virhe)) {
        std::fprintf(stderr, "rimputin-palvelin: %s\n", virhe.c_str());
        return 1;
    }
    // Printed after avaa, so with --port 0 this is the port actually taken.
    std::printf("rimputin-palvelin: listening on port %d\n", palvelin.portti());
    // Flushed at once, since standard output to a pipe is buffered and a reader waits for this
    // line.
    std::fflush(stdout);
    // The watch holds references to palvelin and lopetus; both outlive it because it is joined
    // before main returns.
    std::thread vahti([&palvelin, &lopetus] {
        int signaali = 0;
        sigwait(&lopetus, &signaali);
        palvelin.pysayta();
    });
    // Blocks until the server stops.
    palvelin.kuuntele();
    // The server may also have stopped by itself: the watch is woken to end.
    pthread_kill(vahti.native_handle(), SIGTERM);
    vahti.join();
    return 0;
}
