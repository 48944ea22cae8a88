// BMP files: the header checks against the file's length, the pixel rows of every depth taken, and the writer.
#include "gfx/bmp/bmp.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr size_t kTiedostoOtsake = 14;  // "BM", file size, two reserved words, where the pixels start

uint32_t lue32(std::span<const uint8_t> d, size_t i) {
    return uint32_t{d[i]} | uint32_t{d[i + 1]} << 8 | uint32_t{d[i + 2]} << 16 | uint32_t{d[i + 3]} << 24;
}
uint16_t lue16(std::span<const uint8_t> d, size_t i) {
    return static_cast<uint16_t>(d[i] | d[i + 1] << 8);
}

// 32-bit pixels with explicit masks are taken only in the ordinary byte order, alpha ignored.
bool tavalliset_maskit(std::span<const uint8_t> d, size_t i) {
    return lue32(d, i) == 0x00FF0000u && lue32(d, i + 4) == 0x0000FF00u && lue32(d, i + 8) == 0x000000FFu;
}

// The fields the reading needs, once the header is known to be inside the file.
struct Otsake {
    int64_t leveys;
    int64_t korkeus;  // negative for rows top-down
    uint32_t bitit;
    uint32_t paletti;  // where the palette starts
    uint32_t varit;    // colours in the palette
    size_t alku;       // where the pixels start
    size_t rivi;       // bytes per row, padded to four
};

Otsake otsake(std::span<const uint8_t> d) {
    Otsake o;
    o.leveys = static_cast<int32_t>(lue32(d, 18));
    o.korkeus = static_cast<int32_t>(lue32(d, 22));
    o.bitit = lue16(d, 28);
    o.paletti = static_cast<uint32_t>(kTiedostoOtsake + lue32(d, 14));
    const uint32_t varit = lue32(d, 46);
    o.varit = o.bitit <= 8 ? (varit ? varit : 1u << o.bitit) : 0;
    o.alku = lue32(d, 10);
    o.rivi = static_cast<size_t>((static_cast<uint64_t>(o.leveys) * o.bitit + 31) / 32 * 4);
    return o;
}

// The palette as 0x00RRGGBB; the file stores blue, green, red and a spare byte per colour.
std::vector<uint32_t> paletti(std::span<const uint8_t> d, const Otsake& o) {
    std::vector<uint32_t> varit(o.varit);
    for (uint32_t i = 0; i < o.varit; ++i)
        varit[i] = lue32(d, o.paletti + 4 * size_t{i}) & 0xFFFFFFu;
    return varit;
}

// One row of palette indices, the leftmost pixel in the highest bits of its byte.
bool pura_indeksit(const uint8_t* p, uint32_t bitit, const std::vector<uint32_t>& varit, uint32_t* kohde, int leveys) {
    const uint32_t maski = (1u << bitit) - 1;
    for (int x = 0; x < leveys; ++x) {
        const size_t bitti = static_cast<size_t>(x) * bitit;
        const uint32_t indeksi = (p[bitti / 8] >> (8 - bitit - bitti % 8)) & maski;
        if (indeksi >= varit.size())
            return false;
        kohde[x] = varit[indeksi];
    }
    return true;
}

int korkeus(const Otsake& o) {
    return static_cast<int>(o.korkeus < 0 ? -o.korkeus : o.korkeus);
}

// Row y of the picture, counted from the top, as 0x00RRGGBB; false when a palette index is past its palette.
bool pura_rivi(std::span<const uint8_t> d, const Otsake& o, const std::vector<uint32_t>& varit, int y,
               uint32_t* kohde) {
    const int leveys = static_cast<int>(o.leveys);
    const size_t lahde_y = o.korkeus < 0 ? static_cast<size_t>(y) : static_cast<size_t>(korkeus(o) - 1 - y);
    const uint8_t* p = d.data() + o.alku + lahde_y * o.rivi;
    if (o.bitit <= 8)
        return pura_indeksit(p, o.bitit, varit, kohde, leveys);
    const size_t tavua = o.bitit / 8;
    for (int x = 0; x < leveys; ++x, p += tavua)
        kohde[x] = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    return true;
}

}  // namespace

bool bmp_otsake(std::span<const uint8_t> d, BmpOtsake& otsake) {
    if (d.size() < kTiedostoOtsake + 12 || d[0] != 'B' || d[1] != 'M')
        return false;
    const uint32_t koko = lue32(d, 14);
    int64_t w = 0, h = 0;
    uint32_t bitit = 0;
    if (koko == 12) {  // the oldest header: unsigned 16-bit sides, rows bottom-up
        w = lue16(d, 18);
        h = lue16(d, 20);
        bitit = lue16(d, 24);
    } else if (koko == 16 || koko == 40 || koko == 52 || koko == 56 || koko == 64 || koko == 108 || koko == 124) {
        if (d.size() < kTiedostoOtsake + 16)
            return false;
        w = static_cast<int32_t>(lue32(d, 18));
        h = static_cast<int32_t>(lue32(d, 22));
        bitit = lue16(d, 28);
    } else {
        return false;
    }
    if (h < 0)
        h = -h;  // rows top-down
    if (w < 1 || w > kBmpSuurinSivu || h < 1 || h > kBmpSuurinSivu)
        return false;
    otsake.leveys = static_cast<int>(w);
    otsake.korkeus = static_cast<int>(h);
    otsake.pituus = lue32(d, 10) + (static_cast<uint64_t>(w) * bitit + 31) / 32 * 4 * static_cast<uint64_t>(h);
    return true;
}

bool bmp_mitat(std::span<const uint8_t> d, int& leveys, int& korkeus) {
    const size_t n = d.size();
    if (n < kTiedostoOtsake + 40 || d[0] != 'B' || d[1] != 'M')
        return false;
    const uint32_t koko = lue32(d, 14);
    if ((koko != 40 && koko != 108 && koko != 124) || kTiedostoOtsake + size_t{koko} > n)
        return false;
    const int64_t w = static_cast<int32_t>(lue32(d, 18)), h = static_cast<int32_t>(lue32(d, 22));
    const uint32_t bitit = lue16(d, 28), pakkaus = lue32(d, 30), varit = lue32(d, 46);
    if (w < 1 || w > kBmpSuurinSivu || h == 0 || h < -kBmpSuurinSivu || h > kBmpSuurinSivu)
        return false;
    if (lue16(d, 26) != 1 || (bitit != 1 && bitit != 4 && bitit != 8 && bitit != 24 && bitit != 32))
        return false;
    size_t loppu = kTiedostoOtsake + size_t{koko};
    if (pakkaus == kBiBitfields && bitit == 32) {
        if (koko == 40)
            loppu += 12;  // the masks follow a short header
        if (loppu > n || !tavalliset_maskit(d, kTiedostoOtsake + 40))
            return false;
    } else if (pakkaus != kBiRgb) {
        return false;
    }
    if (bitit <= 8) {
        if (varit > (1u << bitit))
            return false;
        loppu += 4 * size_t{varit ? varit : 1u << bitit};
    }
    const uint64_t rivi = (static_cast<uint64_t>(w) * bitit + 31) / 32 * 4;
    const uint64_t kuva = lue32(d, 10);
    if (loppu > n || kuva < loppu || kuva + rivi * static_cast<uint64_t>(h < 0 ? -h : h) > n)
        return false;
    leveys = static_cast<int>(w);
    korkeus = static_cast<int>(h < 0 ? -h : h);
    return true;
}

bool bmp_pura(std::span<const uint8_t> d, uint32_t* pikselit) {
    const Otsake o = otsake(d);
    const std::vector<uint32_t> varit = paletti(d, o);
    for (int y = 0; y < korkeus(o); ++y) {
        if (!pura_rivi(d, o, varit, y, pikselit + static_cast<size_t>(y) * static_cast<size_t>(o.leveys)))
            return false;
    }
    return true;
}

bool bmp_pura_paletiksi(std::span<const uint8_t> d, uint8_t* indeksit, std::vector<uint32_t>& paletti_) {
    const Otsake o = otsake(d);
    const std::vector<uint32_t> varit = paletti(d, o);
    const size_t leveys = static_cast<size_t>(o.leveys);
    std::vector<uint32_t> rivi(leveys);
    // Each colour's place in the palette, by a table open to probing: 1024 slots for at most 256 colours stay
    // short of collisions. A slot holds the palette index plus one, 0 for an empty slot.
    constexpr size_t kPaikkoja = 1024;
    std::vector<uint32_t> avaimet(kPaikkoja);
    std::vector<uint16_t> paikat(kPaikkoja);
    std::vector<uint32_t> loydetyt;
    for (int y = 0; y < korkeus(o); ++y) {
        if (!pura_rivi(d, o, varit, y, rivi.data()))
            return false;
        uint8_t* kohde = indeksit + static_cast<size_t>(y) * leveys;
        uint32_t edellinen = 0;
        uint8_t edellisen_indeksi = 0;
        bool on_edellinen = false;
        for (size_t x = 0; x < leveys; ++x) {
            const uint32_t p = rivi[x];
            if (!on_edellinen || p != edellinen) {
                size_t paikka = (p * 0x9E3779B1u) >> 22;
                while (paikat[paikka] != 0 && avaimet[paikka] != p)
                    paikka = (paikka + 1) % kPaikkoja;
                if (paikat[paikka] == 0) {
                    if (loydetyt.size() == 256)
                        return false;
                    loydetyt.push_back(p);
                    avaimet[paikka] = p;
                    paikat[paikka] = static_cast<uint16_t>(loydetyt.size());
                }
                edellinen = p;
                edellisen_indeksi = static_cast<uint8_t>(paikat[paikka] - 1);
                on_edellinen = true;
            }
            kohde[x] = edellisen_indeksi;
        }
    }
    paletti_ = std::move(loydetyt);
    return true;
}

namespace {

void pane(std::string& b, uint32_t arvo, int tavuja) {
    for (int i = 0; i < tavuja; ++i)
        b.push_back(static_cast<char>(arvo >> (8 * i)));
}

}  // namespace

bool bmp_tallenna(const std::string& tiedosto, int leveys, int korkeus, const uint32_t* pikselit) {
    const uint32_t rivi = (static_cast<uint32_t>(leveys) * 3 + 3) & ~3u;
    const uint32_t data = rivi * static_cast<uint32_t>(korkeus);
    std::string b = "BM";
    b.reserve(54 + data);
    for (uint32_t arvo : {54 + data, 0u, 54u, 40u, static_cast<uint32_t>(leveys), static_cast<uint32_t>(korkeus)})
        pane(b, arvo, 4);
    pane(b, 1, 2);   // planes
    pane(b, 24, 2);  // bits per pixel
    for (uint32_t arvo : {0u, data, 2835u, 2835u, 0u, 0u})
        pane(b, arvo, 4);
    for (int y = korkeus - 1; y >= 0; --y) {
        const uint32_t* r = pikselit + static_cast<size_t>(y) * static_cast<size_t>(leveys);
        for (int x = 0; x < leveys; ++x)
            pane(b, r[x], 3);  // blue, green, red from the low byte up
        b.append(rivi - static_cast<uint32_t>(leveys) * 3, '\0');
    }
    std::FILE* f = std::fopen(tiedosto.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool kirjoitettu = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && kirjoitettu;
}
