// LoadImageA in the own Win32 subset: a BMP file read whole, then checked and decoded by the BMP reader straight
// into the bitmap's pixels.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "gfx/bmp/bmp.h"
#include "gfx/portti/kartat.h"
#include "gfx/portti/win32_gdi.h"

namespace {

// The largest file worth reading: the largest picture at 32 bits per pixel, and room for headers.
constexpr size_t kSuurinTiedosto = size_t{kBmpSuurinSivu} * kBmpSuurinSivu * 4 + 65536;

// The whole file, or false if it cannot be read or is too large to be a picture we take.
bool lue_tiedosto(const char* nimi, std::vector<uint8_t>& data) {
    std::FILE* f = std::fopen(nimi, "rb");
    if (!f)
        return false;
    // Room for the whole file at once where its length is known; the loop below still decides what is read.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long pituus = std::ftell(f);
        if (pituus > 0 && static_cast<unsigned long>(pituus) <= kSuurinTiedosto)
            data.reserve(static_cast<size_t>(pituus));
    }
    std::rewind(f);
    uint8_t pala[65536];
    size_t luettu;
    bool kelpaa = true;
    while (kelpaa && (luettu = std::fread(pala, 1, sizeof pala, f)) > 0) {
        kelpaa = data.size() + luettu <= kSuurinTiedosto;
        if (kelpaa)
            data.insert(data.end(), pala, pala + luettu);
    }
    kelpaa = kelpaa && !std::ferror(f);
    std::fclose(f);
    return kelpaa;
}

}  // namespace

HANDLE LoadImageA(HINSTANCE, LPCSTR nimi, UINT tyyppi, int leveys, int korkeus, UINT liput) {
    // Only what the game asks for: a bitmap file at its own size. Resources and scaling are not here.
    if (!nimi || tyyppi != IMAGE_BITMAP || !(liput & LR_LOADFROMFILE) || leveys != 0 || korkeus != 0)
        return nullptr;
    std::vector<uint8_t> data;
    int w = 0, h = 0;
    if (!lue_tiedosto(nimi, data) || !bmp_mitat(data, w, h))
        return nullptr;
    Kartta* kartta = kartta_uusi(w, h);
    if (kartta && !bmp_pura(data, kartta->pikselit.data())) {
        kartta_poista(kartta);
        return nullptr;
    }
    return kartta;
}
