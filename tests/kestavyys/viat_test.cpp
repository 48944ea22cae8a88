// Faults around whole games: result files that cannot be written or read as files, a save that fails as a full
// disk would, a huge result file, damaged background pictures, and what a shared or hostile folder holds: FIFOs,
// devices, files of other users, read-only files, links. The player always gets a game that plays, a time that
// flashes and a menu; nothing stored is lost.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "results/levy.h"
#include "tests/kestavyys/automaatti.h"
#include "tests/shell/peliajo.h"
#include "util/teksti.h"
#include "uusinta/tallessa.h"
#include "uusinta/uusinta.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kPunainen = 0x000000FF;
constexpr uint32_t kMusta = 0x00000000;

std::string tavut(const fs::path& tiedosto) {
    std::ifstream f(tiedosto, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// One record of "Sokkelo1.top" in the game's own format.
std::string tietue(const std::string& nimi, uint32_t aika) {
    return nimi + "\r\n" + int2string(aika) + "\r\n" + laskeTarkiste({nimi, aika}, "Sokkelo1.top", 1) + "\r\n";
}

constexpr uid_t kVieras = 65534;  // the user nobody (and the group nogroup)

// The entry of the replay the game keeps beside the list for the new record, as kansion_sisalto shows it: the file
// by the record's name must check out to the player's time.
std::pair<const std::string, std::string> uusinta_vieressa(uint32_t aika) {
    const std::string nimi = uusinta_tiedostonimi("Sokkelo1.top", 1, {"Testaaja", aika});
    const std::string uusinta = tavut(nimi);
    const Tarkastus tarkastus = uusinta_tarkasta(uusinta);
    EXPECT_TRUE(tarkastus.kelpaa) << nimi << ": " << tarkastus.syy;
    EXPECT_EQ(tarkastus.aika, aika);
    return {nimi, "file " + uusinta};
}

// What the folder holds, by name: the kind of each entry, a link's target and a regular file's bytes. The
// backgrounds are left out, so a difference is short enough to read.
std::map<std::string, std::string> kansion_sisalto(const fs::path& kansio = ".") {
    std::map<std::string, std::string> sisalto;
    for (const auto& kohta : fs::directory_iterator(kansio)) {
        const std::string nimi = kohta.path().filename().string();
        const fs::file_status tila = kohta.symlink_status();
        if (nimi.rfind("tausta", 0) == 0) {
            continue;
        }
        if (fs::is_symlink(tila)) {
            sisalto[nimi] = "link to " + fs::read_symlink(kohta.path()).string();
        } else if (fs::is_regular_file(tila)) {
            sisalto[nimi] = "file " + tavut(kohta.path());
        } else {
            sisalto[nimi] = fs::is_directory(tila) ? "folder" : fs::is_fifo(tila) ? "FIFO" : "other";
        }
    }
    return sisalto;
}

// Plays one game of "Sokkelo, pieni" as "Testaaja" and keeps the menu's picture from just before closing.
class Vika : public Peliajo {
  protected:
    void TearDown() override {
        headless_joka_ms(nullptr);
        tallennus_ennen_vaihtoa = nullptr;
        Peliajo::TearDown();
    }

    void pelaa_yksi() {
        kestavyys::Automaatti pelaaja({{"Testaaja", {1}}});
        pelaaja.lopuksi = [this] { valikko_ = nykyinen_kuva(); };
        pelaaja.kaynnista();
        EXPECT_EQ(aja(), 0);
        ASSERT_TRUE(pelaaja.valmis);
        ASSERT_EQ(pelaaja.pelatut.size(), 1u);
        aika_ = pelaaja.pelatut[0].aika;
        EXPECT_GT(aika_, 0u);
    }

    // The menu's list shows this time on row 'rivi' (from 0) in the colour.
    bool listalla(int rivi, uint32_t aika, uint32_t vari) const {
        return pelaa_apu::nakyy_tekstina(valikko_, 650, 110 + 25 * rivi, aika2string(aika), vari);
    }

    // Runs tee in a child process and takes its game time back: a game that hangs fails there after two minutes
    // instead of stopping the tests, and with vieras the child is the user nobody, for whom permission bits count.
    ::testing::AssertionResult lapsena(const std::function<void()>& tee, bool vieras = false) {
        int putki[2];
        if (pipe(putki) != 0) {
            return ::testing::AssertionFailure() << "no pipe";
        }
        std::fflush(nullptr);
        const pid_t lapsi = fork();
        if (lapsi == 0) {
            close(putki[0]);
            alarm(120);
            if (vieras && (setgroups(0, nullptr) != 0 || setresgid(kVieras, kVieras, kVieras) != 0 ||
                           setresuid(kVieras, kVieras, kVieras) != 0)) {
                _exit(3);
            }
            tee();
            const bool kirjoitettu = write(putki[1], &aika_, sizeof aika_) == sizeof aika_;
            std::fflush(nullptr);
            _exit(::testing::Test::HasFailure() || !kirjoitettu ? 1 : 0);
        }
        close(putki[1]);
        const bool luettu = read(putki[0], &aika_, sizeof aika_) == sizeof aika_;
        close(putki[0]);
        int tila = 0;
        waitpid(lapsi, &tila, 0);
        if (WIFSIGNALED(tila)) {
            return ::testing::AssertionFailure()
                   << (WTERMSIG(tila) == SIGALRM ? "the game hung"
                                                 : "the game died of signal " + std::to_string(WTERMSIG(tila)));
        }
        if (WEXITSTATUS(tila) != 0 || !luettu) {
            return ::testing::AssertionFailure()
                   << "the game in the child process failed, exit code " << WEXITSTATUS(tila);
        }
        return ::testing::AssertionSuccess();
    }

    Kuva valikko_;
    uint32_t aika_ = 0;
};

// A folder named like the result file: the list is empty, the game plays and flashes, the save fails without a
// word, and the folder with what it holds stays. A folder of many entries is the hard case: some file systems
// (ext4 with hashed folders) then give its end as a huge offset.
TEST_F(Vika, AResultFileThatIsAFolderReadsAsMissingAndTakesNoSave) {
    fs::create_directory("Sokkelo1.top");
    std::ofstream("Sokkelo1.top/sisalla") << "pysyy";
    for (int i = 0; i < 300; ++i) {
        std::ofstream("Sokkelo1.top/" + std::string(60, 'x') + std::to_string(i));
    }
    pelaa_yksi();
    EXPECT_FALSE(listalla(0, aika_, kPunainen));
    EXPECT_TRUE(fs::is_directory("Sokkelo1.top"));
    EXPECT_EQ(tavut("Sokkelo1.top/sisalla"), "pysyy");
    EXPECT_FALSE(fs::exists("Sokkelo1.top.tmp"));
}

// The save fails where a full disk would fail it, after the new bytes were written aside: the old file stays
// byte for byte, the menu lists the old records, and the new time is not among them.
TEST_F(Vika, ADiskFullDuringTheSaveKeepsTheOldFileWholeAndListed) {
    const std::string vanha = tietue("Ensimmainen", 1000) + tietue("Toinen", 900000);
    std::ofstream("Sokkelo1.top", std::ios::binary) << vanha;
    tallennus_ennen_vaihtoa = [](const std::string&, const std::string&) { return false; };
    pelaa_yksi();
    EXPECT_EQ(tavut("Sokkelo1.top"), vanha);
    EXPECT_FALSE(fs::exists("Sokkelo1.top.tmp"));
    EXPECT_TRUE(listalla(0, 1000, kMusta));
    EXPECT_TRUE(listalla(1, 900000, kMusta));
    EXPECT_FALSE(listalla(1, aika_, kPunainen));
}

// What a folder can hold in the places the game reads and writes. Each case is played as a whole game in a child
// process, so a hang fails; afterwards the folder holds exactly what it held before, or that and the new record
// with its replay.
struct Kansiovika {
    const char* kuvaus;
    std::function<void()> tee;  // makes the fault in the test's folder
    bool tallentuu;             // the new result is stored in "Sokkelo1.top"
};

void PrintTo(const Kansiovika& vika, std::ostream* virta) {
    *virta << vika.kuvaus;
}

class Kansioviat : public Vika, public ::testing::WithParamInterface<Kansiovika> {};

TEST_P(Kansioviat, NothingHangsAndNothingButARegularResultFileIsReplaced) {
    const std::string vanha = tietue("Ensimmainen", 1000);
    std::ofstream("Sokkelo1.top", std::ios::binary) << vanha;
    GetParam().tee();
    auto odotettu = kansion_sisalto();
    ASSERT_TRUE(lapsena([this] {
        tila_alkuun();  // the backgrounds are read again, as at start-up
        pelaa_yksi();
        EXPECT_EQ(listalla(1, aika_, kPunainen), GetParam().tallentuu);
    }));
    if (GetParam().tallentuu) {
        odotettu["Sokkelo1.top"] = "file " + vanha + tietue("Testaaja", aika_);
        odotettu.insert(uusinta_vieressa(aika_));
    }
    EXPECT_EQ(kansion_sisalto(), odotettu);
}

void fifo(const char* nimi) {
    fs::remove(nimi);
    ASSERT_EQ(mkfifo(nimi, 0666), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kansio, Kansioviat,
    ::testing::Values(Kansiovika{"FIFO_as_the_result_file", [] { fifo("Sokkelo1.top"); }, false},
                      Kansiovika{"FIFO_where_the_temporary_was", [] { fifo("Sokkelo1.top.tmp"); }, true},
                      Kansiovika{"FIFO_as_a_background", [] { fifo("tausta1.bmp"); }, true},
                      Kansiovika{"folder_where_the_temporary_was", [] { fs::create_directory("Sokkelo1.top.tmp"); },
                                 true},
                      // The lock is the list's own: nothing by another name stands in its way.
                      Kansiovika{"FIFO_as_the_lock_file", [] { fifo("Sokkelo1.top.lock"); }, true},
                      Kansiovika{"link_to_dev_zero",
                                 [] {
                                     fs::remove("Sokkelo1.top");
                                     fs::create_symlink("/dev/zero", "Sokkelo1.top");
                                 },
                                 false},
                      Kansiovika{"socket_as_the_result_file",
                                 [] {
                                     fs::remove("Sokkelo1.top");
                                     sockaddr_un osoite{};
                                     osoite.sun_family = AF_UNIX;
                                     std::snprintf(osoite.sun_path, sizeof osoite.sun_path, "Sokkelo1.top");
                                     const int pistoke = socket(AF_UNIX, SOCK_STREAM, 0);
                                     ASSERT_EQ(bind(pistoke, reinterpret_cast<sockaddr*>(&osoite), sizeof osoite), 0);
                                     close(pistoke);
                                 },
                                 false}),
    [](const auto& tieto) { return std::string(tieto.param.kuvaus); });

// A result file the player cannot read, in a folder the player can write (another user's file of mode 600, or,
// without root, the player's own file of mode 000): the game cannot know what it holds, so it must not replace it.
TEST_F(Vika, AResultFileThePlayerCannotReadIsLeftAsItIs) {
    const bool root = geteuid() == 0;
    const std::string vanha = tietue("Toisen", 1000) + tietue("Toisen", 2000);
    std::ofstream("Sokkelo1.top", std::ios::binary) << vanha;
    fs::permissions("Sokkelo1.top", root ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
    fs::permissions(".", fs::perms::all);
    const auto odotettu = kansion_sisalto();
    EXPECT_TRUE(lapsena(
        [this] {
            pelaa_yksi();
            EXPECT_FALSE(listalla(0, aika_, kPunainen));
        },
        root));
    fs::permissions("Sokkelo1.top", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(kansion_sisalto(), odotettu);
}

// A result file that cannot be written stays as it was and the result is not stored: a read-only file, whoever
// plays (root too, which permission bits do not stop), and a file in a folder the player cannot write.
TEST_F(Vika, AResultFileThatCannotBeWrittenIsLeftAsItIs) {
    struct Tapaus {
        const char* kuvaus;
        bool vieras;           // played by nobody, who owns the file
        bool vain_luettava;    // the file's mode is 444
        bool kansio_suljettu;  // the folder's mode is 555
    };
    const Tapaus tapaukset[] = {
        {"a read-only file, played by the user running the tests", false, true, false},
        {"a read-only file, played by nobody", true, true, false},
        {"a writable file in a folder nobody cannot write", true, false, true},
    };
    const std::string vanha = tietue("Ensimmainen", 1000);
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        if (t.vieras && geteuid() != 0) {
            continue;  // only root can play as another user
        }
        fs::permissions(".", fs::perms::all);
        fs::remove("Sokkelo1.top");
        std::ofstream("Sokkelo1.top", std::ios::binary) << vanha;
        if (t.vieras) {
            ASSERT_EQ(chown("Sokkelo1.top", kVieras, kVieras), 0);
        }
        if (t.vain_luettava) {
            fs::permissions("Sokkelo1.top", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        if (t.kansio_suljettu) {
            fs::permissions(".", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        const auto odotettu = kansion_sisalto();
        EXPECT_TRUE(lapsena(
            [this] {
                pelaa_yksi();
                EXPECT_TRUE(listalla(0, 1000, kMusta));
                EXPECT_FALSE(listalla(1, aika_, kPunainen));
            },
            t.vieras));
        EXPECT_EQ(kansion_sisalto(), odotettu);
    }
    fs::permissions(".", fs::perms::all);
}

// The player's own link to a file elsewhere: the save goes into the file the link names, its temporary beside
// that file, and the link stays a link.
TEST_F(Vika, APlayersOwnLinkIsFollowedAndStaysALink) {
    const std::string vanha = tietue("Ensimmainen", 1000);
    fs::create_directory("tiedot");
    std::ofstream("tiedot/oma.top", std::ios::binary) << vanha;
    fs::create_symlink("tiedot/oma.top", "Sokkelo1.top");
    auto odotettu = kansion_sisalto();
    ASSERT_TRUE(lapsena([this] {
        pelaa_yksi();
        EXPECT_TRUE(listalla(0, 1000, kMusta));
        EXPECT_TRUE(listalla(1, aika_, kPunainen));
    }));
    odotettu.insert(uusinta_vieressa(aika_));  // beside the name the game knows the list by
    EXPECT_EQ(kansion_sisalto(), odotettu);
    EXPECT_EQ(kansion_sisalto("tiedot"),
              (std::map<std::string, std::string>{{"oma.top", "file " + vanha + tietue("Testaaja", aika_)}}));
}

// A link planted by another user in a shared folder, pointing at one of the player's own files: it is never
// followed, so the player's save cannot be turned against the player's file. Nothing changes anywhere.
TEST_F(Vika, ALinkOfAnotherUserIsNeverFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a link of another user can only be made as root";
    }
    const std::string oma = tietue("Oma", 1000) + tietue("Oma", 2000);
    std::ofstream("oma.top", std::ios::binary) << oma;
    fs::create_symlink("oma.top", "Sokkelo1.top");
    ASSERT_EQ(lchown("Sokkelo1.top", kVieras, kVieras), 0);
    const auto odotettu = kansion_sisalto();
    EXPECT_TRUE(lapsena([this] {
        pelaa_yksi();
        EXPECT_FALSE(listalla(0, 1000, kMusta)) << "the link was read";
        EXPECT_FALSE(listalla(0, aika_, kPunainen));
    }));
    EXPECT_EQ(kansion_sisalto(), odotettu);
}

// 50 MB with a 10 MB name: the record is read and listed, the game is played, and the save keeps the long
// record and the new one; the bytes the reading stopped at are kept whole in the backup.
TEST_F(Vika, AFiftyMegabyteFileWithATenMegabyteNameIsListedAndSavedInto) {
    const std::string pitka(10u << 20, 'N');
    std::string vanha = tietue(pitka, 2000) + "\r\n";
    const std::string roska = "roskaa, ei tietue\r\n";
    while (vanha.size() < (50u << 20)) {
        vanha += roska;
    }
    std::ofstream("Sokkelo1.top", std::ios::binary) << vanha;
    pelaa_yksi();
    EXPECT_TRUE(listalla(0, 2000, kMusta));
    EXPECT_TRUE(listalla(1, aika_, kPunainen));
    EXPECT_EQ(tavut("Sokkelo1.top"), tietue(pitka, 2000) + tietue("Testaaja", aika_));
    EXPECT_TRUE(tavut("Sokkelo1.top.bak") == vanha);
}

// Background pictures that cannot be used: each is passed over as a missing one, and the game still plays to
// its end and lists the result in red.
struct Tausta {
    const char* kuvaus;
    std::string tavut;  // what every tausta?.bmp holds
};

void PrintTo(const Tausta& tausta, std::ostream* virta) {
    *virta << tausta.kuvaus;
}

class Taustat : public Vika, public ::testing::WithParamInterface<Tausta> {
  protected:
    void SetUp() override {
        Vika::SetUp();
        for (const char* nimi : {"tausta1.bmp", "tausta2.bmp", "tausta3.bmp", "tausta4.bmp"}) {
            // No bytes given: the picture of the game cut at half its length.
            const std::string uusi = GetParam().tavut.empty() && std::string(GetParam().kuvaus) != "empty"
                                         ? tavut(nimi).substr(0, fs::file_size(nimi) / 2)
                                         : GetParam().tavut;
            std::ofstream(nimi, std::ios::binary | std::ios::trunc) << uusi;
        }
        tila_alkuun();  // the pictures are loaded with the globals, those loaded before the damage let go
    }
};

// A whole one-pixel BMP, 24 bits.
std::string pikseli() {
    std::string t = "BM";
    auto luku = [&t](uint32_t arvo, int tavuja) {
        for (int i = 0; i < tavuja; ++i) {
            t += static_cast<char>(arvo >> (8 * i));
        }
    };
    luku(58, 4), luku(0, 4), luku(54, 4), luku(40, 4), luku(1, 4), luku(1, 4), luku(1, 2), luku(24, 2);
    luku(0, 4), luku(4, 4), luku(2835, 4), luku(2835, 4), luku(0, 4), luku(0, 4);
    luku(0x00FF00FF, 4);
    return t;
}

TEST_P(Taustat, TheGamePlaysAndListsTheResult) {
    pelaa_yksi();
    EXPECT_TRUE(listalla(0, aika_, kPunainen));
}

INSTANTIATE_TEST_SUITE_P(Vialliset, Taustat,
                         ::testing::Values(Tausta{"empty", ""}, Tausta{"cut_at_half", ""},
                                           Tausta{"cut_in_the_header", pikseli().substr(0, 30)},
                                           Tausta{"one_pixel", pikseli()},
                                           Tausta{"not_bmp", "GIF89a tama ei ole kuva\n"}),
                         [](const auto& tieto) { return std::string(tieto.param.kuvaus); });

}  // namespace
