// Tests of saving a result file safely: an interrupted or impossible save keeps the old file, and a file whose
// reading would lose records is kept as a backup before it is replaced.
#include <gtest/gtest.h>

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
