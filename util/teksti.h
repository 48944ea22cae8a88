// Text and number helpers shared by the game: decimal conversion, padding, trimming, blank tests, case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The number in decimal digits, with '-' before a negative one ("-2147483648" too); no padding.
std::string int2string(uint32_t luku);
std::string int2string(int32_t luku);
// At least two digits: a leading zero below 10 ("07"), as the times show minutes and seconds.
std::string int2string2(uint32_t luku);
// The decimal number at the start of the text, after white space and an optional '+'; what follows the digits
// is ignored ("12 s" is 12). 0 for no digits, a minus sign or a value above 4294967295; values above
// 2147483647 come back negative, as their 32 bits read signed.
int32_t string2int(const std::string& teksti);
// The text (or the number in decimal) padded with spaces on the right to 'leveys' bytes; a longer one stays
// whole.
std::string pidenna(std::string teksti, uint32_t leveys);
std::string pidenna(uint32_t luku, uint32_t leveys);
std::string pidenna(int32_t luku, uint32_t leveys);
// The text without white space (on_valilyonti) at either end; empty when there is nothing else.
std::string lyhenna(std::string teksti);
std::string_view lyhenna_nakyma(std::string_view teksti);  // lyhenna without a copy: a view into the text
// The six bytes the C locale calls space; bytes 0x80 and above never are, whatever their sign. Inline: the
// result reader asks it of every byte it skips.
inline bool on_valilyonti(char merkki) {
    return merkki == ' ' || merkki == '\t' || merkki == '\n' || merkki == '\v' || merkki == '\f' || merkki == '\r';
}
// The text is empty or white space alone.
bool onkotyhja(const std::string& teksti);
// The text with a-z in capitals; every other byte, the Windows-1252 letters (0xE4 ...) among them, as it was.
std::string toUpper(const std::string& teksti);
// Whether 'eka' may come before 'toka' in a list by name: byte by byte, a-z as capitals, bytes 0x80 and above
// before every 7-bit character. True also for equal texts and when one text starts the other (either way round),
// so it is no strict order for std::sort.
bool aakkosta(const std::string& eka, const std::string& toka);
// A number written as decimal digits alone (no sign, no space, no other base), none above 'enintaan'; none for any
// other text.
std::optional<uint32_t> teksti_luku(std::string_view teksti, uint32_t enintaan = UINT32_MAX);
// The words of a Windows command line: apart by blanks, a word may be in double quotes. None for a null line.
std::vector<std::string> komentorivin_sanat(const char* komentorivi);
