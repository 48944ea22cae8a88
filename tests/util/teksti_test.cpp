// Tests of the text and number helpers: conversions, padding, trimming, blank tests, case and order.
#include "util/teksti.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The INT32_MIN case checks the one int32_t value whose magnitude does not fit in int32_t.
TEST(Int2String, UnsignedAndSignedDecimal) {
    EXPECT_EQ(int2string(0u), "0");
    EXPECT_EQ(int2string(7u), "7");
    EXPECT_EQ(int2string(100u), "100");
    EXPECT_EQ(int2string(4294967295u), "4294967295");
    EXPECT_EQ(int2string(int32_t{0}), "0");
    EXPECT_EQ(int2string(int32_t{-5}), "-5");
    EXPECT_EQ(int2string(int32_t{2147483647}), "2147483647");
    EXPECT_EQ(int2string(INT32_MIN), "-2147483648");
}

// Values below 10 get a leading zero, and wider values are not cut: 123 keeps its three digits.
TEST(Int2String2, AtLeastTwoDigits) {
    EXPECT_EQ(int2string2(0), "00");
    EXPECT_EQ(int2string2(9), "09");
    EXPECT_EQ(int2string2(10), "10");
    EXPECT_EQ(int2string2(123), "123");
}

TEST(String2Int, ReadsTheLeadingNumber) {
    struct Tapaus {
        const char* kuvaus;
        std::string teksti;
        int32_t odotettu;
    };
    // A failure returns 0, so "xyz" and an overflow look like "0"; "4294967295" gives -1 because
    // its 32 one-bits read as int32_t are -1, while one more overflows to 0.
    const std::vector<Tapaus> tapaukset = {
        {"blanks then digits then text", "  42xyz", 42},
        {"no number", "xyz", 0},
        {"empty", "", 0},
        {"only white space", " \t\r\n", 0},
        {"plus sign", "+17", 17},
        {"minus sign fails", "-5", 0},
        {"leading zeros", "0042", 42},
        {"largest unsigned value comes back as its signed bits", "4294967295", -1},
        {"too large", "4294967296", 0},
        {"far too large", "99999999999999999999", 0},
        {"sign without digits", "+x", 0},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        EXPECT_EQ(string2int(t.teksti), t.odotettu);
    }
}

// teksti_luku reports failure as nullopt, so "0" and a refusal differ; the limit is inclusive
// (65535 passes, 65536 fails), and a sign, blank, hex prefix or exponent refuses the whole text.
TEST(TekstiLuku, DecimalDigitsAloneUpToTheLimit) {
    const struct {
        const char* teksti;
        uint32_t enintaan;
        std::optional<uint32_t> odotus;
    } kTapaukset[] = {
        {"0", UINT32_MAX, 0u},
        {"007", UINT32_MAX, 7u},
        {"4294967295", UINT32_MAX, 4294967295u},
        {"4294967296", UINT32_MAX, std::nullopt},
        {"99999999999", UINT32_MAX, std::nullopt},
        {"65535", 65535, 65535u},
        {"65536", 65535, std::nullopt},
        {"", UINT32_MAX, std::nullopt},
        {"-1", UINT32_MAX, std::nullopt},
        {"+1", UINT32_MAX, std::nullopt},
        {" 1", UINT32_MAX, std::nullopt},
        {"1 ", UINT32_MAX, std::nullopt},
        {"0x10", UINT32_MAX, std::nullopt},
        {"1e3", UINT32_MAX, std::nullopt},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.teksti);
        // EXPECT_EQ on std::optional holds only when both are empty or both hold equal values.
        EXPECT_EQ(teksti_luku(t.teksti, t.enintaan), t.odotus);
    }
}

// Pads with spaces on the right up to the width and never truncates, so 4294967295 keeps all ten
// digits at width 3.
TEST(Pidenna, PadsOnTheRightNeverCuts) {
    EXPECT_EQ(pidenna(std::string("ab"), 4), "ab  ");
    EXPECT_EQ(pidenna(std::string("abcdef"), 4), "abcdef");
    EXPECT_EQ(pidenna(std::string(), 0), "");
    EXPECT_EQ(pidenna(std::string(), 3), "   ");
    EXPECT_EQ(pidenna(42u, 5), "42   ");
    EXPECT_EQ(pidenna(int32_t{-42}, 5), "-42  ");
    EXPECT_EQ(pidenna(4294967295u, 3), "4294967295");
}

// These six bytes are the ones isspace accepts in the C locale; 0xA0 is kept here, though
// nimi_siisti trims it.
TEST(Lyhenna, TrimsTheSixWhiteSpaceBytesAtBothEnds) {
    struct Tapaus {
        const char* kuvaus;
        std::string teksti;
        std::string odotettu;
    };
    const std::vector<Tapaus> tapaukset = {
        {"only white space", " \t\n\v\f\r", ""},
        {"inner blank stays", " a b\t", "a b"},
        {"empty", "", ""},
        {"nothing to trim", "PCPC-AADA", "PCPC-AADA"},
        {"CR LF at the end", "PCPC-AADA\r\n", "PCPC-AADA"},
        {"0xA0 and 0x85 are not white space", "\xA0x\x85", "\xA0x\x85"},
        {"single character", " x ", "x"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        EXPECT_EQ(lyhenna(t.teksti), t.odotettu);
    }
}

// A NUL byte and 0xA0 are not white space, so text holding either is not blank.
TEST(Onkotyhja, TrueOnlyForEmptyOrAllWhiteSpace) {
    EXPECT_TRUE(onkotyhja(""));
    EXPECT_TRUE(onkotyhja("  \t "));
    EXPECT_TRUE(onkotyhja("\r\n\v\f"));
    EXPECT_FALSE(onkotyhja(" x "));
    EXPECT_FALSE(onkotyhja("\xA0"));
    EXPECT_FALSE(onkotyhja(std::string(1, '\0')));
}

TEST(ToUpper, OnlyAsciiLettersChange) {
    // The literal is split after \xE4 because a hex escape takes every hex digit that follows, so
    // "\xE41" would be a single out-of-range escape.
    EXPECT_EQ(toUpper("abc-\xE4"
                      "1"),
              "ABC-\xE4"
              "1");
    EXPECT_EQ(toUpper("Sokkelo1.top"), "SOKKELO1.TOP");
    // The backquote (0x60) and braces (0x7B, 0x7D) sit just outside a to z, so they test the range
    // ends.
    EXPECT_EQ(toUpper("\xF6\xE5\xFF{`}"), "\xF6\xE5\xFF{`}");
    EXPECT_EQ(toUpper(""), "");
}

// Bytes compare as signed char after upper-casing: 0xD6 is -42 and sorts before 'A' (65), 0x80
// (-128) comes before 0xFF (-1), and 'a' becomes 0x41, below '_' at 0x5F.
TEST(Aakkosta, CaseBlindOrderOfSignedBytes) {
    struct Tapaus {
        const char* kuvaus;
        std::string eka;
        std::string toka;
        bool odotettu;
    };
    const std::vector<Tapaus> tapaukset = {
        {"case ignored, c before D", "abc", "ABD", true},
        {"d after c", "abd", "abc", false},
        {"longer after its prefix still true", "abc", "ab", true},
        {"prefix first", "ab", "abc", true},
        {"equal ignoring case", "ABC", "abc", true},
        {"0xD6 is negative, so before A", "\xD6", "A", true},
        {"A after 0xD6", "A", "\xD6", false},
        {"0x80 before 0xFF", "\x80", "\xFF", true},
        {"0xFF after 0x80", "\xFF", "\x80", false},
        {"upper-cased a sorts before _", "a", "_", true},
        {"empty first", "", "x", true},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        EXPECT_EQ(aakkosta(t.eka, t.toka), t.odotettu);
    }
}

}  // namespace
