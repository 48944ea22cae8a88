// LoadImageA in the own Win32 subset: a BMP file's headers read first, the picture refused there when it is too
// large, then the file up to the end of its pixels, checked and decoded by the BMP reader straight into the
// bitmap's pixels, by palette when it has at most 256 colours.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "gfx/bmp/bmp.h"
#include "gfx/portti/kartat.h"
#include "gfx/portti/win32_gdi.h"

namespace {

// The longest start of a file worth reading: the largest picture at 32 bits per pixel, and room for headers.
constexpr uint64_t kSuurinTiedosto = uint64_t{kBmpSuurinSivu} * kBmpSuurinSivu * 4 + 65536;

// A file read whole, in memory that goes back to the system once the picture is decoded.
using Tiedosto = std::vector<uint8_t, KuvaVaraaja<uint8_t>>;

// Reads from the file until data holds n bytes or the file ends; false on a read error.
bool lue_kohtaan(int kahva, Tiedosto& data, size_t n) {
    size_t luettu = data.size();
    data.resize(n);
    while (luettu < n) {
        const ssize_t pala = read(kahva, data.data() + luettu, n - luettu);
        if (pala < 0 && errno == EINTR)
            continue;
        if (pala < 0)
            return false;
        if (pala == 0)
            break;
        luettu += static_cast<size_t>(pala);
    }
    data.resize(luettu);
    return true;
}

// The file's start up to the end of the pixels its headers promise, or false if it cannot be read or its headers
// already refuse it (no picture we read, a side too long, pixels past the file's end or the longest start worth
// reading). Whatever follows the pixels is never read. Only a regular file is read: a FIFO or a device by the
// picture's name opens without waiting and is refused.
bool lue_tiedosto(const char* nimi, Tiedosto& data) {
    const int kahva = open(nimi, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (kahva < 0)
        return false;
    struct stat tiedot;
    BmpOtsake otsake;
    const bool kelpaa = fstat(kahva, &tiedot) == 0 && S_ISREG(tiedot.st_mode) &&
                        lue_kohtaan(kahva, data, kBmpOtsakkeenPituus) && bmp_otsake(data, otsake) &&
                        otsake.pituus <= static_cast<uint64_t>(tiedot.st_size) && otsake.pituus <= kSuurinTiedosto &&
                        lue_kohtaan(kahva, data, std::max(data.size(), static_cast<size_t>(otsake.pituus)));
    close(kahva);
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
    Tiedosto data;
    int w = 0, h = 0;
    if (!lue_tiedosto(nimi, data) || !bmp_mitat(data, w, h))
        return nullptr;
    // The game's backgrounds have a few dozen colours each: by palette they take a quarter of the memory, and
    // are read without the 32-bit picture in between. A picture of more colours is held as it is.
    if (Kartta* kartta = kartta_uusi_paletilla(w, h)) {
        if (bmp_pura_paletiksi(data, kartta->indeksit.data(), kartta->paletti))
            return kartta;
        kartta_poista(kartta);
    }
    Kartta* kartta = kartta_uusi(w, h);
    if (kartta && !bmp_pura(data, kartta->pikselit.data())) {
        kartta_poista(kartta);
        return nullptr;
    }
    return kartta;
}
