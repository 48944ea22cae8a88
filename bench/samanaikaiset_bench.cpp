// Six games ending at the same moment against a list of a million records, each in a process of its own, as six
// players with stores of their own: how long each save took and whether its result went into the list or into the
// player's store; then a start of each player's game, and how many of the six results the list holds. A
// measurement, not a test.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "results/sailo.h"
#include "results/tulos.h"
#include "tests/tuki/tyokansio.h"

namespace {

constexpr int kPeleja = 6;
constexpr uint32_t kRivejaListassa = 1000000;

// Runs tee in a process of its own as player n (a store of the player's own); the child's exit code is its answer.
template <typename Tee>
pid_t pelaajana(const Tyokansio& omat, int n, Tee tee) {
    std::fflush(stdout);  // what is printed so far, once
    const pid_t lapsi = fork();
    if (lapsi == 0) {
        setenv("XDG_DATA_HOME", (omat.polku() / std::to_string(n)).c_str(), 1);
        const int koodi = tee();
        std::fflush(stdout);
        _exit(koodi);
    }
    return lapsi;
}

int odota(pid_t lapsi) {
    int tila = 0;
    waitpid(lapsi, &tila, 0);
    return WIFEXITED(tila) ? WEXITSTATUS(tila) : -1;
}

}  // namespace

int main() {
    const Tyokansio kansio("samanaikaiset");
    const Tyokansio omat("samanaikaiset-omat", false);
    std::vector<Tulos> lista;
    for (uint32_t i = 0; i < kRivejaListassa; ++i) {
        lista.push_back({"Vanha " + std::to_string(i), 10000 + i});
    }
    kirjoitaTiedostoon("Sokkelo1.top", 1, lista);
    std::printf("%u records in Sokkelo1.top; %d games end at once:\n", kRivejaListassa, kPeleja);

    const auto alku = std::chrono::steady_clock::now();
    std::vector<pid_t> lapset;
    for (int n = 0; n < kPeleja; ++n) {
        lapset.push_back(pelaajana(omat, n, [n, alku] {
            const Tallennuskerta kerta = sailo_tallenna("Sokkelo1.top", 1, {"Uusi " + std::to_string(n), 5000});
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - alku).count();
            std::printf("  game %d: %-38s after %7.0f ms\n", n,
                        kerta.syy == Syy::tallennettu ? "stored"
                        : kerta.sailossa              ? "kept in the store (another game held it)"
                                                      : "kept in memory only",
                        ms);
            return kerta.syy == Syy::tallennettu ? 0 : 1;
        }));
    }
    int tallennettu = 0;
    for (const pid_t lapsi : lapset) {
        tallennettu += odota(lapsi) == 0 ? 1 : 0;
    }
    std::printf("stored at once: %d of %d\n", tallennettu, kPeleja);

    // Each player starts the game again, one after the other: whatever was kept goes in.
    for (int n = 0; n < kPeleja; ++n) {
        odota(pelaajana(omat, n, [] { return static_cast<int>(sailo_siirra().siirretyt); }));
    }
    std::vector<Tulos> jalkeen;
    lueTiedostosta("Sokkelo1.top", 1, jalkeen);
    int uusia = 0;
    for (const Tulos& t : jalkeen) {
        uusia += t.nimi.rfind("Uusi ", 0) == 0 ? 1 : 0;
    }
    std::printf("after the six players' next start the list holds %zu records, %d of the %d new ones\n", jalkeen.size(),
                uusia, kPeleja);
    return 0;
}
