// The result files' folder shared with other games and programs: saves that take turns under the file's lock, a
// lock that cannot be had, the leftovers of a killed game, the size limit, read-only files, and on Windows a file
// that another program holds open.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <string>
#include <vector>

#include "results/levy.h"
#include "tests/results/kansio.h"

namespace {

const std::string kEsimerkki = "abc\r\n65432\r\nPCPC-AADA\r\nab\r\n70123\r\nDHMF-LQCH\r\n";

Syy lisaa(const std::string& tiedosto) {
    return paivita_tiedostoa(tiedosto, 1, [](std::vector<Tulos>& lista) { lista.push_back({"uusi", 80000}); });
}

bool lisaa_uusi(const std::string& tiedosto) {
    return lisaa(tiedosto) == Syy::tallennettu;
}

using Levy = TulosKansio;

TEST_F(Levy, TheTemporariesOfAFileAreKnownByTheirNames) {
    const std::pair<const char*, bool> nimet[] = {
        {"Sokkelo1.top.tmp", true},
        {"Sokkelo1.top.123-4.tmp", true},
        {"Sokkelo1.top.bak.123-4.tmp", true},
        {"Sokkelo1.top.12.bak.123-4.tmp", true},
        {"Sokkelo1.top", false},
        {"Sokkelo1.top.bak", false},
        {"Sokkelo1.top.2.bak", false},
        {"Sokkelo1.top.lock", false},
        {"Sokkelo1.top.123.tmp", false},
        {"Sokkelo1.top.x-4.tmp", false},
        {"Sokkelo1.top.123-4.tmp.x", false},
        {"Sokkelo2.top.123-4.tmp", false},
        {"Sokkelo1.topx.123-4.tmp", false},
        {"Sokkelo1.top.oma.123-4.tmp", false},
    };
    for (const auto& [nimi, valiaikainen] : nimet) {
        EXPECT_EQ(levy_on_valiaikainen("Sokkelo1.top", nimi), valiaikainen) << nimi;
    }
}

// While another game holds the file's lock, a save waits a short while and gives up: nothing is stored, nothing
// changes, and that game's temporary, being written, is not touched. Once that game is gone without removing its
// temporary, the next save goes through and takes the leftover away.
TEST_F(Levy, ASaveWaitsForTheLockOnlyBrieflyAndLeavesAnotherGamesTemporaryAlone) {
    kirjoita("Sokkelo1.top", kEsimerkki);
    const std::string toisen = "Sokkelo1.top.999999-1.tmp";
    Syy odottanut = Syy::tallennettu;
    EXPECT_EQ(levy_lukittuna("Sokkelo1.top", kLukonOdotus,
                             [&] {
                                 kirjoita(toisen, "toisen pelin tallennus kesken");
                                 odottanut = lisaa("Sokkelo1.top");
                                 EXPECT_EQ(lue("Sokkelo1.top"), kEsimerkki);
                                 EXPECT_EQ(lue(toisen), "toisen pelin tallennus kesken");
                                 return Syy::tallennettu;
                             }),
              Syy::tallennettu);
    EXPECT_EQ(odottanut, Syy::varattu) << "the save went on while another game held the lock";
    EXPECT_TRUE(lisaa_uusi("Sokkelo1.top"));
    EXPECT_EQ(lue("Sokkelo1.top"), kEsimerkki + tietue("uusi", 80000, "Sokkelo1.top", 1));
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
}

// A file nobody may write is read for the lists but never replaced, by root neither; on Windows, the read-only
// attribute.
TEST_F(Levy, AReadOnlyFileIsReadButNeverReplaced) {
    kirjoita("Sokkelo1.top", kEsimerkki);
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesA("Sokkelo1.top", FILE_ATTRIBUTE_READONLY));
#else
    ASSERT_EQ(chmod("Sokkelo1.top", 0444), 0);
#endif
    std::vector<Tulos> lista;
    lueTiedostosta("Sokkelo1.top", 1, lista);
    EXPECT_EQ(lista.size(), 2u);
    EXPECT_FALSE(lisaa_uusi("Sokkelo1.top"));
    EXPECT_EQ(lue("Sokkelo1.top"), kEsimerkki);
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
#ifdef _WIN32
    EXPECT_NE(GetFileAttributesA("Sokkelo1.top") & FILE_ATTRIBUTE_READONLY, 0u) << "the attribute was cleared";
    SetFileAttributesA("Sokkelo1.top", FILE_ATTRIBUTE_NORMAL);
#endif
}

// A file far larger than any list is taken as one that cannot be read: it lists nothing and is not replaced.
TEST_F(Levy, AFileAboveTheSizeLimitIsNeitherReadNorReplaced) {
    kirjoita("Sokkelo1.top", kEsimerkki);
    std::filesystem::resize_file("Sokkelo1.top", kSuurinTulostiedosto + 1);
    std::vector<Tulos> lista;
    lueTiedostosta("Sokkelo1.top", 1, lista);
    EXPECT_TRUE(lista.empty());
    EXPECT_FALSE(lisaa_uusi("Sokkelo1.top"));
    EXPECT_EQ(std::filesystem::file_size("Sokkelo1.top"), kSuurinTulostiedosto + 1);
    EXPECT_EQ(lue("Sokkelo1.top").substr(0, kEsimerkki.size()), kEsimerkki);
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
}

#ifdef _WIN32
// Another program holds the file open: without sharing it cannot be read, and shared only for reading it cannot be
// replaced. Either way the result is not stored and the file and folder stay as they were.
TEST_F(Levy, AFileHeldOpenByAnotherProgramIsLeftAsItIs) {
    const std::pair<const char*, DWORD> tavat[] = {{"not shared", 0}, {"shared for reading", FILE_SHARE_READ}};
    kirjoita("Sokkelo1.top", kEsimerkki);
    for (const auto& [kuvaus, jako] : tavat) {
        SCOPED_TRACE(kuvaus);
        HANDLE auki =
            CreateFileA("Sokkelo1.top", GENERIC_READ, jako, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(auki, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(lisaa_uusi("Sokkelo1.top"));
        CloseHandle(auki);
        EXPECT_EQ(lue("Sokkelo1.top"), kEsimerkki);
        EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
    }
    EXPECT_TRUE(lisaa_uusi("Sokkelo1.top")) << "once the other program lets go";
}
#else
// A game killed between writing its temporary and putting it in place: the old file is whole, and the next save
// goes through and removes the temporary left behind.
TEST_F(Levy, AGameKilledInTheMiddleOfASaveLeavesTheOldFileAndTheNextSaveClearsUp) {
    kirjoita("Sokkelo1.top", kEsimerkki);
    const pid_t lapsi = fork();
    if (lapsi == 0) {
        tallennus_ennen_vaihtoa = [](const std::string&, const std::string&) { return raise(SIGKILL) == 0; };
        lisaa_uusi("Sokkelo1.top");
        _exit(0);
    }
    int tila = 0;
    ASSERT_EQ(waitpid(lapsi, &tila, 0), lapsi);
    ASSERT_TRUE(WIFSIGNALED(tila));
    EXPECT_EQ(lue("Sokkelo1.top"), kEsimerkki);
    EXPECT_EQ(tiedostot().size(), 2u) << "the old file and the temporary";
    EXPECT_TRUE(lisaa_uusi("Sokkelo1.top"));
    EXPECT_EQ(lue("Sokkelo1.top"), kEsimerkki + tietue("uusi", 80000, "Sokkelo1.top", 1));
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
}
#endif

}  // namespace
