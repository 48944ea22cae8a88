// The replay's bytes: written from a replay, and read back strictly, every number in its one shortest form.
#include <cstring>

#include "uusinta/uusinta.h"

namespace {

// lue_otsake compares these four bytes with memcmp before reading anything else.
constexpr char kTunniste[4] = {'R', 'I', 'M', 'U'};
// The pass tokens: a pass of 35 ... 42 ms in one byte, a run of repeats, a pass of any other length, the end.
constexpr uint32_t kLyhytVali = 35;      // the shortest gap the one-byte pass holds
// The one-byte pass is 0gggnnnn: bit 7 clear, the gap minus 35 in bits 4-6, the arrows in bits
// 0-3. A gap of 37 with arrows 5 is written as (2 << 4) | 5 = 0x25.
constexpr uint32_t kLyhyitaVaileja = 8;  // 35 ... 42
constexpr uint8_t kToisto = 0x80;        // 10rrrrrr: the previous pass r more times (0: 64 + a number)
// kPitka and kLoppu share the top bits 11 and differ only in the high nibble, so the reader
// refuses bytes 0xE0-0xFF and 0xD1-0xDF as unknown tokens.
constexpr uint8_t kPitka = 0xC0;         // 1100nnnn, then the gap as a number
constexpr uint8_t kLoppu = 0xD0;         // then the end's delay as a number
constexpr uint32_t kToistojaTavussa = 63;

// The number is written little-endian in base 128: seven bits per byte, with the high bit meaning
// "more follows". 300 becomes 0xAC 0x02, and a 32-bit value takes at most five bytes.
void kirjoita_luku(std::string& tavut, uint32_t luku) {
    while (luku >= 0x80) {
        tavut += static_cast<char>((luku & 0x7F) | 0x80);
        luku >>= 7;
    }
    tavut += static_cast<char>(luku);
}

// The seed and the start tick are written as four bytes, low byte first, with no shortening.
void kirjoita_32(std::string& tavut, uint32_t luku) {
    for (int i = 0; i < 4; ++i) {
        tavut += static_cast<char>((luku >> (8 * i)) & 0xFF);
    }
}

// The text is one length byte followed by the bytes themselves. The reader bounds that length by
// each field's own limit.
void kirjoita_teksti(std::string& tavut, const std::string& teksti) {
    tavut += static_cast<char>(teksti.size());
    tavut += teksti;
}

// A read position that fails once and stays failed, with the first reason.
struct Lukija {
    std::string_view tavut;
    size_t kohta = 0;
    std::string syy;

    // hylkaa keeps only the first reason. It returns false, so callers can end a step with return
    // l.hylkaa(...).
    bool hylkaa(const std::string& miksi) {
        if (syy.empty()) {
            syy = miksi;
        }
        return false;
    }
    // Once a reason is set, every later read fails, and no later step can overwrite the reason or
    // move the position.
    bool tavu(uint8_t& arvo) {
        if (!syy.empty()) {
            return false;
        }
        if (kohta >= tavut.size()) {
            return hylkaa("the replay is cut short");
        }
        arvo = static_cast<uint8_t>(tavut[kohta++]);
        return true;
    }
    bool luku(uint32_t& arvo) {
        arvo = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t b = 0;
            if (!tavu(b)) {
                return false;
            }
            // The fifth byte carries bits 28-31, and only four bits fit. Anything above 0x0F, the
            // continuation bit included, would overflow. 0xFFFFFFFF is FF FF FF FF 0F.
            if (i == 4 && b > 0x0F) {
                return hylkaa("a number in the replay is too large");
            }
            arvo |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                // The shortest form only: a last byte of zero after others adds nothing.
                return b != 0 || i == 0 || hylkaa("a number in the replay is not in its shortest form");
            }
        }
        return hylkaa("a number in the replay is too large");
    }
    bool luku_32(uint32_t& arvo) {
        arvo = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!tavu(b)) {
                return false;
            }
            arvo |= static_cast<uint32_t>(b) << (8 * i);
        }
        return true;
    }
    bool teksti(std::string& arvo, size_t enintaan, const char* mika) {
        uint8_t pituus = 0;
        if (!tavu(pituus)) {
            return false;
        }
        if (pituus > enintaan) {
            return hylkaa(std::string(mika) + " is too long");
        }
        // kohta never exceeds the size, so this subtraction cannot wrap. On a short text the
        // position is set to the end.
        if (tavut.size() - kohta < pituus) {
            kohta = tavut.size();
            return hylkaa("the replay is cut short");
        }
        arvo.assign(tavut.substr(kohta, pituus));
        kohta += pituus;
        return true;
    }
};

// The fields are read in exactly the order uusinta_kirjoita writes them. The first failure stops
// the chain, and its reason stays in l.
bool lue_otsake(Lukija& l, Uusinta& u) {
    if (l.tavut.size() < sizeof kTunniste || std::memcmp(l.tavut.data(), kTunniste, sizeof kTunniste) != 0) {
        return l.hylkaa("not a replay");
    }
    l.kohta = sizeof kTunniste;
    uint8_t versio = 0, muoto = 0, prosentti = 0, umpikujat = 0, tyyppi = 0;
    if (!l.tavu(versio)) {
        return false;
    }
    // Only the current format version is read; any other byte is refused.
    if (versio != kUusinnanMuotoversio) {
        return l.hylkaa("unknown replay format version " + std::to_string(versio));
    }
    if (!l.teksti(u.versio, kVersionPituusEnintaan, "the version text")) {
        return false;
    }
    // The version text may hold printable ASCII only.
    for (char c : u.versio) {
        if (c < 0x20 || c > 0x7E) {
            return l.hylkaa("the version text holds a control byte");
        }
    }
    if (!l.tavu(muoto) || !l.luku(u.leveys) || !l.luku(u.korkeus) || !l.tavu(prosentti) || !l.tavu(umpikujat) ||
        !l.tavu(tyyppi)) {
        return false;
    }
    // The writer emits these two bytes as 0 or 1, so any other value means the bytes were not
    // written by it.
    if (umpikujat > 1 || tyyppi > 1) {
        return l.hylkaa("the mode's flags are malformed");
    }
    u.muoto = muoto;
    u.prosentti = prosentti;
    u.umpikujat = umpikujat != 0;
    u.tyyppi = tyyppi;
    if (!l.luku_32(u.siemen) || !l.teksti(u.nimi, kNimenPituusEnintaan, "the name")) {
        return false;
    }
    // Only bytes below 0x20 are refused here. 0x7F and the Windows-1252 bytes above it pass.
    for (char c : u.nimi) {
        if (static_cast<uint8_t>(c) < 0x20) {
            return l.hylkaa("the name holds a control byte");
        }
    }
    return l.luku_32(u.alku);
}

// The passes up to the end token. Each run is one pass token and at most one repeat token after it, and a run
// differs from the one before it, as the writer makes them.
bool lue_kierrokset(Lukija& l, Uusinta& u) {
    // The count is 64-bit so that adding a long repeat cannot wrap before the comparison with
    // kKierroksiaEnintaan.
    uint64_t kierroksia = 0;
    // toistettu refuses two repeat tokens in a row, since the writer emits at most one after each
    // pass.
    bool toistettu = false;
    for (;;) {
        uint8_t b = 0;
        if (!l.tavu(b)) {
            return false;
        }
        if (b == kLoppu) {
            return l.luku(u.loppu);
        }
        if ((b & 0xC0) == kToisto) {
            if (u.jaksot.empty() || toistettu) {
                return l.hylkaa("a repeat with no pass of its own before it");
            }
            // A run of 5 equal passes arrives as one pass token and 0x84, which adds 4.
            uint32_t kerrat = b & 0x3F;
            if (kerrat == 0) {
                uint32_t lisa = 0;
                if (!l.luku(lisa)) {
                    return false;
                }
                if (lisa > kKierroksiaEnintaan) {
                    return l.hylkaa("too many passes");
                }
                // A low-bit count of zero means the long form. 100 repeats are written as 0x80
                // then 36, read back as 63 + 1 + 36 = 100. lisa is checked first so that this sum
                // cannot wrap.
                kerrat = kToistojaTavussa + 1 + lisa;
            }
            kierroksia += kerrat;
            if (kierroksia > kKierroksiaEnintaan) {
                return l.hylkaa("too many passes");
            }
            u.jaksot.back().kerrat += kerrat;
            toistettu = true;
            continue;
        }
        Kierrosjakso j;
        j.nuolet = b & 0x0F;
        j.kerrat = 1;
        if ((b & 0x80) == 0) {
            // 0x25 gives a gap of 35 + 2 = 37 and arrows 5.
            j.vali = kLyhytVali + (b >> 4);
        } else if ((b & 0xF0) == kPitka) {
            if (!l.luku(j.vali)) {
                return false;
            }
            // Gaps of 35-42 must use the one-byte token, so each pass has a single encoding.
            if (j.vali >= kLyhytVali && j.vali < kLyhytVali + kLyhyitaVaileja) {
                return l.hylkaa("a pass is not in its shortest form");
            }
        } else {
            return l.hylkaa("an unknown token in the passes");
        }
        // Equal neighbouring passes must already be folded into a repeat, as uusinta_kierros folds
        // them. A second copy would give the same passes two sets of bytes.
        if (!u.jaksot.empty() && u.jaksot.back().vali == j.vali && u.jaksot.back().nuolet == j.nuolet) {
            return l.hylkaa("a repeated pass is not written as a repeat");
        }
        if (++kierroksia > kKierroksiaEnintaan) {
            return l.hylkaa("too many passes");
        }
        u.jaksot.push_back(j);
        toistettu = false;
    }
}

}  // namespace

std::string uusinta_kirjoita(const Uusinta& u) {
    std::string tavut(kTunniste, sizeof kTunniste);
    tavut += static_cast<char>(kUusinnanMuotoversio);
    kirjoita_teksti(tavut, u.versio);
    tavut += static_cast<char>(u.muoto);
    kirjoita_luku(tavut, u.leveys);
    kirjoita_luku(tavut, u.korkeus);
    tavut += static_cast<char>(u.prosentti);
    tavut += static_cast<char>(u.umpikujat ? 1 : 0);
    tavut += static_cast<char>(u.tyyppi);
    kirjoita_32(tavut, u.siemen);
    kirjoita_teksti(tavut, u.nimi);
    kirjoita_32(tavut, u.alku);
    for (const Kierrosjakso& j : u.jaksot) {
        // The arrows are masked to the four bits the token holds.
        const uint8_t nuolet = j.nuolet & 0x0F;
        if (j.vali >= kLyhytVali && j.vali < kLyhytVali + kLyhyitaVaileja) {
            tavut += static_cast<char>(((j.vali - kLyhytVali) << 4) | nuolet);
        } else {
            tavut += static_cast<char>(kPitka | nuolet);
            kirjoita_luku(tavut, j.vali);
        }
        // A kerrat of 1 writes no repeat token. Up to 63 repeats fit in the token byte; more use a
        // zero count and a number holding the excess over 64.
        const uint32_t toistot = j.kerrat > 1 ? j.kerrat - 1 : 0;
        if (toistot > 0 && toistot <= kToistojaTavussa) {
            tavut += static_cast<char>(kToisto | toistot);
        } else if (toistot > kToistojaTavussa) {
            tavut += static_cast<char>(kToisto);
            kirjoita_luku(tavut, toistot - kToistojaTavussa - 1);
        }
    }
    // After the end token come the end's delay and the record text, which is the last field.
    tavut += static_cast<char>(kLoppu);
    kirjoita_luku(tavut, u.loppu);
    kirjoita_teksti(tavut, u.tietue);
    return tavut;
}

// u is reset first. On failure it may still hold the fields read before the fault, and syy gets
// the first reason.
bool uusinta_lue(std::string_view tavut, Uusinta& u, std::string& syy) {
    u = Uusinta{};
    Lukija l;
    l.tavut = tavut;
    // The size limit is checked before any parsing, so an oversized input is refused without being
    // read.
    if (tavut.size() > kUusinnanKokoEnintaan) {
        l.hylkaa("the replay is larger than " + std::to_string(kUusinnanKokoEnintaan) + " bytes");
    } else if (lue_otsake(l, u) && lue_kierrokset(l, u) && l.teksti(u.tietue, kTietueenPituusEnintaan, "the record") &&
               l.kohta != tavut.size()) {
        // This is reached only when every step succeeded. Any byte left after the record is
        // refused.
        l.hylkaa("bytes after the end of the replay");
    }
    syy = l.syy;
    return syy.empty();
}
