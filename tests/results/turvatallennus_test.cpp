// Tests of saving a result file safely: an interrupted or impossible save keeps the old file, and a file whose
// reading would lose records is kept as a backup before it is replaced.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "results/levy.h"
#include "tests/results/kansio.h"

namespace {

const std::string kEsimerkki = "abc\r\n65432\r\nPCPC-AADA\r\nab\r\n70123\r\nDHMF-LQCH\r\n";
const std::string uusi = "abc\r\n65432\r\nPCPC-AADA\r\n";  // what saving the list {abc 65432} writes

// What the hook saw at the moment between writing and renaming.
std::string nahtyValiaikainen;
std::string nahtyValiaikaisenSisalto;
std::string nahtyKohteenSisalto;

bool katkaise_ennen_vaihtoa(const std::string& valiaikainen, const std::string& kohde) {
    nahtyValiaikainen = valiaikainen;
    nahtyValiaikaisenSisalto = TulosKansio::lue(valiaikainen);
    nahtyKohteenSisalto = TulosKansio::lue(kohde);
    return false;
}

bool katkaise_varmuuskopio(const std::string&, const std::string& kohde) {
    return kohde.size() < 4 || kohde.substr(kohde.size() - 4) != ".bak";
}

using Tallennus = TulosKansio;

TEST_F(Tallennus, InterruptedBeforeTheRenameKeepsTheOldFile) {
    kirjoita("Sokkelo1.top", kEsimerkki);
    tallennus_ennen_vaihtoa = katkaise_ennen_vaihtoa;
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
    // At the moment of the crash the new bytes were complete beside an untouched old file.
    EXPECT_EQ(nahtyValiaikaisenSisalto, uusi);
    EXPECT_EQ(nahtyKohteenSisalto, kEsimerkki);
    EXPECT_TRUE(levy_on_valiaikainen("Sokkelo1.top", nahtyValiaikainen)) << nahtyValiaikainen;
    EXPECT_NE(nahtyValiaikainen, "Sokkelo1.top.tmp") << "a name of its own, not the one every game would use";
    EXPECT_EQ(lue("Sokkelo1.top"), kEsimerkki);
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
}

TEST_F(Tallennus, InterruptedFirstSaveLeavesNoFile) {
    tallennus_ennen_vaihtoa = katkaise_ennen_vaihtoa;
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
    EXPECT_TRUE(tiedostot().empty());
}

TEST_F(Tallennus, MissingFolderChangesNothing) {
    kirjoitaTiedostoon("puuttuva/Sokkelo1.top", 1, {{"abc", 65432}});
    EXPECT_TRUE(tiedostot().empty());
}

// Each save makes a temporary of its own name: what stands at the name older games used stops nothing and stays.
TEST_F(Tallennus, AFolderAtTheOldTemporaryNameStopsNothing) {
    kirjoita("Sokkelo1.top", kEsimerkki);
    std::filesystem::create_directory("Sokkelo1.top.tmp");
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
    EXPECT_EQ(lue("Sokkelo1.top"), uusi);
    EXPECT_TRUE(std::filesystem::is_directory("Sokkelo1.top.tmp"));
}

TEST_F(Tallennus, ResultFileNameTakenByAFolder) {
    std::filesystem::create_directory("Sokkelo1.top");
    std::vector<Tulos> lista;
    lueTiedostosta("Sokkelo1.top", 1, lista);
    EXPECT_TRUE(lista.empty());
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
    EXPECT_TRUE(std::filesystem::is_directory("Sokkelo1.top"));
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
}

TEST_F(Tallennus, StaleTemporaryIsReplaced) {
    kirjoita("Sokkelo1.top.tmp", "jaanne kaatumisesta");
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
    EXPECT_EQ(lue("Sokkelo1.top"), uusi);
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
}

TEST_F(Tallennus, BackupExactlyWhenTheOldFileWouldLoseRecords) {
    struct Tapaus {
        const char* kuvaus;
        std::string vanha;
        uint32_t muoto;  // the mode the file is saved as
        bool varmuuskopio;
    };
    const std::vector<Tapaus> tapaukset = {
        {"clean file", kEsimerkki, 1, false},
        {"empty file", "", 1, false},
        {"clean with LF-only ends, zeros, plus and blanks", "abc\n0065432\n PCPC-AADA\nab\n+70123\nDHMF-LQCH", 1,
         false},
        {"wrong checksum", "abc\r\n65432\r\nPCPC-AADB\r\nab\r\n70123\r\nDHMF-LQCH\r\n", 1, true},
        {"text after a time hides the records after it", "abc\r\n65432 x\r\nPCPC-AADA\r\nab\r\n70123\r\nDHMF-LQCH\r\n",
         1, true},
        {"empty line stops the reading", "abc\r\n65432\r\nPCPC-AADA\r\n\r\nab\r\n70123\r\nDHMF-LQCH\r\n", 1, true},
        {"unreadable time", "abc\r\n65432\r\nPCPC-AADA\r\nab\r\n-70123\r\nDHMF-LQCH\r\n", 1, true},
        {"file ends after a time line", "abc\r\n65432\r\nPCPC-AADA\r\nab\r\n70123\r\n", 1, true},
        {"file ends after a name line", "abc\r\n65432\r\nPCPC-AADA\r\nab\r\n", 1, true},
        {"trailing empty line", kEsimerkki + "\r\n", 1, true},
        {"read as another mode's file every record fails", kEsimerkki, 2, true},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        kirjoita("Sokkelo1.top", t.vanha);
        kirjoitaTiedostoon("Sokkelo1.top", t.muoto, {{"abc", 65432}});
        EXPECT_EQ(on_olemassa("Sokkelo1.top.bak"), t.varmuuskopio);
        if (t.varmuuskopio) {
            EXPECT_EQ(lue("Sokkelo1.top.bak"), t.vanha);
        }
        EXPECT_FALSE(on_olemassa("Sokkelo1.top.tmp"));
        EXPECT_FALSE(on_olemassa("Sokkelo1.top.bak.tmp"));
        std::filesystem::remove("Sokkelo1.top.bak");
    }
}

// Backups are numbered and never replaced; bytes that a backup already holds get no second one, and a clean file
// makes none.
TEST_F(Tallennus, ANewBackupNeverReplacesAnOlderOne) {
    const std::string vaurio1 = "abc\r\n65432 x\r\nPCPC-AADA\r\nab\r\n70123\r\nDHMF-LQCH\r\n";
    const std::string vaurio2 = "abc\r\n65432\r\nPCPC-AADB\r\n";
    kirjoita("Sokkelo1.top.bak", "vanhempi varmuuskopio");
    for (const std::string& vaurio : {vaurio1, vaurio2, vaurio1}) {
        kirjoita("Sokkelo1.top", vaurio);
        kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
        EXPECT_EQ(lue("Sokkelo1.top"), uusi);
    }
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}, {"ab", 70123}});  // clean now: no backup
    EXPECT_EQ(lue("Sokkelo1.top"), kEsimerkki);
    EXPECT_EQ(tiedostot(), (std::vector<std::string>{"Sokkelo1.top", "Sokkelo1.top.2.bak", "Sokkelo1.top.3.bak",
                                                     "Sokkelo1.top.bak"}));
    EXPECT_EQ(lue("Sokkelo1.top.bak"), "vanhempi varmuuskopio");
    EXPECT_EQ(lue("Sokkelo1.top.2.bak"), vaurio1);
    EXPECT_EQ(lue("Sokkelo1.top.3.bak"), vaurio2);
}

// A damaged list that loses "ab" to the reading, copied to the backup's name by someone else.
const std::string vaurioitunut = "abc\r\n65432\r\nPCPC-AADA\r\n\r\nab\r\n70123\r\nDHMF-LQCH\r\n";

// Another user's copy of the damaged list at the backup's name is no backup of the player's: the player's own
// backup is made beside it, so the records stay when the copy goes, in a shared folder of either kind.
TEST_F(Tallennus, AnotherUsersCopyIsNeverTakenForABackup) {
    for (const int kansio : {01777, 0777}) {
        SCOPED_TRACE(kansio);
        for (const std::string& nimi : tiedostot()) {
            std::filesystem::remove(nimi);
        }
#ifndef _WIN32
        ASSERT_EQ(chmod(".", static_cast<mode_t>(kansio)), 0);
#endif
        kirjoita("Sokkelo1.top", vaurioitunut);
        kirjoita("Sokkelo1.top.bak", vaurioitunut);
        if (!anna_toiselle("Sokkelo1.top.bak")) {
            GTEST_SKIP() << "only root can give a file to another user";
        }
        kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
        EXPECT_EQ(lue("Sokkelo1.top"), uusi);
        std::filesystem::remove("Sokkelo1.top.bak");  // the other user takes the copy away
        EXPECT_EQ(tiedostot(), (std::vector<std::string>{"Sokkelo1.top", "Sokkelo1.top.2.bak"}));
        EXPECT_EQ(lue("Sokkelo1.top.2.bak"), vaurioitunut);
    }
}

#ifndef _WIN32
// A backup of the player's own is trusted only while no one else may write it, and the game's backups are made so:
// the list's bits without the group's and others' write.
TEST_F(Tallennus, OnlyABackupOthersCannotWriteIsTrusted) {
    const std::pair<mode_t, bool> tapaukset[] = {{0666, false}, {0664, false}, {0644, true}, {0600, true}};
    for (const auto& [bitit, luotettu] : tapaukset) {
        SCOPED_TRACE(bitit);
        for (const std::string& nimi : tiedostot()) {
            std::filesystem::remove(nimi);
        }
        kirjoita("Sokkelo1.top", vaurioitunut);
        ASSERT_EQ(chmod("Sokkelo1.top", 0666), 0);
        kirjoita("Sokkelo1.top.bak", vaurioitunut);
        ASSERT_EQ(chmod("Sokkelo1.top.bak", bitit), 0);
        kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
        EXPECT_EQ(lue("Sokkelo1.top"), uusi);
        if (luotettu) {
            EXPECT_EQ(tiedostot(), (std::vector<std::string>{"Sokkelo1.top", "Sokkelo1.top.bak"}));
            continue;
        }
        EXPECT_EQ(lue("Sokkelo1.top.2.bak"), vaurioitunut);
        struct stat tiedot;
        ASSERT_EQ(stat("Sokkelo1.top.2.bak", &tiedot), 0);
        EXPECT_EQ(tiedot.st_mode & 0777, 0644u) << "the list's 0666 without the others' write";
    }
}
#endif

bool lisaa_uusi() {
    return paivita_tiedostoa("Sokkelo1.top", 1, [](std::vector<Tulos>& lista) {
               lista.push_back({"uusi", 80000});
           }) == Syy::tallennettu;
}

#ifdef _WIN32
// A list that another program holds open, letting others read and write it but not remove it, cannot be replaced:
// no backup is made of it, until the program lets go.
TEST_F(Tallennus, NoBackupOfAListThatCannotBeReplaced) {
    kirjoita("Sokkelo1.top", vaurioitunut);
    HANDLE auki = CreateFileA("Sokkelo1.top", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(auki, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(lisaa_uusi());
    CloseHandle(auki);
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
    EXPECT_EQ(lue("Sokkelo1.top"), vaurioitunut);
    EXPECT_TRUE(lisaa_uusi());
    EXPECT_EQ(lue("Sokkelo1.top.bak"), vaurioitunut);
}
#else
// Runs tee in a child process as the user nobody, the player of a shared folder in which the test's own files
// (root's) are another user's, and gives back its answer.
bool vieraana(const std::function<bool()>& tee) {
    std::fflush(nullptr);
    const pid_t lapsi = fork();
    if (lapsi == 0) {
        const bool tehty = setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
                           setresuid(65534, 65534, 65534) == 0 && tee();
        _exit(tehty ? 0 : 1);
    }
    int tila = 0;
    waitpid(lapsi, &tila, 0);
    return WIFEXITED(tila) && WEXITSTATUS(tila) == 0;
}

// No backup is made of a list that the save could not then replace: another user's list that the player may write,
// in a sticky folder, keeps its damaged bytes and gets no backup. Without the sticky bit, or when the list is the
// player's, the save goes through with its backup.
TEST_F(Tallennus, NoBackupOfAListThatCannotBeReplaced) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the two users of a shared folder need root to play them";
    }
    struct Tapaus {
        const char* kuvaus;
        mode_t kansio;
        bool pelaajan;  // the list is the player's own
        bool tallentuu;
    };
    const Tapaus tapaukset[] = {
        {"another user's list in a folder of mode 1777", 01777, false, false},
        {"another user's list in a folder of mode 0777", 0777, false, true},
        {"the player's own list in a folder of mode 1777", 01777, true, true},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        for (const std::string& nimi : tiedostot()) {
            std::filesystem::remove(nimi);
        }
        ASSERT_EQ(chmod(".", t.kansio), 0);
        kirjoita("Sokkelo1.top", vaurioitunut);
        ASSERT_EQ(chmod("Sokkelo1.top", 0666), 0);
        if (t.pelaajan) {
            ASSERT_TRUE(anna_toiselle("Sokkelo1.top"));  // to nobody, who plays
        }
        EXPECT_EQ(vieraana(lisaa_uusi), t.tallentuu);
        if (t.tallentuu) {
            EXPECT_EQ(lue("Sokkelo1.top"), uusi + tietue("uusi", 80000, "Sokkelo1.top", 1));
            EXPECT_EQ(tiedostot(), (std::vector<std::string>{"Sokkelo1.top", "Sokkelo1.top.bak"}));
            EXPECT_EQ(lue("Sokkelo1.top.bak"), vaurioitunut);
        } else {
            EXPECT_EQ(lue("Sokkelo1.top"), vaurioitunut);
            EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
        }
    }
}
#endif

// The name of backup n of "Sokkelo1.top".
std::string varmuuskopio(uint64_t n) {
    return "Sokkelo1.top." + (n == 1 ? std::string() : std::to_string(n) + ".") + "bak";
}

// A record of a wrong checksum, the one piece that a backup holding it keeps of its own.
std::string vika(int n) {
    return "Vain " + std::to_string(n) + "\r\n100\r\nAAAA-AAAA\r\n";
}

// Backups from 'alku' to 'loppu', each with a record kept nowhere else.
std::vector<std::pair<uint64_t, std::string>> ainutlaatuiset(uint64_t alku, uint64_t loppu) {
    std::vector<std::pair<uint64_t, std::string>> kopiot;
    for (uint64_t n = alku; n <= loppu; ++n) {
        kopiot.emplace_back(n, uusi + vika(static_cast<int>(n)));
    }
    return kopiot;
}

std::vector<std::pair<uint64_t, std::string>> yhdessa(std::vector<std::pair<uint64_t, std::string>> a,
                                                      const std::vector<std::pair<uint64_t, std::string>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Ten backups at most: a new one is numbered above the newest and takes the room of the oldest backups whose every
// record is also in the list being replaced or in a newer backup. Where none is, the save stores nothing and no file
// changes.
TEST_F(Tallennus, TenBackupsAtMostAndOnlyWhatIsKeptElsewhereGoes) {
    const std::string lista = uusi + vika(99);  // damaged: a new backup is needed
    struct Tapaus {
        const char* kuvaus;
        std::vector<std::pair<uint64_t, std::string>> ennen;  // the player's backups: number, bytes
        std::string lista;
        std::vector<uint64_t> jalkeen;       // the numbers of the backups after the save; empty: the save fails
        std::vector<uint64_t> kansiot = {};  // folders at these backups' names
        std::vector<uint64_t> muiden = {};   // backups that others may write (mode 0666)
    };
    const Tapaus tapaukset[] = {
        {"nine", ainutlaatuiset(1, 9), lista, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"ten, each with a record kept nowhere else", ainutlaatuiset(1, 10), lista, {}},
        {"ten, the oldest kept in a newer one",
         yhdessa({{1, uusi + vika(1)}, {2, uusi + vika(1) + vika(2)}}, ainutlaatuiset(3, 10)),
         lista,
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"ten, the oldest kept in the list being replaced",
         ainutlaatuiset(1, 10),
         uusi + vika(1) + vika(99),
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"ten, the oldest kept nowhere else, the second in a newer one",
         yhdessa({{1, vika(1)}, {2, vika(2)}, {3, vika(2) + vika(3)}}, ainutlaatuiset(4, 10)),
         lista,
         {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"ten, the oldest kept only in one that a newer one holds",
         yhdessa({{1, vika(1)}, {2, vika(1) + vika(2)}, {3, vika(1) + vika(2) + vika(3)}}, ainutlaatuiset(4, 10)),
         lista,
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"ten, the oldest's record in a newer one with other line ends",
         yhdessa({{1, vika(1)}, {2, "Vain 1\n100\nAAAA-AAAA\n" + vika(2)}}, ainutlaatuiset(3, 10)),
         lista,
         {}},
        {"twelve of older games, three kept elsewhere",
         yhdessa(
             {{1, vika(1)}, {2, vika(2)}, {3, vika(1) + vika(2) + vika(3)}, {4, vika(1) + vika(2) + vika(3) + vika(4)}},
             ainutlaatuiset(5, 12)),
         lista,
         {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"twelve of older games, two kept elsewhere",
         yhdessa({{1, vika(1)}, {2, vika(1) + vika(2)}}, ainutlaatuiset(3, 12)),
         lista,
         {}},
        {"two far apart", {{3, uusi + vika(3)}, {7, uusi + vika(7)}}, lista, {3, 7, 8}},
        {"a folder at the next number", {{1, uusi + vika(1)}}, lista, {1, 3}, {2}},
#ifndef _WIN32
        {"ten, the oldest kept only in a newer one that others may write",
         yhdessa({{1, vika(1)}, {2, vika(1) + vika(2)}}, ainutlaatuiset(3, 10)),
         lista,
         {},
         {},
         {2}},
        {"ten, the oldest others may write kept in a newer one",
         yhdessa({{1, vika(1)}, {2, vika(1) + vika(2)}}, ainutlaatuiset(3, 10)),
         lista,
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {},
         {1}},
#endif
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        for (const std::string& nimi : tiedostot()) {
            std::filesystem::remove_all(nimi);
        }
        kirjoita("Sokkelo1.top", t.lista);
        std::vector<std::string> ennen = {"Sokkelo1.top"};
        for (const auto& [n, tavut] : t.ennen) {
            kirjoita(varmuuskopio(n), tavut);
            ennen.push_back(varmuuskopio(n));
        }
        for (const uint64_t n : t.kansiot) {
            std::filesystem::create_directory(varmuuskopio(n));
            ennen.push_back(varmuuskopio(n));
        }
#ifndef _WIN32
        for (const uint64_t n : t.muiden) {
            ASSERT_EQ(chmod(varmuuskopio(n).c_str(), 0666), 0);
        }
#endif
        std::sort(ennen.begin(), ennen.end());
        kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
        if (t.jalkeen.empty()) {
            EXPECT_EQ(lue("Sokkelo1.top"), t.lista);
            EXPECT_EQ(tiedostot(), ennen);
            continue;
        }
        EXPECT_EQ(lue("Sokkelo1.top"), uusi);
        std::vector<std::string> jalkeen = {"Sokkelo1.top"};
        for (const uint64_t n : t.jalkeen) {
            jalkeen.push_back(varmuuskopio(n));
        }
        for (const uint64_t n : t.kansiot) {
            jalkeen.push_back(varmuuskopio(n));
        }
        std::sort(jalkeen.begin(), jalkeen.end());
        EXPECT_EQ(tiedostot(), jalkeen);
        EXPECT_EQ(lue(varmuuskopio(t.jalkeen.back())), t.lista) << "the newest backup holds the list replaced";
        for (const auto& [n, tavut] : t.ennen) {
            if (std::find(t.jalkeen.begin(), t.jalkeen.end(), n) != t.jalkeen.end()) {
                EXPECT_EQ(lue(varmuuskopio(n)), tavut) << "backup " << n << " changed";
            }
        }
    }
}

// Another user's files at the backups' names neither count towards the player's ten nor keep the player's records:
// a backup of the player's whose record is only in such a file stays, and with the player's ten the save fails.
TEST_F(Tallennus, AnotherUsersFilesNeitherCountNorKeepThePlayersRecords) {
    kirjoita("Sokkelo1.top", uusi + vika(99));
    for (const auto& [n, tavut] : yhdessa({{1, uusi + vika(1)}}, ainutlaatuiset(2, 10))) {
        kirjoita(varmuuskopio(n), tavut);
    }
    kirjoita(varmuuskopio(11), uusi + vika(1));  // the oldest one's records, in another user's file
    if (!anna_toiselle(varmuuskopio(11))) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const std::vector<std::string> ennen = tiedostot();
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});
    EXPECT_EQ(lue("Sokkelo1.top"), uusi + vika(99));
    EXPECT_EQ(tiedostot(), ennen);
    for (uint64_t n = 2; n <= 10; ++n) {
        std::filesystem::remove(varmuuskopio(n));
    }
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"abc", 65432}});  // the player's one and another user's: room enough
    EXPECT_EQ(lue("Sokkelo1.top"), uusi);
    EXPECT_EQ(tiedostot(),
              (std::vector<std::string>{"Sokkelo1.top", varmuuskopio(11), varmuuskopio(2), varmuuskopio(1)}));
    EXPECT_EQ(lue(varmuuskopio(2)), uusi + vika(99));
}

TEST_F(Tallennus, NoReplacementWithoutTheBackup) {
    const std::string vaurioitunut = "abc\r\n65432\r\nPCPC-AADB\r\nab\r\n70123\r\nDHMF-LQCH\r\n";
    kirjoita("Sokkelo1.top", vaurioitunut);
    tallennus_ennen_vaihtoa = katkaise_varmuuskopio;
    kirjoitaTiedostoon("Sokkelo1.top", 1, {{"ab", 70123}, {"uusi", 80000}});
    EXPECT_EQ(lue("Sokkelo1.top"), vaurioitunut);
    EXPECT_EQ(tiedostot(), std::vector<std::string>{"Sokkelo1.top"});
}

TEST_F(Tallennus, RecordingAfterADamagedRecordKeepsTheLostOnesInTheBackup) {
    const std::string vanha = "abc\r\n65432\r\nPCPC-AADA\r\n\r\nab\r\n70123\r\nDHMF-LQCH\r\n";
    kirjoita("Sokkelo1.top", vanha);
    std::vector<Tulos> lista;
    lueTiedostosta("Sokkelo1.top", 1, lista);
    ASSERT_EQ(parit(lista), (std::vector<std::pair<std::string, uint32_t>>{{"abc", 65432}}));
    lista.push_back({"uusi", 80000});
    kirjoitaTiedostoon("Sokkelo1.top", 1, lista);
    EXPECT_EQ(lue("Sokkelo1.top"), uusi + tietue("uusi", 80000, "Sokkelo1.top", 1));
    EXPECT_EQ(lue("Sokkelo1.top.bak"), vanha);
}

}  // namespace
