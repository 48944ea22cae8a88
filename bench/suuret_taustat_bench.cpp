// The game's start with four huge background pictures (16384 x 16384, valid and black, sparse on the disk) beside
// the game's own and the largest it takes (4096 x 4096): the time from launch until the headless game has shown its
// title screen and closed, and the peak memory of that process. A measurement, not a test.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tuki/tyokansio.h"

namespace {

constexpr int kKertoja = 3;

void pane(std::string& b, uint32_t arvo, int tavuja) {
    for (int i = 0; i < tavuja; ++i) {
        b.push_back(static_cast<char>(arvo >> (8 * i)));
    }
}

// A 24-bit picture of sivu x sivu black pixels: the header written, the pixels a hole in the file.
void tee_suuri(const std::filesystem::path& tiedosto, uint32_t sivu) {
    const uint32_t rivi = (sivu * 3 + 3) & ~3u;
    const uint64_t data = uint64_t{rivi} * sivu;
    std::string b = "BM";
    for (uint32_t arvo : {static_cast<uint32_t>(54 + data), 0u, 54u, 40u, sivu, sivu}) {
        pane(b, arvo, 4);
    }
    pane(b, 1, 2);
    pane(b, 24, 2);
    for (uint32_t arvo : {0u, static_cast<uint32_t>(data), 2835u, 2835u, 0u, 0u}) {
        pane(b, arvo, 4);
    }
    std::ofstream(tiedosto, std::ios::binary) << b;
    std::filesystem::resize_file(tiedosto, 54 + data);
}

struct Mitta {
    double ms = 0;
    double mt = 0;  // peak resident memory, megabytes
    int tila = -1;
};

// Launches the game in the folder with a script that closes it at once, and waits for it.
Mitta kaynnista(const std::filesystem::path& kansio) {
    const auto alku = std::chrono::steady_clock::now();
    const pid_t lapsi = fork();
    if (lapsi == 0) {
        if (chdir(kansio.c_str()) != 0) {
            _exit(127);
        }
        execl(RIMPUTIN_HEADLESS, RIMPUTIN_HEADLESS, "sulje.txt", static_cast<char*>(nullptr));
        _exit(127);
    }
    Mitta mitta;
    rusage kaytto{};
    if (wait4(lapsi, &mitta.tila, 0, &kaytto) != lapsi) {
        return mitta;
    }
    mitta.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - alku).count();
    mitta.mt = static_cast<double>(kaytto.ru_maxrss) / 1024.0;
    return mitta;
}

void mittaa(const char* kuvaus, const std::filesystem::path& kansio) {
    std::ofstream(kansio / "sulje.txt") << "wait 100\nclose\n";
    for (int i = 0; i < kKertoja; ++i) {
        const Mitta m = kaynnista(kansio);
        std::printf("%-44s start to close %8.1f ms   peak memory %8.1f MB   exit %d\n", kuvaus, m.ms, m.mt,
                    WIFEXITED(m.tila) ? WEXITSTATUS(m.tila) : -1);
        std::fflush(stdout);
    }
}

}  // namespace

int main() {
    const Tyokansio omat("suuret-taustat-omat", false);
    omat.tuo_taustat(RIMPUTIN_KUVAT);
    mittaa("the game's own 800 x 600 backgrounds:", omat.polku());

    for (const uint32_t sivu : {4096u, 16384u}) {
        const Tyokansio suuret("suuret-taustat", false);
        for (int i = 1; i <= 4; ++i) {
            tee_suuri(suuret.polku() / ("tausta" + std::to_string(i) + ".bmp"), sivu);
        }
        const std::string kuvaus = "four " + std::to_string(sivu) + " x " + std::to_string(sivu) + " backgrounds:";
        mittaa(kuvaus.c_str(), suuret.polku());
    }
    return 0;
}
