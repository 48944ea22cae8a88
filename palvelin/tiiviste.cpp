// SHA-256 as FIPS 180-4 defines it, and HMAC over it as RFC 2104 does, on whole messages in memory.
#include "palvelin/tiiviste.h"

#include <cstring>

namespace {

constexpr uint32_t kVakiot[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t kierra(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// One 64-byte block into the state.
void lohko(uint32_t tila[8], const uint8_t* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        w[i] = (uint32_t{p[4 * i]} << 24) | (uint32_t{p[4 * i + 1]} << 16) | (uint32_t{p[4 * i + 2]} << 8) |
               uint32_t{p[4 * i + 3]};
    }
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = kierra(w[i - 15], 7) ^ kierra(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = kierra(w[i - 2], 17) ^ kierra(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = tila[0], b = tila[1], c = tila[2], d = tila[3], e = tila[4], f = tila[5], g = tila[6], h = tila[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 =
            h + (kierra(e, 6) ^ kierra(e, 11) ^ kierra(e, 25)) + ((e & f) ^ (~e & g)) + kVakiot[i] + w[i];
        const uint32_t t2 = (kierra(a, 2) ^ kierra(a, 13) ^ kierra(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    tila[0] += a;
    tila[1] += b;
    tila[2] += c;
    tila[3] += d;
    tila[4] += e;
    tila[5] += f;
    tila[6] += g;
    tila[7] += h;
}

}  // namespace

Tiiviste palvelin_sha256(std::string_view tavut) {
    uint32_t tila[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* p = reinterpret_cast<const uint8_t*>(tavut.data());
    size_t jaljella = tavut.size();
    for (; jaljella >= 64; jaljella -= 64, p += 64) {
        lohko(tila, p);
    }
    // The tail, the 0x80 byte, zeros and the length in bits, big-endian, in one or two last blocks.
    uint8_t loppu[128] = {};
    std::memcpy(loppu, p, jaljella);
    loppu[jaljella] = 0x80;
    const size_t pituus = jaljella + 9 <= 64 ? 64 : 128;
    const uint64_t bitit = static_cast<uint64_t>(tavut.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        loppu[pituus - 1 - i] = static_cast<uint8_t>(bitit >> (8 * i));
    }
    for (size_t i = 0; i < pituus; i += 64) {
        lohko(tila, loppu + i);
    }
    Tiiviste tulos;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 4; ++j) {
            tulos[4 * i + j] = static_cast<uint8_t>(tila[i] >> (24 - 8 * j));
        }
    }
    return tulos;
}

Tiiviste palvelin_hmac_sha256(std::string_view avain, std::string_view viesti) {
    std::string k(64, '\0');
    if (avain.size() > 64) {
        const Tiiviste lyhyt = palvelin_sha256(avain);
        std::memcpy(k.data(), lyhyt.data(), lyhyt.size());
    } else {
        std::memcpy(k.data(), avain.data(), avain.size());
    }
    std::string sisa = k, ulko = k;
    for (size_t i = 0; i < 64; ++i) {
        sisa[i] = static_cast<char>(sisa[i] ^ 0x36);
        ulko[i] = static_cast<char>(ulko[i] ^ 0x5c);
    }
    const Tiiviste sisempi = palvelin_sha256(sisa.append(viesti));
    return palvelin_sha256(ulko.append(reinterpret_cast<const char*>(sisempi.data()), sisempi.size()));
}

std::string palvelin_heksana(const Tiiviste& tiiviste) {
    static constexpr char kNumerot[] = "0123456789abcdef";
    std::string s;
    for (const uint8_t b : tiiviste) {
        s += kNumerot[b >> 4];
        s += kNumerot[b & 15];
    }
    return s;
}
