// The name rule on Windows-1252 bytes: one table of what each byte of a name compares as.
#include "util/nimi.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

// The no-break space counts as blank, so tyhja trims it from the ends, and nimi_avain turns any
// that remain inside a name into a plain space.
constexpr unsigned char kNbsp = 0xA0;
constexpr unsigned char kTavuviiva = 0xAD;  // soft hyphen: shown as nothing inside a word
constexpr unsigned char kDel = 0x7F;

// Only these two bytes are trimmed. A tab or other C0 byte is not blank here, so nimi_virhe
// refuses it rather than letting it be trimmed away.
bool tyhja(unsigned char c) {
    return c == ' ' || c == kNbsp;
}

// The code page's undefined bytes, which stand for C1 controls: no font shows them.
bool c1(unsigned char c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// What each letter with an accent (and each ligature) of 0x80-0xFF compares as; bytes not listed stay as they are.
constexpr std::pair<unsigned char, const char*> kTaitokset[] = {
    {0x83, "f"},  {0x8A, "s"}, {0x8C, "oe"}, {0x8E, "z"}, {0x9A, "s"}, {0x9C, "oe"}, {0x9E, "z"},  {0x9F, "y"},
    {0xAA, "a"},  {0xBA, "o"}, {0xC0, "a"},  {0xC1, "a"}, {0xC2, "a"}, {0xC3, "a"},  {0xC4, "a"},  {0xC5, "a"},
    {0xC6, "ae"}, {0xC7, "c"}, {0xC8, "e"},  {0xC9, "e"}, {0xCA, "e"}, {0xCB, "e"},  {0xCC, "i"},  {0xCD, "i"},
    {0xCE, "i"},  {0xCF, "i"}, {0xD0, "d"},  {0xD1, "n"}, {0xD2, "o"}, {0xD3, "o"},  {0xD4, "o"},  {0xD5, "o"},
    {0xD6, "o"},  {0xD8, "o"}, {0xD9, "u"},  {0xDA, "u"}, {0xDB, "u"}, {0xDC, "u"},  {0xDD, "y"},  {0xDE, "th"},
    {0xDF, "ss"}, {0xE0, "a"}, {0xE1, "a"},  {0xE2, "a"}, {0xE3, "a"}, {0xE4, "a"},  {0xE5, "a"},  {0xE6, "ae"},
    {0xE7, "c"},  {0xE8, "e"}, {0xE9, "e"},  {0xEA, "e"}, {0xEB, "e"}, {0xEC, "i"},  {0xED, "i"},  {0xEE, "i"},
    {0xEF, "i"},  {0xF0, "d"}, {0xF1, "n"},  {0xF2, "o"}, {0xF3, "o"}, {0xF4, "o"},  {0xF5, "o"},  {0xF6, "o"},
    {0xF8, "o"},  {0xF9, "u"}, {0xFA, "u"},  {0xFB, "u"}, {0xFC, "u"}, {0xFD, "y"},  {0xFE, "th"}, {0xFF, "y"},
};

// The table above by byte, made once.
const std::array<const char*, 256>& taitokset() {
    // The function-local static is built on the first call, and C++ makes that build happen once.
    // Bytes missing from kTaitokset stay null, and nimi_avain reads null as "keep the byte, or
    // lower-case it when it is A-Z".
    static const std::array<const char*, 256> taulu = [] {
        std::array<const char*, 256> t{};
        for (const auto& [tavu, kirjaimet] : kTaitokset) {
            t[tavu] = kirjaimet;
        }
        return t;
    }();
    return taulu;
}

// Always two upper-case hex digits after "0x", so 0x0A gives "0x0A" and 0x7F gives "0x7F".
std::string heksana(unsigned char c) {
    static constexpr char kNumerot[] = "0123456789ABCDEF";
    return std::string("0x") + kNumerot[c >> 4] + kNumerot[c & 15];
}

}  // namespace

// Every raw byte is checked before trimming, so a control byte is reported even when it sits among
// the leading spaces. The length limit applies only after nimi_siisti: 17 bytes with one leading
// space pass as 16.
std::optional<std::string> nimi_virhe(std::string_view cp1252) {
    for (const char merkki : cp1252) {
        const auto c = static_cast<unsigned char>(merkki);
        if (c == kTavuviiva) {
            return "the name holds a soft hyphen (0xAD), which does not show";
        }
        // c < 0x20 catches tab, newline and every other C0 control.
        if (c < 0x20 || c == kDel || c1(c)) {
            return "the name holds a control character (" + heksana(c) + "), which does not show";
        }
    }
    const std::string siisti = nimi_siisti(cp1252);
    if (siisti.empty()) {
        return "the name is empty: it needs a character besides spaces";
    }
    if (siisti.size() > kPisinNimi) {
        return "the name is longer than " + std::to_string(kPisinNimi) + " characters";
    }
    return std::nullopt;
}

std::string nimi_siisti(std::string_view cp1252) {
    size_t alku = 0, loppu = cp1252.size();
    while (alku < loppu && tyhja(static_cast<unsigned char>(cp1252[alku]))) {
        ++alku;
    }
    // The loppu > alku guard stops at the front cursor, so an all-blank name ends with alku ==
    // loppu and comes back empty.
    while (loppu > alku && tyhja(static_cast<unsigned char>(cp1252[loppu - 1]))) {
        --loppu;
    }
    return std::string(cp1252.substr(alku, loppu - alku));
}

// Folding works on the trimmed name, and the key can be longer than the name: C4 49 4A C4 ("ÄIJÄ")
// gives "aija", and 0xDF alone gives "ss".
std::string nimi_avain(std::string_view cp1252) {
    std::string avain;
    for (const char merkki : nimi_siisti(cp1252)) {
        const auto c = static_cast<unsigned char>(merkki);
        if (const char* kirjaimet = taitokset()[c]) {
            avain += kirjaimet;
        } else if (c >= 'A' && c <= 'Z') {
            avain += static_cast<char>(c - 'A' + 'a');
        } else {
            // Digits, a-z, punctuation and the other bytes of 0x80-0xFF pass unchanged.
            avain += static_cast<char>(c == kNbsp ? ' ' : c);
        }
    }
    return avain;
}
