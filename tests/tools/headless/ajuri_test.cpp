// The runner program rimputin-headless end to end: the real game played by a script in a fresh folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "maze/sokkelo.h"
#include "tests/tuki/bmp.h"
#include "tests/tuki/tyokansio.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/satunnainen.h"

namespace fs = std::filesystem;

namespace {

class Ajuri : public ::testing::Test {
  protected:
    // The runner works in a folder of the test's own with the four backgrounds; this program stays where it is.
    void SetUp() override {
        tyo_ = std::make_unique<Tyokansio>("ajuri", false);
        tyo_->tuo_taustat(RIMPUTIN_KUVAT);
        kansio_ = tyo_->polku();
    }
    void TearDown() override { tyo_.reset(); }

    // Runs the runner in the folder with the script; returns its exit code and leaves stderr in 'virheet_'.
    int aja(const std::string& skripti, const std::string& valinnat = "") {
        std::ofstream(kansio_ / "s.txt", std::ios::binary) << skripti;
        return aja_tiedostolla("s.txt", valinnat);
    }

    // The same with the script in the file 'nimi' of the folder. A run still going after a minute is stopped
    // and gives 124.
    int aja_tiedostolla(const std::string& nimi, const std::string& valinnat = "") {
        const std::string komento = "cd '" + kansio_.string() + "' && timeout -k 5 60 '" + AJURI + "' " + valinnat +
                                    " '" + nimi + "' 2> virheet.txt";
        const int tila = std::system(komento.c_str());
        std::ifstream f(kansio_ / "virheet.txt");
        virheet_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        return WIFEXITED(tila) ? WEXITSTATUS(tila) : -1;
    }

    // --verify of the file 'nimi' of the folder: its exit code, with stdout in 'tuloste_' and stderr in 'virheet_'.
    int aja_tarkastus(const std::string& nimi) {
        const std::string komento = "cd '" + kansio_.string() + "' && timeout -k 5 60 '" + AJURI + "' --verify '" +
                                    nimi + "' > tuloste.txt 2> virheet.txt";
        const int tila = std::system(komento.c_str());
        std::ifstream f(kansio_ / "virheet.txt"), g(kansio_ / "tuloste.txt");
        virheet_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        tuloste_.assign(std::istreambuf_iterator<char>(g), std::istreambuf_iterator<char>());
        return WIFEXITED(tila) ? WEXITSTATUS(tila) : -1;
    }

    std::unique_ptr<Tyokansio> tyo_;
    fs::path kansio_;
    std::string virheet_;
    std::string tuloste_;
};

TEST_F(Ajuri, ShotOfTheTitleShowsItsPictureAndTheGreenVersionText) {
    ASSERT_EQ(aja("# the title screen\nwait 100\nshot otsikko.bmp\n", "--seed 1"), 0) << virheet_;
    const Kuva shot = lue_bmp(kansio_ / "otsikko.bmp");
    const Kuva tausta = lue_bmp(kansio_ / "tausta1.bmp");
    ASSERT_EQ(shot.leveys, 800);
    ASSERT_EQ(shot.korkeus, 600);
    ASSERT_EQ(tausta.leveys, 800);
    // The version text stands at (655, 242); everywhere else the title picture shows as it is.
    int erot = 0;
    int vihreat = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const bool tekstin_kohta = x >= 655 && x < 760 && y >= 242 && y < 262;
            if (tekstin_kohta) {
                vihreat += shot(x, y) == 0x00FF00 ? 1 : 0;
            } else {
                erot += shot(x, y) != tausta(x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(erot, 0);
    EXPECT_GT(vihreat, 20);
}

TEST_F(Ajuri, ScriptErrorStopsBeforeTheGameStartsAndNamesTheLine) {
    EXPECT_EQ(aja("shot ennen.bmp\nwait 5\n\nkey Foo\n"), 2);
    EXPECT_NE(virheet_.find("line 4"), std::string::npos) << virheet_;
    EXPECT_FALSE(fs::exists(kansio_ / "ennen.bmp"));
    EXPECT_EQ(aja("wait 5\n", "--clock x"), 2);
    EXPECT_EQ(aja("wait 5\n", "--seed"), 2);
}

TEST_F(Ajuri, HelpTellsTheUsageOnStandardOutputAndEndsWithZero) {
    const std::string komento = "cd '" + kansio_.string() + "' && '" + AJURI + "' --help > ohje.txt 2> virheet.txt";
    const int tila = std::system(komento.c_str());
    ASSERT_TRUE(WIFEXITED(tila));
    EXPECT_EQ(WEXITSTATUS(tila), 0);
    std::ifstream f(kansio_ / "ohje.txt");
    const std::string ohje{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    EXPECT_EQ(ohje.rfind("usage: rimputin-headless ", 0), 0u) << ohje;
    for (const char* valinta : {"--seed", "--clock", "--help"}) {
        EXPECT_NE(ohje.find(valinta), std::string::npos) << valinta;
    }
    EXPECT_EQ(fs::file_size(kansio_ / "virheet.txt"), 0u);
    EXPECT_FALSE(fs::exists(kansio_ / "s.txt"));
}

TEST_F(Ajuri, GameRunsAcrossTheClockWrapAndEndsWithExitCodeZero) {
    // Escape from the title opens the menu; Escape there closes the game.
    EXPECT_EQ(aja("wait 300\nkey Escape\nwait 400\nshot valikko.bmp\nkey Escape\nwait 100\n", "--clock 4294967000"), 0)
        << virheet_;
    const Kuva valikko = lue_bmp(kansio_ / "valikko.bmp");
    const Kuva tausta = lue_bmp(kansio_ / "tausta1.bmp");
    ASSERT_EQ(valikko.leveys, 800);
    EXPECT_NE(valikko.pikselit, tausta.pikselit);  // the title has gone
}

TEST_F(Ajuri, AScriptThatIsNotARegularFileIsRefusedLikeAFaultyOne) {
    fs::create_directory(kansio_ / "kansio");
    ASSERT_EQ(mkfifo((kansio_ / "putki").c_str(), 0666), 0);
    for (const char* nimi : {"kansio", "putki"}) {
        SCOPED_TRACE(nimi);
        EXPECT_EQ(aja_tiedostolla(nimi), 2);
        EXPECT_NE(virheet_.find(nimi), std::string::npos) << virheet_;
        EXPECT_EQ(std::count(virheet_.begin(), virheet_.end(), '\n'), 1) << virheet_;
    }
}

// A FIFO where the game reads a background at start-up, or a result file when the menu opens, is passed over as a
// missing file: the run goes through its script and ends, and the FIFO is left as it was.
TEST_F(Ajuri, AFifoInTheGamesFolderNeitherHangsTheGameNorIsReplaced) {
    for (const char* nimi : {"tausta1.bmp", "Sokkelo1.top"}) {
        SCOPED_TRACE(nimi);
        fs::remove(kansio_ / nimi);
        ASSERT_EQ(mkfifo((kansio_ / nimi).c_str(), 0666), 0);
        EXPECT_EQ(aja("wait 300\nkey Escape\nwait 400\nshot valikko.bmp\nkey Escape\nwait 100\n"), 0) << virheet_;
        EXPECT_TRUE(fs::is_fifo(kansio_ / nimi));
        EXPECT_EQ(lue_bmp(kansio_ / "valikko.bmp").leveys, 800);
        fs::remove(kansio_ / nimi);
    }
}

// The maze the runner's first game of mode valinta is played on with --seed siemen, made here as the game makes it.
Ruudukko sokkelo_siemenesta(uint32_t valinta, uint32_t siemen) {
    const Pelimuoto& m = kPelimuodot[valinta - 1];
    arvoluku_alusta(siemen);
    tila_ota_pelimuoto(m);
    poiminta_pisteet = 0;
    Ruudukko r;
    teesokkelo(r, m.leveys, m.korkeus);
    return r;
}

// The arrows of a shortest way from (x, y) to the nearest cell of the kind laji (the goal and the blocks are one
// kind), which is taken: the player ends there and the cell becomes open.
std::vector<std::string> reitti(Ruudukko& r, uint32_t& x, uint32_t& y, int32_t laji) {
    const uint32_t leveys = static_cast<uint32_t>(r.size()), korkeus = static_cast<uint32_t>(r[0].size());
    std::vector<int> mista(static_cast<size_t>(leveys) * korkeus, -1);
    const int siirrot[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const char* const nimet[4] = {"Left", "Right", "Up", "Down"};
    std::deque<std::pair<uint32_t, uint32_t>> jono{{x, y}};
    mista[x * korkeus + y] = 4;
    while (!jono.empty()) {
        const auto [nx, ny] = jono.front();
        jono.pop_front();
        if ((nx != x || ny != y) && r[nx][ny] % kKayntimerkki == laji) {
            std::vector<std::string> nuolet;
            for (uint32_t cx = nx, cy = ny; cx != x || cy != y;) {
                const int s = mista[cx * korkeus + cy];
                nuolet.insert(nuolet.begin(), nimet[s]);
                cx -= siirrot[s][0];
                cy -= siirrot[s][1];
            }
            r[nx][ny] = kAvoinRuutu;
            x = nx;
            y = ny;
            return nuolet;
        }
        for (int s = 0; s < 4; ++s) {
            const uint32_t ax = nx + siirrot[s][0], ay = ny + siirrot[s][1];
            if (ax < leveys && ay < korkeus && r[ax][ay] % kKayntimerkki != kSeinaruutu &&
                mista[ax * korkeus + ay] < 0) {
                mista[ax * korkeus + ay] = s;
                jono.push_back({ax, ay});
            }
        }
    }
    return {};
}

// A script that names the player, starts mode valinta and taps the arrows along the maze to its end: to the goal,
// or block by block to the nearest one left. One tap a pass and a bit: every tap makes its one step.
std::string pelaava_skripti(uint32_t valinta, uint32_t siemen) {
    Ruudukko r = sokkelo_siemenesta(valinta, siemen);
    std::string skripti = "wait 10\nkey Return\nwait 20\ntype Testaaja\nwait 20\nkey Return\nwait 20\n";
    for (uint32_t k = 1; k < valinta; ++k) {
        skripti += "key Down\nwait 20\n";
    }
    skripti += "key Return\nwait 50\n";
    uint32_t x = alku_x, y = alku_y;
    const uint32_t maaleja = kPelimuodot[valinta - 1].tyyppi == kSokkelopeli ? 1 : poiminta_pisteet;
    for (uint32_t i = 0; i < maaleja; ++i) {
        for (const std::string& nuoli : reitti(r, x, y, kMaaliruutu)) {
            skripti += "key " + nuoli + "\nwait 40\n";
        }
    }
    return skripti + "wait 2000\n";
}

std::string tiedosto(const fs::path& polku) {
    std::ifstream f(polku, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A game of each kind played by a script to its end: its replay, checked by the runner, proves the time of the record
// the game wrote, and ends with that record's bytes.
TEST_F(Ajuri, TheReplayOfAScriptedGameVerifiesToTheRecordInItsFile) {
    for (const uint32_t valinta : {1u, 4u}) {
        SCOPED_TRACE("mode " + std::to_string(valinta));
        const fs::path top = kansio_ / kPelimuodot[valinta - 1].tiedosto;
        ASSERT_EQ(aja(pelaava_skripti(valinta, 77), "--seed 77 --record uusinta.bin"), 0) << virheet_;
        const std::string tietue = tiedosto(top);
        ASSERT_FALSE(tietue.empty()) << "the game was not played to its end";
        const std::string uusinta = tiedosto(kansio_ / "uusinta.bin");
        ASSERT_GT(uusinta.size(), tietue.size());
        EXPECT_EQ(uusinta.substr(uusinta.size() - tietue.size()), tietue);

        EXPECT_EQ(aja_tarkastus("uusinta.bin"), 0) << virheet_;
        const std::string aika =
            tietue.substr(tietue.find('\n') + 1, tietue.find('\r', tietue.find('\n')) - tietue.find('\n') - 1);
        EXPECT_NE(tuloste_.find("mode: " + std::to_string(valinta) + " "), std::string::npos) << tuloste_;
        EXPECT_NE(tuloste_.find("name: Testaaja\n"), std::string::npos) << tuloste_;
        EXPECT_NE(tuloste_.find("time: " + aika + " ms "), std::string::npos) << tuloste_;
        fs::remove(top);
    }
}

TEST_F(Ajuri, VerifyRefusesWhatIsNoGoodReplayWithAReasonAndItsExitCode) {
    ASSERT_EQ(aja(pelaava_skripti(1, 5), "--seed 5 --record hyva.bin"), 0) << virheet_;
    std::string muutettu = tiedosto(kansio_ / "hyva.bin");
    ASSERT_FALSE(muutettu.empty());
    muutettu[muutettu.size() - 5] ^= 1;  // a letter of the claimed record's checksum
    std::ofstream(kansio_ / "muutettu.bin", std::ios::binary) << muutettu;
    std::ofstream(kansio_ / "suuri.bin", std::ios::binary) << std::string((1u << 20) + 1, 'R');
    fs::create_directory(kansio_ / "kansio.bin");
    const struct {
        std::string tiedosto;
        int koodi;
        const char* viesti;
    } tapaukset[] = {
        {"hyva.bin", 0, ""},
        {"muutettu.bin", 1, "refused: the claimed record"},
        {"suuri.bin", 1, "larger than"},
        {"puuttuu.bin", 3, "cannot read the replay"},
        {"kansio.bin", 3, "not a regular file"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.tiedosto);
        EXPECT_EQ(aja_tarkastus(t.tiedosto), t.koodi);
        EXPECT_NE(virheet_.find(t.viesti), std::string::npos) << virheet_;
        EXPECT_EQ(std::count(virheet_.begin(), virheet_.end(), '\n'), t.koodi == 0 ? 0 : 1) << virheet_;
    }
    // A run with no game played to its end leaves no replay, and says so.
    EXPECT_EQ(aja("wait 10\n", "--record ei.bin"), 0);
    EXPECT_FALSE(fs::exists(kansio_ / "ei.bin"));
    EXPECT_NE(virheet_.find("no game ended"), std::string::npos) << virheet_;
}

}  // namespace
