// Replays kept beside the result files, over whole games on the headless backend: the first ten records of a list
// keep theirs under the names of their checksums, a record pushed out loses its own, the best kept one is found, and
// nothing in the folder's way of the replay changes the save of the list or what the player is told.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "results/levy.h"
#include "results/tiedosto.h"
#include "tests/uusinta/uusinnat.h"
#include "uusinta/tallessa.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kKeltainen = 0x0000FFFF;  // the menu's notice of a result kept

void tallenna_tavut(const std::string& nimi, const std::string& tavut) {
    std::ofstream(nimi, std::ios::binary) << tavut;
}

std::string lue(const std::string& nimi) {
    std::ifstream tiedosto(nimi, std::ios::binary);
    return {std::istreambuf_iterator<char>(tiedosto), std::istreambuf_iterator<char>()};
}

// The names in the working folder, sorted: a leftover temporary or replay shows up here.
std::vector<std::string> nimet() {
    std::vector<std::string> tulos;
    for (const auto& kohta : fs::directory_iterator(".")) {
        const std::string nimi = kohta.path().filename().string();
        if (nimi.rfind("tausta", 0) != 0) {
            tulos.push_back(nimi);
        }
    }
    std::sort(tulos.begin(), tulos.end());
    return tulos;
}

std::vector<Tulos> sarja(const char* nimi, uint32_t alku, uint32_t vali) {
    std::vector<Tulos> lista;
    for (uint32_t i = 0; i < 10; ++i) {
        lista.push_back({nimi + std::to_string(i), alku + i * vali});
    }
    return lista;
}

std::string uusinnan_nimi(const Tulos& tulos) {
    return uusinta_tiedostonimi("Sokkelo1.top", 1, tulos);
}

class Tallessa : public Uusinnat {
  protected:
    void TearDown() override {
        tallennus_ennen_vaihtoa = nullptr;
        Uusinnat::TearDown();
    }
};

// Ten slow records before the game, each with a file at its replay's name, and beside them other names of the
// pattern and near it. The game comes first: its replay is kept under the name of its record's checksum and checks
// out to it; the nine slow records still among the first ten keep their files, the one pushed out loses its own and
// so does the replay of a record no longer in the list, while a link, a folder and the names of other lists or of
// another pattern stay.
TEST_F(Tallessa, TheFirstTenKeepTheirReplaysAndARecordPushedOutLosesItsOwn) {
    const std::vector<Tulos> hitaat = sarja("Hidas", 600000, 1000);
    kirjoita_tulokset(1, hitaat);
    for (const Tulos& t : hitaat) {
        tallenna_tavut(uusinnan_nimi(t), "vanha " + t.nimi);
    }
    const std::vector<std::string> pysyvat = {"Sokkelo1-abcd-EFGH.rim", "Sokkelo2-ABCD-EFGH.rim",
                                              "Sokkelo1-ABCD-EFGH.rim.bak", "Sokkelo1.top.rim",
                                              "XSokkelo1-ABCD-EFGH.rim"};
    for (const std::string& nimi : pysyvat) {
        tallenna_tavut(nimi, "muu");
    }
    tallenna_tavut("Sokkelo1-ABCD-EFGH.rim", "poistetun tuloksen uusinta");
    tallenna_tavut("muualla", "muualla");
    fs::create_symlink("muualla", "Sokkelo1-ZZZZ-ZZZZ.rim");
    fs::create_directory("Sokkelo1-YYYY-YYYY.rim");

    const std::string uusinta = pelattu_uusinta();
    const std::vector<Tulos> lista = pelaa_apu::lue("Sokkelo1.top", 1);
    ASSERT_EQ(lista.size(), 11u);
    ASSERT_EQ(lista[0].nimi, "Voittaja");
    const std::string nimi = "Sokkelo1-" + laskeTarkiste(lista[0], "Sokkelo1.top", 1) + ".rim";
    EXPECT_EQ(uusinnan_nimi(lista[0]), nimi);
    EXPECT_EQ(lue(nimi), uusinta);
    const Tarkastus t = uusinta_tarkasta(lue(nimi));
    EXPECT_TRUE(t.kelpaa) << t.syy;
    EXPECT_EQ(t.nimi, "Voittaja");
    EXPECT_EQ(t.aika, lista[0].aika);

    for (size_t i = 0; i + 1 < hitaat.size(); ++i) {
        EXPECT_EQ(lue(uusinnan_nimi(hitaat[i])), "vanha " + hitaat[i].nimi) << hitaat[i].nimi;
    }
    EXPECT_FALSE(fs::exists(uusinnan_nimi(hitaat.back()))) << "the eleventh lost its replay";
    EXPECT_FALSE(fs::exists("Sokkelo1-ABCD-EFGH.rim")) << "a replay of no record of the list";
    for (const std::string& muu : pysyvat) {
        EXPECT_EQ(lue(muu), "muu") << muu;
    }
    EXPECT_TRUE(fs::is_symlink("Sokkelo1-ZZZZ-ZZZZ.rim"));
    EXPECT_EQ(lue("muualla"), "muualla");
    EXPECT_TRUE(fs::is_directory("Sokkelo1-YYYY-YYYY.rim"));
    for (const std::string& n : nimet()) {
        EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    }
    EXPECT_EQ(uusinta_paras("Sokkelo1.top", 1), uusinta);
}

// The best kept replay is the first record's in list order whose file checks out to exactly that record: files that
// are no replay, a replay under another record's name, a cut one or a link to a good one are passed over.
TEST_F(Tallessa, TheBestKeptReplayIsTheFirstThatChecksOutToItsRecord) {
    const std::string uusinta = pelattu_uusinta();
    const Tulos voittaja = pelaa_apu::lue("Sokkelo1.top", 1).at(0);
    const Tulos a{"Aa", 1000}, b{"Bb", 2000}, c{"Cc", voittaja.aika + 1};
    kirjoita_tulokset(1, {a, b, voittaja, c});
    tallenna_tavut(uusinnan_nimi(a), "ei uusinta");
    tallenna_tavut(uusinnan_nimi(b), uusinta);  // a good replay, of another record
    tallenna_tavut(uusinnan_nimi(c), uusinta);
    EXPECT_EQ(uusinta_paras("Sokkelo1.top", 1), uusinta);
    EXPECT_EQ(uusinta_paras("Sokkelo2.top", 2), "") << "a list with no replays";

    const struct {
        const char* mika;
        std::function<void(const std::string&)> tee;  // given the record's replay name, where nothing stands
    } tapaukset[] = {
        {"cut short", [&](const std::string& n) { tallenna_tavut(n, uusinta.substr(0, uusinta.size() - 1)); }},
        {"a link to a good copy",
         [&](const std::string& n) {
             tallenna_tavut("kopio", uusinta);
             fs::create_symlink("kopio", n);
         }},
        {"under another list's name",
         [&](const std::string& n) { tallenna_tavut("Sokkelo2-" + n.substr(9), uusinta); }},
    };
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.mika);
        const std::string nimi = uusinnan_nimi(voittaja);
        fs::remove(nimi);
        tapaus.tee(nimi);
        EXPECT_EQ(uusinta_paras("Sokkelo1.top", 1), "");
    }
}

// A slower result than all of ten leaves no replay: the list takes it eleventh.
TEST_F(Tallessa, AnEleventhSlowerResultLeavesNoReplay) {
    kirjoita_tulokset(1, sarja("Nopea", 100, 1));
    pelattu_uusinta();
    const std::vector<Tulos> lista = pelaa_apu::lue("Sokkelo1.top", 1);
    ASSERT_EQ(lista.size(), 11u);
    EXPECT_EQ(lista.back().nimi, "Voittaja");
    EXPECT_EQ(nimet(), std::vector<std::string>{"Sokkelo1.top"});
    EXPECT_EQ(uusinta_paras("Sokkelo1.top", 1), "");
}

// Fails the save of every replay at its last step, as a full disk would.
bool uusinta_ei_mahdu(const std::string&, const std::string& kohde) {
    return kohde.size() < 4 || kohde.compare(kohde.size() - 4, 4, ".rim") != 0;
}

// Whatever stands in the replay's way, the list is saved exactly as in a folder where the replay is kept, and the
// menu after the game is the same picture; what stood there stays. The game is played first in a clean folder to
// learn its record, then again from the same start with the way blocked.
TEST_F(Tallessa, NothingInTheReplaysWayChangesTheSaveOrTheNotice) {
    const std::string uusinta = pelattu_uusinta();
    const std::string tavut = lue("Sokkelo1.top");
    const Kuva valikko = valikko_;
    const std::string nimi = uusinnan_nimi(pelaa_apu::lue("Sokkelo1.top", 1).at(0));
    ASSERT_EQ(lue(nimi), uusinta);

    const struct {
        const char* mika;
        std::function<void()> valmistele;
        std::function<bool()> ennallaan;  // what stood at the replay's name is as it was
    } tapaukset[] = {
        {"a folder", [&] { fs::create_directory(nimi); }, [&] { return fs::is_directory(nimi); }},
        {"a link to elsewhere",
         [&] {
             tallenna_tavut("muualla", "muualla");
             fs::create_symlink("muualla", nimi);
         },
         [&] { return fs::is_symlink(nimi) && lue("muualla") == "muualla"; }},
        {"a dangling link", [&] { fs::create_symlink("ei-ole", nimi); },
         [&] { return fs::is_symlink(nimi) && !fs::exists("ei-ole"); }},
        {"an unreadable file of another user",
         [&] {
             tallenna_tavut(nimi, "toisen");
             chmod(nimi.c_str(), 0);
             if (geteuid() == 0) {
                 EXPECT_EQ(chown(nimi.c_str(), 65534, 65534), 0);
             }
         },
         [&] {
             chmod(nimi.c_str(), 0600);
             return lue(nimi) == "toisen";
         }},
        {"a full disk", [] { tallennus_ennen_vaihtoa = uusinta_ei_mahdu; }, [&] { return !fs::exists(nimi); }},
    };
    for (const auto& tapaus : tapaukset) {
        SCOPED_TRACE(tapaus.mika);
        alusta_uudelleen();
        tapaus.valmistele();
        EXPECT_EQ(pelattu_uusinta(), uusinta) << "the same game as in the clean folder";
        tallennus_ennen_vaihtoa = nullptr;
        EXPECT_EQ(lue("Sokkelo1.top"), tavut);
        // The same menu, but for the line that offers the clean run's replay to watch: here there is none.
        EXPECT_EQ(erot(valikko_, valikko, 0, 0, 800, 28) + erot(valikko_, valikko, 0, 28, 500, 44) +
                      erot(valikko_, valikko, 0, 44, 800, 600),
                  0);
        EXPECT_GT(erot(valikko_, valikko, 500, 28, 800, 44), 0) << "the clean run's menu offers its replay";
        EXPECT_TRUE(tapaus.ennallaan());
        for (const std::string& n : nimet()) {
            EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
        }
    }
}

// A folder the player may not write: the list stays as it was and the result is kept with today's notice, without a
// replay anywhere. As root the game runs as the user nobody in a child process, for whom the test's folder is
// read-only; otherwise the folder is made read-only.
TEST_F(Tallessa, AReadOnlyFolderKeepsTheListAndTheNotice) {
    const std::vector<Tulos> vanhat = sarja("Hidas", 600000, 1000);
    kirjoita_tulokset(1, vanhat);
    const std::string tavut = lue("Sokkelo1.top");
    const auto pelaa_lukien = [this, &tavut] {
        pelattu_uusinta();
        return lue("Sokkelo1.top") == tavut && !uusinta_viimeisin().empty() &&
               pelaa_apu::nakyy_tekstina(valikko_, 40, 512,
                                         "Tulosta ei voitu tallentaa listaan: kansioon ei voi tallentaa.", kKeltainen);
    };
    bool kelpaa = false;
    if (geteuid() == 0) {
        std::fflush(nullptr);
        const pid_t lapsi = fork();
        if (lapsi == 0) {
            const bool tehty = setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
                               setresuid(65534, 65534, 65534) == 0 && pelaa_lukien();
            _exit(tehty ? 0 : 1);
        }
        int tila = 0;
        waitpid(lapsi, &tila, 0);
        kelpaa = WIFEXITED(tila) && WEXITSTATUS(tila) == 0;
    } else {
        ASSERT_EQ(chmod(".", 0555), 0);
        kelpaa = pelaa_lukien();
        chmod(".", 0755);
    }
    EXPECT_TRUE(kelpaa);
    EXPECT_EQ(lue("Sokkelo1.top"), tavut);
    EXPECT_EQ(nimet(), std::vector<std::string>{"Sokkelo1.top"});
}

}  // namespace
