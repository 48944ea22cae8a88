// Tests of the result record's time text and checksum text.
#include "results/tulos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/tarkiste.h"
#include "tila/tila.h"

namespace {

// Each case is traced through the minute, second and millisecond split; for example 65432 ms is 65
// s and 432 ms, so 1 minute, 5 s and 432 ms gives "1:05,432". Minutes never roll into hours:
// 3600000 gives "60:00,000". The uint32 maximum 4294967295 is 71582 minutes plus 47295 ms, which
// gives "71582:47,295".
TEST(Aika2String, MinutesSecondsAndMilliseconds) {
    struct Tapaus {
        uint32_t ms;
        const char* teksti;
    };
    const std::vector<Tapaus> tapaukset = {
        {0, "0:00,000"},           {5, "0:00,005"},
        {50, "0:00,050"},          {999, "0:00,999"},
        {1000, "0:01,000"},        {9999, "0:09,999"},
        {10010, "0:10,010"},       {59999, "0:59,999"},
        {65432, "1:05,432"},       {600000, "10:00,000"},
        {3599999, "59:59,999"},    {3600000, "60:00,000"},
        {86399999, "1439:59,999"}, {4294967295u, "71582:47,295"},
    };
    for (const Tapaus& t : tapaukset) {
        // All cases share one EXPECT line, so the trace prints which input failed.
        SCOPED_TRACE(t.ms);
        EXPECT_EQ(aika2string(t.ms), t.teksti);
    }
}

// Changing the copy's name and time must leave the source's fields as they were. The assignment
// half checks that a default-built Tulos takes both fields from the source.
TEST(Tulos, CopyIsIndependentOfItsSource) {
    const Tulos alkuperainen{"abc", 65432};
    Tulos kopio = alkuperainen;
    kopio.nimi += "d";
    kopio.aika = 1;
    EXPECT_EQ(alkuperainen.nimi, "abc");
    EXPECT_EQ(alkuperainen.aika, 65432u);
    Tulos sijoitettu;
    sijoitettu = alkuperainen;
    EXPECT_EQ(sijoitettu.nimi, "abc");
    EXPECT_EQ(sijoitettu.aika, 65432u);
}

TEST(LaskeTarkiste, KnownTexts) {
    struct Tapaus {
        const char* kuvaus;
        std::string nimi;
        uint32_t aika;
        std::string tiedosto;
        uint32_t muoto;
        const char* tarkiste;
    };
    // Time 0 and time 660 give the same text because the time part becomes zero for both. Changing
    // the mode number or the file's digit changes only the first four letters here.
    const std::vector<Tapaus> tapaukset = {
        {"worked example", "abc", 65432, "Sokkelo1.top", 1, "PCPC-AADA"},
        {"file name case does not count", "abc", 65432, "sokkelo1.top", 1, "PCPC-AADA"},
        {"another mode's file", "abc", 65432, "Sokkelo2.top", 2, "XDPC-AADA"},
        {"mode number 6", "abc", 65432, "Sokkelo1.top", 6, "YHPC-AADA"},
        {"time 0 zeroes the time part", "abc", 0, "Sokkelo1.top", 1, "RYDA-AAAA"},
        {"660 is a multiple of 15 and 11", "abc", 660, "Sokkelo1.top", 1, "RYDA-AAAA"},
        {"empty name", "", 65432, "Sokkelo1.top", 1, "FXOC-AADA"},
        {"second example record", "ab", 70123, "Sokkelo1.top", 1, "DHMF-LQCH"},
        {"bytes above 0x7F are negative", "\xE4\xF6", 123456, "Poiminta2.top", 5, "MQGT-ZHIB"},
        {"blanks in the name count", "  ab ", 86399999, "Sokkelo3.top", 3, "TRJM-MBAD"},
        {"largest time", "x", 4294967295u, "Poiminta1.top", 4, "MFEA-AAAA"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        EXPECT_EQ(laskeTarkiste(Tulos{t.nimi, t.aika}, t.tiedosto, t.muoto), t.tarkiste);
    }
}

// For the worked example the time part is 437552 and the total is 437725, so the name "abc", the
// file and mode 1 add 173.
TEST(LaskeTarkiste, WorkedTraceSums) {
    EXPECT_EQ(tarkiste_aikaosa(65432), 437552u);
    EXPECT_EQ(tarkiste_summa(Tulos{"abc", 65432}, "Sokkelo1.top", 1), 437725u);
    // Multiples of 15 or 11 leave nothing of the time after the two multiplications.
    EXPECT_EQ(tarkiste_aikaosa(0), 0u);
    EXPECT_EQ(tarkiste_aikaosa(15), 0u);
    EXPECT_EQ(tarkiste_aikaosa(22), 0u);
}

// The player's name is used byte for byte: upper case or a leading or trailing blank each give
// another text. Only the file name's letter case is ignored.
TEST(LaskeTarkiste, PlayerNameCaseAndBlanksCount) {
    const std::string tavallinen = laskeTarkiste(Tulos{"abc", 65432}, "Sokkelo1.top", 1);
    EXPECT_NE(laskeTarkiste(Tulos{"ABC", 65432}, "Sokkelo1.top", 1), tavallinen);
    EXPECT_NE(laskeTarkiste(Tulos{" abc", 65432}, "Sokkelo1.top", 1), tavallinen);
    EXPECT_NE(laskeTarkiste(Tulos{"abc ", 65432}, "Sokkelo1.top", 1), tavallinen);
}

// The text's shape holds for any name bytes, including empty, high bytes and 300 bytes long. It
// also holds for any time, including 2^31 and the uint32 maximum.
TEST(LaskeTarkiste, ShapeIsFourLettersDashFourLetters) {
    const std::vector<std::string> nimet = {"", "a", "\x80\xFF\x01", std::string(300, '\xE4'), "Pelaaja 1"};
    for (const std::string& nimi : nimet) {
        for (uint32_t aika : {0u, 1u, 65432u, 2147483648u, 4294967295u}) {
            SCOPED_TRACE(nimi + " " + std::to_string(aika));
            const std::string teksti = laskeTarkiste(Tulos{nimi, aika}, "Poiminta2.top", 5);
            // This is an ASSERT so that a wrong length ends the case before the loop indexes the
            // text.
            ASSERT_EQ(teksti.size(), 9u);
            for (size_t i = 0; i < teksti.size(); ++i) {
                if (i == 4) {
                    EXPECT_EQ(teksti[i], '-');
                } else {
                    EXPECT_TRUE(teksti[i] >= 'A' && teksti[i] <= 'Z') << teksti;
                }
            }
        }
    }
}

// The mode number comes from the call, whatever the menu has selected.
TEST(LaskeTarkiste, TheModeNumberIsTheArgumentNotTheMenuChoice) {
    for (const uint32_t valittu : {1u, 2u, 7u}) {
        SCOPED_TRACE("menu choice " + std::to_string(valittu));
        // The global menu choice is changed on each pass. Mode 1 must still give the worked
        // example's text, and mode 2 a different one.
        paa_valikko_valinta = valittu;
        EXPECT_EQ(laskeTarkiste(Tulos{"abc", 65432}, "Sokkelo1.top", 1), "PCPC-AADA");
        EXPECT_EQ(laskeTarkiste(Tulos{"abc", 65432}, "Sokkelo1.top", 2), "WDPC-AADA");
    }
    // Puts the global back to 1 so that tests run after this one start from that choice.
    paa_valikko_valinta = 1;
}

}  // namespace
