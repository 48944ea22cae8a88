// Fuzz target: arbitrary bytes as a BMP file for LoadImageA. It must never crash or read out of bounds, and
// a bitmap it gives must have a sane size and readable pixels.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/win32.h"
#include "tests/tuki/bmp.h"

namespace {

// A well-formed file of one of the forms the loader takes, for the fuzzer to damage: random bytes alone
// seldom get past the signature and the header size.
std::vector<uint8_t> malli(uint8_t valinta) {
    static const int syvyydet[] = {1, 4, 8, 24, 32};
    static const uint32_t otsakkeet[] = {40, 108, 124};
    const BmpMuoto muoto{syvyydet[valinta % 5], (valinta / 15) % 2 != 0, otsakkeet[(valinta / 5) % 3]};
    const uint32_t varit = muoto.bitit <= 8 ? 1u << muoto.bitit : 0;
    std::vector<uint32_t> paletti;
    for (uint32_t i = 0; i < varit; ++i)
        paletti.push_back(0x5A5A5A + 0x010203 * i);
    return tee_bmp(7, 5, muoto, paletti, [varit](int x, int y) {
        const auto i = static_cast<uint32_t>(x + 7 * y);
        return varit ? i % varit : 0x5A5A5A + i;  // a palette index, or a colour
    });
}

// Odd first byte: a model file patched at (offset, value) pairs and cut to a length; even: the bytes as such.
std::vector<uint8_t> tiedosto(const uint8_t* data, size_t koko) {
    if (koko < 2 || !(data[0] & 1))
        return std::vector<uint8_t>(data, data + koko);
    std::vector<uint8_t> d = malli(data[1]);
    size_t i = 2;
    for (; i + 2 < koko; i += 3)
        d[(size_t{data[i]} << 8 | data[i + 1]) % d.size()] = data[i + 2];
    if (i < koko)
        d.resize(d.size() - data[i] % d.size());
    return d;
}

std::string polku() {
    return "/tmp/rimputin_bmp_fuzz_" + std::to_string(getpid()) + ".bmp";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t koko) {
    const std::vector<uint8_t> sisalto = tiedosto(data, koko);
    std::FILE* f = std::fopen(polku().c_str(), "wb");
    if (!f)
        std::abort();
    if (!sisalto.empty())
        std::fwrite(sisalto.data(), 1, sisalto.size(), f);
    std::fclose(f);

    HANDLE kuva = LoadImageA(nullptr, polku().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (!kuva)
        return 0;
    BITMAP tiedot{};
    if (GetObjectA(kuva, sizeof tiedot, &tiedot) != sizeof tiedot || tiedot.bmWidth < 1 || tiedot.bmHeight < 1 ||
        tiedot.bmWidth > 16384 || tiedot.bmHeight > 16384)
        std::abort();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ vanha = SelectObject(dc, kuva);
    if (!vanha || GetPixel(dc, tiedot.bmWidth - 1, tiedot.bmHeight - 1) > 0xFFFFFF)
        std::abort();
    SelectObject(dc, vanha);
    DeleteDC(dc);
    if (!DeleteObject(kuva))
        std::abort();
    return 0;
}
