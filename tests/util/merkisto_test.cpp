// Windows-1252 and UTF-8: typed text leniently, names strictly, and the one table for 0x80-0x9F both ways.
#include "util/merkisto.h"

#include <gtest/gtest.h>

namespace {

TEST(Merkisto, TypedTextKeepsEachCharacterOfTheCodePageAndDropsTheRest) {
    const struct {
        const char* kuvaus;
        std::string utf8;
        std::string odotus;
    } kTapaukset[] = {
        {"ASCII as it is", "a Z~0", "a Z~0"},
        {"a-umlaut", "\xC3\xA4", "\xE4"},
        {"o-umlaut", "\xC3\xB6", "\xF6"},
        {"capital A-umlaut and y-umlaut", "\xC3\x84\xC3\xBF", "\xC4\xFF"},
        {"no-break space", "\xC2\xA0", "\xA0"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        {"low quote, dagger, per mille", "\xE2\x80\x9A\xE2\x80\xA0\xE2\x80\xB0", "\x82\x86\x89"},
        {"S caron, Z caron, Y diaeresis", "\xC5\xA0\xC5\xBD\xC5\xB8", "\x8A\x8E\x9F"},
        {"trade mark, em dash", "\xE2\x84\xA2\xE2\x80\x94", "\x99\x97"},
        {"A macron: not in the code page", "x\xC4\x80y", "xy"},
        {"a C1 control: not in the code page", "x\xC2\x85y", "xy"},
        {"an emoji: not in the code page", "x\xF0\x9F\x98\x80y", "xy"},
        {"Cyrillic: not in the code page", "\xD0\x96", ""},
        {"a lone continuation byte", "x\x80y", "xy"},
        {"a lead byte cut off at the end", "x\xC3", "x"},
        {"a lead byte cut off by a letter",
         "\xC3"
         "a",
         "a"},
        {"euro sign cut short",
         "\xE2\x82"
         "b",
         "b"},
        {"overlong slash",
         "\xC0\xAF"
         "c",
         "c"},
        {"overlong three-byte",
         "\xE0\x80\xAF"
         "d",
         "d"},
        {"a surrogate",
         "\xED\xA0\x80"
         "e",
         "e"},
        {"beyond U+10FFFF",
         "\xF4\x90\x80\x80"
         "f",
         "f"},
        {"bytes that start nothing",
         "\xF8\xFE\xFF"
         "g",
         "g"},
        {"empty", "", ""},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        EXPECT_EQ(merkisto_1252(t.utf8), t.odotus);
    }
}

TEST(Merkisto, EveryByteOfTheUpperRowHasOneCharacterBothWays) {
    // The row the code page fills differently from Latin-1: each byte's character, and the five undefined bytes as
    // the C1 controls of their number (as browsers decode windows-1252), so that any name comes back byte for byte.
    const uint32_t kRivi[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (uint32_t i = 0; i < 32; ++i) {
        const std::string tavu(1, static_cast<char>(0x80 + i));
        const uint32_t koodi = kRivi[i];
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << 0x80 + i);
        EXPECT_EQ(merkisto_tavu(koodi), static_cast<int>(0x80 + i));
        const std::string utf8 = merkisto_utf8(tavu);
        EXPECT_EQ(utf8.size(), koodi < 0x800 ? 2u : 3u);
        EXPECT_EQ(merkisto_1252_tiukasti(utf8), tavu);
        // A person types the code page's characters, never a control.
        const bool c1 = koodi < 0xA0;
        EXPECT_EQ(merkisto_1252(utf8), c1 ? "" : tavu);
    }
    EXPECT_EQ(merkisto_utf8("\x80"), "\xE2\x82\xAC");  // the euro sign
    EXPECT_EQ(merkisto_1252("\xE2\x82\xAC"), "\x80");
    // Nothing else lands on the row: U+0080 and U+009F are not in the code page, nor is anything past it.
    for (uint32_t koodi : {0x80u, 0x9Fu, 0x100u, 0xFFFDu, 0x110000u}) {
        SCOPED_TRACE(koodi);
        EXPECT_EQ(merkisto_tavu(koodi), -1);
    }
}

TEST(Merkisto, NamesGoBetweenWindows1252AndUtf8) {
    const struct {
        std::string cp1252;
        std::string utf8;
    } tapaukset[] = {
        {"Pelaaja 1", "Pelaaja 1"},
        {"\xC4\xE4li\xF6", "\xC3\x84\xC3\xA4li\xC3\xB6"},                      // Ääliö
        {"\x80\x8A\x9F", "\xE2\x82\xAC\xC5\xA0\xC5\xB8"},                      // € Š Ÿ from the 0x80 row
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // the row's unassigned bytes
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
    };
    for (const auto& t : tapaukset) {
        EXPECT_EQ(merkisto_utf8(t.cp1252), t.utf8);
        EXPECT_EQ(merkisto_1252_tiukasti(t.utf8), t.cp1252);
    }
    const char* eivat[] = {
        "\xE2\x82",          // cut short
        "\xC3\x28",          // no continuation byte
        "\xC0\x80",          // overlong
        "\xED\xA0\x80",      // a surrogate
        "\xE4\xB8\xAD",      // a character Windows-1252 has not
        "\xF0\x9F\x98\x80",  // beyond the basic plane
        "\xC2\x80",          // U+0080, which Windows-1252 writes as the euro's byte but does not hold
    };
    for (const char* e : eivat) {
        EXPECT_EQ(merkisto_1252_tiukasti(e), std::nullopt) << e;
    }
}

}  // namespace
