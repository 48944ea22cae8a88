// LoadImageA in the own Win32 subset: a BMP file read whole, then checked and decoded by the BMP reader straight
// into the bitmap's pixels.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "gfx/bmp/bmp.h"
#include "gfx/portti/kartat.h"
#include "gfx/portti/win32_gdi.h"

namespace {

// The largest file worth reading: the largest picture at 32 bits per pixel, and room for headers.
constexpr size_t kSuurinTiedosto = size_t{kBmpSuurinSivu} * kBmpSuurinSivu * 4 + 65536;

// The whole file, or false if it cannot be read or is too large to be a picture we take. Only a regular file is
// read: a FIFO or a device by the picture's name opens without waiting and is refused.
bool lue_tiedosto(const char* nimi, std::vector<uint8_t>& data) {
    const int kahva = open(nimi, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat tiedot;
    if (kahva < 0)
        return false;
    if (fstat(kahva, &tiedot) != 0 || !S_ISREG(tiedot.st_mode) ||
        static_cast<uint64_t>(tiedot.st_size) > kSuurinTiedosto) {
        close(kahva);
        return false;
    }
    std::FILE* f = fdopen(kahva, "rb");
    if (!f) {
        close(kahva);
        return false;
    }
    // Room for the whole file at once; the loop below still decides what is read.
    data.reserve(static_cast<size_t>(tiedot.st_size));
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
    // The program's icon resource, at any size. The subset draws no icons (a backend gives its window the game's
    // icon itself), so the handle only has to be one.
    if (tyyppi == IMAGE_ICON && !(liput & LR_LOADFROMFILE)) {
        static char kuvake;
        return &kuvake;
    }
    // Otherwise only what the game asks for: a bitmap file at its own size. Scaling is not here.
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
