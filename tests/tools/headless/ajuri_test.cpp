// The runner program rimputin-headless end to end: the real game played by a script in a fresh folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/tuki/bmp.h"
#include "tests/tuki/tyokansio.h"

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

    std::unique_ptr<Tyokansio> tyo_;
    fs::path kansio_;
    std::string virheet_;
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

}  // namespace
