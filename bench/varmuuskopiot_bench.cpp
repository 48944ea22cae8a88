// The disk a player's saves take in a shared folder (mode 0777, then 1777) where another user keeps putting a
// 64 MB list of their own (sparse, mode 0666, one byte changed before each save) in place of the player's: after
// each save, whether the result was stored and how long the save took, the backups beside the list and the space the
// folder takes on the disk. The player is the user nobody, the other user root, so it runs as root. A measurement, not
// a test.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "results/tulos.h"
#include "tests/tuki/tyokansio.h"
#include "tila/tila.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kPelaaja = 65534;  // nobody, and the group nogroup
constexpr int kTallennuksia = 12;
constexpr uintmax_t kListanKoko = uintmax_t{64} << 20;

// The other user's list: made again where it is not theirs or not its full size, and one more byte changed.
void toisen_lista(const fs::path& lista, int kierros) {
    struct stat tiedot;
    if (lstat(lista.c_str(), &tiedot) != 0 || tiedot.st_uid != 0 ||
        static_cast<uintmax_t>(tiedot.st_size) != kListanKoko) {
        fs::remove(lista);
        std::ofstream(lista, std::ios::binary);
        fs::resize_file(lista, kListanKoko);
        chmod(lista.c_str(), 0666);
    }
    std::fstream f(lista, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(kierros) * 4096);
    f.put(static_cast<char>('a' + kierros));
}

// One save as the player, in a process of its own: true when the result was stored.
bool tallenna_pelaajana(const fs::path& kansio, int kierros) {
    const pid_t lapsi = fork();
    if (lapsi == 0) {
        if (chdir(kansio.c_str()) != 0 || setgroups(0, nullptr) != 0 || setresgid(kPelaaja, kPelaaja, kPelaaja) != 0 ||
            setresuid(kPelaaja, kPelaaja, kPelaaja) != 0) {
            _exit(3);
        }
        const bool tallennettu = paivita_tiedostoa("Sokkelo1.top", 1, [kierros](std::vector<Tulos>& lista) {
                                     lista.push_back({"Pelaaja", static_cast<uint32_t>(1000 + kierros)});
                                 }) == Syy::tallennettu;
        _exit(tallennettu ? 0 : 1);
    }
    int tila = 0;
    waitpid(lapsi, &tila, 0);
    return WIFEXITED(tila) && WEXITSTATUS(tila) == 0;
}

// The space the folder's files take on the disk (a hole takes none), and how many backups it holds.
void kansion_kaytto(const fs::path& kansio, double& mt, int& varmuuskopioita) {
    uintmax_t lohkot = 0;
    varmuuskopioita = 0;
    for (const auto& kohta : fs::directory_iterator(kansio)) {
        struct stat tiedot;
        if (lstat(kohta.path().c_str(), &tiedot) == 0) {
            lohkot += static_cast<uintmax_t>(tiedot.st_blocks);
        }
        const std::string nimi = kohta.path().filename().string();
        varmuuskopioita += nimi.size() > 4 && nimi.compare(nimi.size() - 4, 4, ".bak") == 0 ? 1 : 0;
    }
    mt = static_cast<double>(lohkot) * 512 / (1 << 20);
}

}  // namespace

int main() {
    if (geteuid() != 0) {
        std::printf("skipped: the two users of a shared folder need root to play them\n");
        return 0;
    }
    for (const mode_t tapa : {mode_t{0777}, mode_t{01777}}) {
        const Tyokansio kansio("varmuuskopiot", false);
        chmod(kansio.polku().c_str(), tapa);
        std::printf("shared folder of mode %04o, the other user's 64 MB list changed before each save:\n", tapa);
        for (int kierros = 1; kierros <= kTallennuksia; ++kierros) {
            toisen_lista(kansio.polku() / "Sokkelo1.top", kierros);
            const auto alku = std::chrono::steady_clock::now();
            const bool tallennettu = tallenna_pelaajana(kansio.polku(), kierros);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - alku).count();
            double mt = 0;
            int varmuuskopioita = 0;
            kansion_kaytto(kansio.polku(), mt, varmuuskopioita);
            std::printf("  save %2d: %-10s in %7.1f ms   backups %3d   the folder takes %8.1f MB on the disk\n",
                        kierros, tallennettu ? "stored" : "not stored", ms, varmuuskopioita, mt);
            std::fflush(stdout);
        }
    }
    return 0;
}
