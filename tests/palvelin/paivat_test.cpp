// The server's days and names: dates read strictly, the day's seeds tied to the secret, the date and the mode, the
// secret made once and kept private, and names both ways between Windows-1252 and UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "palvelin/paivat.h"
#include "tests/tuki/tyokansio.h"

namespace {

TEST(Paivat, DatesReadOnlyAsRealYyyyMmDd) {
    const struct {
        const char* teksti;
        bool kelpaa;
        int64_t paiva;
    } tapaukset[] = {
        {"1970-01-01", true, 0},  {"1969-12-31", true, -1}, {"2024-02-29", true, 19782}, {"2026-12-13", true, 20800},
        {"2023-02-29", false, 0}, {"2026-13-01", false, 0}, {"2026-00-10", false, 0},    {"2026-12-32", false, 0},
        {"26-12-13", false, 0},   {"2026-1-13", false, 0},  {"2026-12-13 ", false, 0},   {"2026/12/13", false, 0},
        {"+026-12-13", false, 0}, {"", false, 0},
    };
    for (const auto& t : tapaukset) {
        int64_t paiva = -12345;
        EXPECT_EQ(palvelin_lue_paiva(t.teksti, paiva), t.kelpaa) << t.teksti;
        if (t.kelpaa) {
            EXPECT_EQ(paiva, t.paiva) << t.teksti;
            EXPECT_EQ(palvelin_paiva_tekstina(paiva), t.teksti);
        }
    }
}

TEST(Paivat, AMomentBelongsToItsUtcDay) {
    EXPECT_EQ(palvelin_paiva(0), 0);
    EXPECT_EQ(palvelin_paiva(kVuorokausiSekunteina - 1), 0);
    EXPECT_EQ(palvelin_paiva(kVuorokausiSekunteina), 1);
    EXPECT_EQ(palvelin_paiva(-1), -1);
    EXPECT_EQ(palvelin_paiva_tekstina(palvelin_paiva(1796860800 + 86399)), "2026-12-10");
}

TEST(Paivat, EachDayAndModeHasItsOwnSeedThatOnlyTheSecretGives) {
    const std::string salaisuus(kSalaisuudenPituus, 'x');
    std::set<uint32_t> siemenet;
    for (int64_t paiva = 20000; paiva < 20010; ++paiva) {
        for (uint32_t muoto = 1; muoto <= 5; ++muoto) {
            const uint32_t s = palvelin_paivan_siemen(salaisuus, paiva, muoto);
            EXPECT_EQ(s, palvelin_paivan_siemen(salaisuus, paiva, muoto));
            siemenet.insert(s);
        }
    }
    EXPECT_EQ(siemenet.size(), 50u);
    EXPECT_NE(palvelin_paivan_siemen(std::string(kSalaisuudenPituus, 'y'), 20000, 1),
              palvelin_paivan_siemen(salaisuus, 20000, 1));
}

// A secret's seeds stay the ones it gave before: the players' replays of a day must check out on every server
// after an upgrade. A replay's seed is checked against that day's only.
TEST(Paivat, ASecretsSeedsStayTheSame) {
    const std::string salaisuus(kSalaisuudenPituus, 'x');
    const uint32_t kSiemenet[] = {0xda1e1d40, 0x306bc2f0, 0x632f9ba4, 0x66f706b1, 0x4563519c};  // of 2024-10-04
    for (uint32_t muoto = 1; muoto <= 5; ++muoto) {
        const uint32_t s = kSiemenet[muoto - 1];
        EXPECT_EQ(palvelin_paivan_siemen(salaisuus, 20000, muoto), s) << muoto;
        EXPECT_TRUE(palvelin_on_paivan_siemen(salaisuus, 20000, muoto, s)) << muoto;
        EXPECT_FALSE(palvelin_on_paivan_siemen(salaisuus, 20001, muoto, s)) << muoto;
        EXPECT_FALSE(palvelin_on_paivan_siemen(salaisuus, 20000, muoto, s ^ 1)) << muoto;
    }
}

TEST(Paivat, TheSecretIsMadeOnceReadableOnlyByItsOwnerAndKept) {
    const Tyokansio kansio("salaisuus", false);
    std::string eka, toka, virhe;
    ASSERT_TRUE(palvelin_salaisuus(kansio.polku(), eka, virhe)) << virhe;
    ASSERT_TRUE(palvelin_salaisuus(kansio.polku(), toka, virhe)) << virhe;
    EXPECT_EQ(eka.size(), kSalaisuudenPituus);
    EXPECT_EQ(eka, toka);
    EXPECT_NE(eka, std::string(kSalaisuudenPituus, '\0'));
    struct stat tiedot;
    ASSERT_EQ(stat((kansio.polku() / "salaisuus").c_str(), &tiedot), 0);
    EXPECT_EQ(tiedot.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kansio.polku()), {}), 1) << "no temporary left";

    // Another folder has another secret; a damaged one is refused, not replaced.
    const Tyokansio toinen("salaisuus", false);
    ASSERT_TRUE(palvelin_salaisuus(toinen.polku(), toka, virhe)) << virhe;
    EXPECT_NE(eka, toka);
    std::filesystem::resize_file(toinen.polku() / "salaisuus", 5);
    EXPECT_FALSE(palvelin_salaisuus(toinen.polku(), toka, virhe));
    EXPECT_NE(virhe.find("is not 32 readable bytes"), std::string::npos) << virhe;
}

}  // namespace
