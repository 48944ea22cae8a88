// Players' names on Windows-1252 bytes: which are refused and why, the spaces trimmed, and the key under which
// names that look the same are one name, for every letter of the code page.
#include "util/nimi.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each case runs nimi_virhe on raw bytes, and a refusal need only contain the syy fragment, so the
// rest of the message can change without breaking the test.
TEST(NimiVirhe, RefusesWhatDoesNotShowAndWhatIsTooLong) {
    const struct {
        const char* kuvaus;
        std::string nimi;
        const char* syy;  // a part of the reason; null: the name is fine
    } kTapaukset[] = {
        {"a plain name", "Pelaaja", nullptr},
        {"Finnish letters", "\xC4ij\xE4", nullptr},
        {"inner spaces", "Iso Paha Susi", nullptr},
        {"the euro sign and quotes", "\x80\x93x\x94", nullptr},
        {"sixteen characters", std::string(16, 'x'), nullptr},
        {"sixteen after the spaces are trimmed", "  " + std::string(16, 'x') + "\xA0", nullptr},
        {"seventeen characters", std::string(17, 'x'), "longer than 16 characters"},
        {"empty", "", "the name is empty"},
        {"only spaces and no-break spaces", " \xA0 ", "the name is empty"},
        {"a soft hyphen inside", "Pe\xADkka", "soft hyphen (0xAD)"},
        {"DEL", "Pekka\x7F", "control character (0x7F)"},
        {"a tab", "Pe\tkka", "control character (0x09)"},
        {"a NUL", std::string("Pe\0kka", 6), "control character (0x00)"},
        {"a line feed", "Pekka\n", "control character (0x0A)"},
        {"0x81", "Pe\x81kka", "control character (0x81)"},
        {"0x8D", "Pe\x8Dkka", "control character (0x8D)"},
        {"0x8F", "Pe\x8Fkka", "control character (0x8F)"},
        {"0x90", "Pe\x90kka", "control character (0x90)"},
        {"0x9D", "Pe\x9Dkka", "control character (0x9D)"},
    };
    for (const auto& t : kTapaukset) {
        // The trace labels any failure with the case's description, since every case runs inside
        // this one test.
        SCOPED_TRACE(t.kuvaus);
        const std::optional<std::string> virhe = nimi_virhe(t.nimi);
        if (t.syy == nullptr) {
            // gtest evaluates the text after << only when the expectation fails, which is when
            // virhe holds a value, so *virhe never reads an empty optional.
            EXPECT_FALSE(virhe) << *virhe;
        } else {
            // This check must come first because the next line dereferences virhe; if it fails, it
            // returns from the whole test and the later cases go unchecked.
            ASSERT_TRUE(virhe);
            EXPECT_NE(virhe->find(t.syy), std::string::npos) << *virhe;
        }
    }
}

// Only the two ends are trimmed, so a no-break space inside a name survives, and a name made only
// of no-break spaces becomes empty, which nimi_virhe then refuses.
TEST(NimiSiisti, TrimsSpacesAndNoBreakSpacesAtTheEndsOnly) {
    EXPECT_EQ(nimi_siisti(" \xA0\xC4ij\xE4 \xA0"), "\xC4ij\xE4");
    EXPECT_EQ(nimi_siisti("Iso \xA0Susi"), "Iso \xA0Susi");
    EXPECT_EQ(nimi_siisti("\tx\t"), "\tx\t") << "only spaces are trimmed; a tab is refused by nimi_virhe";
    EXPECT_EQ(nimi_siisti("\xA0\xA0"), "");
}

// The first list differs from the reference only in case, in trimmed spaces or in letters that
// fold to the same base, so every entry shares the key; the second list changes a digit, an inner
// space or the length, all of which the key keeps.
TEST(NimiAvain, NamesThatLookTheSameShareTheirKey) {
    const std::string aija = nimi_avain("\xC4ij\xE4");  // Äijä
    for (const std::string& sama :
         {std::string("\xE4ij\xE4"), std::string("AIJA"), std::string("aija"), std::string(" \xC4ij\xE4"),
          std::string("\xC4ij\xE4\xA0"), std::string("\xA0 \xC4ij\xE4  "), std::string("\xC0Ij\xE2")}) {
        SCOPED_TRACE(sama);
        EXPECT_EQ(nimi_avain(sama), aija);
    }
    EXPECT_EQ(aija, "aija");
    EXPECT_EQ(nimi_avain("Iso\xA0Susi"), nimi_avain("iso susi")) << "a no-break space inside is a space";
    for (const std::string& eri :
         {std::string("Aija2"), std::string("Ai ja"), std::string("Aij"), std::string("Aijaa")}) {
        SCOPED_TRACE(eri);
        EXPECT_NE(nimi_avain(eri), aija);
    }
}

// Every byte of 0xC0-0xFF and every letter of 0x80-0x9F, with what it compares as; the rest of the upper half stays
// as it is.
TEST(NimiAvain, EveryLetterOfTheCodePageFoldsToItsBase) {
    // 0xC0-0xFF in order, one entry a byte; "=" keeps the byte (the multiplication and division signs).
    const char* const kYlaosa =
        "a a a a a a ae c e e e e i i i i d n o o o o o = o u u u u y th ss "
        "a a a a a a ae c e e e e i i i i d n o o o o o = o u u u u y th y";
    std::istringstream sanat(kYlaosa);
    std::vector<std::string> odotetut;
    for (std::string sana; sanat >> sana;) {
        odotetut.push_back(sana);
    }
    // The count check keeps the index tavu - 0xC0 within 0..63: 0xC0 reads entry 0 and 0xFF reads
    // entry 63.
    ASSERT_EQ(odotetut.size(), 64u);
    for (int tavu = 0xC0; tavu <= 0xFF; ++tavu) {
        const std::string merkki(1, static_cast<char>(tavu));
        SCOPED_TRACE(tavu);
        const std::string& odotus = odotetut[static_cast<size_t>(tavu - 0xC0)];
        // An "=" entry expects the byte itself after the x, and any other entry expects that word,
        // so byte 0xC0 must give "x" followed by entry 0.
        EXPECT_EQ(nimi_avain("x" + merkki), "x" + (odotus == "=" ? merkki : odotus));
    }
    const struct {
        int tavu;
        const char* avain;
    } kMuut[] = {
        {0x83, "f"},    {0x8A, "s"},    {0x9A, "s"},    {0x8C, "oe"},   {0x9C, "oe"},   {0x8E, "z"},
        {0x9E, "z"},    {0x9F, "y"},    {0xAA, "a"},    {0xBA, "o"},    {0x80, "\x80"}, {0x85, "\x85"},
        {0x92, "\x92"}, {0x96, "\x96"}, {0x99, "\x99"}, {0xA9, "\xA9"}, {0xB5, "\xB5"}, {0xBF, "\xBF"},
    };
    // Bytes outside 0xC0-0xFF that fold are listed with their keys, and the ones whose key is the
    // same byte show that the rest of the upper half is left unchanged.
    for (const auto& m : kMuut) {
        SCOPED_TRACE(m.tavu);
        EXPECT_EQ(nimi_avain(std::string(1, static_cast<char>(m.tavu))), m.avain);
    }
    // The expected letter is computed as c - 'A' + 'a', which relies on A to Z being contiguous,
    // as they are in ASCII.
    for (char c = 'A'; c <= 'Z'; ++c) {
        EXPECT_EQ(nimi_avain(std::string(1, c)), std::string(1, static_cast<char>(c - 'A' + 'a')));
    }
    EXPECT_EQ(nimi_avain("0-9_!?"), "0-9_!?");
}

}  // namespace
